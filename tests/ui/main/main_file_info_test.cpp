/*
 * Tests how the main window's file-info command follows the open cache and what it writes into the
 * options window's file-info tree. Each test seeds settings in a WindowHarness and starts the
 * window. It then opens either a fake listing or a real fixture file through openCacheFile and
 * triggers the command. The options window runs modally, so each test queues a zero-delay
 * single-shot timer before triggering. That timer fires inside the modal loop, reads the tree if
 * needed and rejects the window so that trigger() returns.
 */
#include "ui/window_harness.h"

#include "support/temp_files.h"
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
    // Starts true so that the check after opening only passes if the listing callback really ran
    // and saw the action disabled.
    bool enabledDuringListing = true;
    // The callback reads `action` by reference, so it must not run before `action` is set below;
    // opening the file is the first point that starts the listing.
    harness.makeCache =
        fakeListing(3, [&action, &enabledDuringListing] { enabledDuringListing = action->isEnabled(); });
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
    TpopupInfo1 options({w.strings(), harness.system, {}});
    w.attachOptionsWindow(options);

    // With no cache open the call writes no rows, and the empty tree proves it.
    w.fileInfoActExecute(); // nothing open: nothing filled, no modal run to wait for
    EXPECT_EQ(options.fileInfoCard().tree().topLevelItemCount(), 0);

    // 700 bytes of 'x' give a known size, which must show up in the tree as "Size: 700".
    const QString path = harness.makeFile("files", QStringLiteral("Thumbs.db"), QByteArray(700, 'x'));
    w.openCacheFile(path, false);
    QStringList shown;
    // Queued on the options window before the trigger, so it can only fire from inside a modal
    // event loop; if the window never runs modally, `shown` stays empty and the assertion below
    // says so.
    QTimer::singleShot(0, &options, [&options, &shown] {
        shown = treeOutline(options.fileInfoCard().tree());
        options.reject();
    });
    w.actions().fileInfoAct->trigger();
    ASSERT_FALSE(shown.isEmpty()) << "the window was run modally";
    // Only the first four outline rows are compared: the root row, then its children, each
    // indented by two spaces.
    EXPECT_EQ(
        shown.mid(0, 4),
        (QStringList{QStringLiteral("Source File Info"), QStringLiteral("  File Name: Thumbs.db"),
                     QStringLiteral("  Directory Name: ") + harness.folder("files"), QStringLiteral("  Size: 700")}));
}

// Real files through the engine: the information the opening recorded reaches the card whole.
TEST(MainFileInfo, RealCacheFilesShowTheirSizeCountAndGroups)
{
    // One real fixture: its path under the fixtures folder, the type name the engine must report
    // and the number of group nodes expected beside the root.
    struct RealCase {
        const char* file;
        const char* typeName;
        int groups; // top-level nodes after the root
    };
    const RealCase cases[] = {
        {"xp_thumbs_db/v7_oldcode_1_entry_Thumbs.db", "winXP", 1},
        {"thumbcache_win7/waffle/thumbcache_idx.db", "win7idx", 2},
        {"thumbcache_win7/waffle/thumbcache_256.db", "win7", 1},
    };
    // The skip comes after the table, so the cases are declared even when the fixtures are absent.
    SKIP_WITHOUT_REAL_FIXTURES();
    WindowHarness harness;
    harness.seedSettings();
    TForm1& w = harness.startAndActivate();
    TpopupInfo1 options({w.strings(), harness.system, {}});
    w.attachOptionsWindow(options);
    // One window and one options window serve every case; each openCacheFile replaces the cache
    // opened before.
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = fixtures::realFixturesDir() + QLatin1Char('/') + QString::fromLatin1(c.file);
        w.openCacheFile(path, false);
        ASSERT_NE(w.openCache(), nullptr);
        ASSERT_EQ(w.openCache()->typeName(), QString::fromLatin1(c.typeName));
        ASSERT_TRUE(w.actions().fileInfoAct->isEnabled());

        // A single-shot timer fires once, so each case queues its own reject for the modal run.
        QTimer::singleShot(0, &options, [&options] { options.reject(); });
        w.actions().fileInfoAct->trigger();
        const QTreeWidget& tree = options.fileInfoCard().tree();
        // Takes the rows right after the root row, one per child of the root, so the Size and
        // Thumbnails rows are looked for among the root's own rows only.
        const QStringList rootRows = treeOutline(tree).mid(1, tree.topLevelItem(0)->childCount());
        EXPECT_TRUE(rootRows.contains(QStringLiteral("  Size: %1").arg(QFileInfo(path).size())))
            << rootRows.join(u'|').toStdString();
        EXPECT_TRUE(rootRows.contains(QStringLiteral("  Thumbnails: %1").arg(w.itemCount())))
            << rootRows.join(u'|').toStdString();
        EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
        // The root node plus one node per group, for example 1 + 2 = 3 top-level items for the
        // index file.
        ASSERT_EQ(tree.topLevelItemCount(), 1 + c.groups);
        for (int g = 1; g < tree.topLevelItemCount(); ++g) {
            EXPECT_FALSE(tree.topLevelItem(g)->text(0).isEmpty());
            EXPECT_GT(tree.topLevelItem(g)->childCount(), 0);
        }
        // Only when the variable is set: fills and shows the window without a modal loop, saves a
        // picture per cache type and hides it again.
        if (qEnvironmentVariableIsSet("PELLUCID_GRAB_DIR")) {
            options.showFileInfo(w.openCache()->generation(), w.openCache()->fileInfo());
            options.show();
            options.grab().save(qEnvironmentVariable("PELLUCID_GRAB_DIR")
                                + QStringLiteral("/19-file-info-%1.png").arg(QString::fromLatin1(c.typeName)));
            options.hide();
        }
    }
}
