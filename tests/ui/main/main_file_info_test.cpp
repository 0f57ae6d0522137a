#include "ui/window_harness.h"

#include "ui/main/tree_outline.h"
#include "ui/options/info_tree_card.h"
#include "ui/options/popupInfo1.h"

#include <QAction>
#include <QTimer>
#include <QTreeWidget>

// The command follows the open cache: off at start, on once a file is open, off while a listing runs
// and after the cache is closed.
TEST(MainFileInfo, TheCommandIsOfferedOnlyWhileACacheIsOpen)
{
    WindowHarness harness;
    harness.seedSettings();
    QAction* action = nullptr;
    bool enabledDuringListing = true;
    harness.makeCache = fakeListing(3, [&action, &enabledDuringListing] { enabledDuringListing = action->isEnabled(); });
    TForm1& w = harness.startAndActivate();
    action = w.actions().fileInfoAct;
    EXPECT_FALSE(action->isEnabled());

    w.openCacheFile(harness.makeFile("files", QStringLiteral("thumbcache_256.db")), false);
    EXPECT_FALSE(enabledDuringListing);
    EXPECT_TRUE(action->isEnabled());

    w.closeCurrentCache();
    EXPECT_FALSE(action->isEnabled());
}

TEST(MainFileInfo, TheCommandShowsTheOpenCachesDetailsInTheOptionsWindow)
{
    WindowHarness harness;
    harness.seedSettings();
    harness.makeCache = fakeListing(2);
    TForm1& w = harness.startAndActivate();
    TpopupInfo1 options({w.HintsList, harness.system, {}});

    w.fileInfoActExecute(); // nothing open: nothing filled, no modal run to wait for
    EXPECT_EQ(options.fileInfoCard().tree->topLevelItemCount(), 0);

    const QString path = harness.makeFile("files", QStringLiteral("Thumbs.db"), QByteArray(700, 'x'));
    w.openCacheFile(path, false);
    QStringList shown;
    QTimer::singleShot(0, &options, [&options, &shown] {
        shown = treeOutline(*options.fileInfoCard().tree);
        options.reject();
    });
    w.actions().fileInfoAct->trigger();
    ASSERT_FALSE(shown.isEmpty()) << "the window was run modally";
    EXPECT_EQ(shown.mid(0, 4), (QStringList{QStringLiteral("Source File Info"), QStringLiteral("  File Name: Thumbs.db"),
                                            QStringLiteral("  Directory Name: ") + harness.folder("files"),
                                            QStringLiteral("  Size: 700")}));
}
