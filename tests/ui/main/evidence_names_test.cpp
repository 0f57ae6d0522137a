#include "locator/locator_fixture.h"
#include "ui/drawn_as_it_is.h"
#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/main/errors_card.h"
#include "ui/main/main_window_host.h"
#include "ui/widgets/caption_label.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

namespace {

// A folder whose name reads as markup to a label that guesses.
const QString kFolderName = QStringLiteral("xp & <i>'q'");

// A cache file in that folder, listed with `count` thumbnails, in a window of its own.
struct NamedFolder {
    explicit NamedFolder(int count)
    {
        h.seedSettings();
        h.makeCache = fakeListing(count);
        QDir(h.dir.path()).mkpath(kFolderName);
        path = h.dir.filePath(kFolderName + QStringLiteral("/Thumbs.db"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        TForm1& w = h.startAndActivate();
        w.resize(1400, 800);
        w.show();
        EXPECT_TRUE(w.openCacheFile(path, false));
        QApplication::processEvents();
    }
    WindowHarness h;
    QString path;
};

// Where the windows show the path of a file they examine: the gallery's path bar, the errors card of a
// file that listed nothing and the file locator's status line for the file it shows.
TEST(EvidenceNames, APathIsShownAsItIsWhereverItIsShown)
{
    {
        SCOPED_TRACE("the gallery's path bar");
        NamedFolder f(3);
        QLabel& label = *f.h.window->gallery()->fileLabel();
        ASSERT_TRUE(label.isVisible());
        EXPECT_EQ(label.text(), f.path);
        EXPECT_TRUE(drawnAsItIs(label));
    }
    {
        SCOPED_TRACE("the errors card");
        NamedFolder f(0);
        ASSERT_TRUE(f.h.window->isCardActive(MainCard::errors));
        auto& label = const_cast<QLabel&>(f.h.window->errorsCard().errFileNameLabel());
        ASSERT_TRUE(label.isVisible());
        EXPECT_EQ(label.text(), f.path);
        EXPECT_TRUE(drawnAsItIs(label));
    }
    {
        SCOPED_TRACE("the locator's status line");
        NamedFolder f(3);
        MainWindowLocatorHost host(*f.h.window, f.h.system);
        FakeLocatorOptions options;
        TfileLocator1 locator(host, options, f.h.window.get());
        locator.resize(900, 600);
        locator.show();
        f.h.dialogs.paths = {f.h.dir.path()};
        locator.searchAllfileLActExecute();
        ASSERT_EQ(locator.resultCount(), 1);
        auto* results = locator.findChild<QTreeWidget*>(QStringLiteral("ListView2"));
        ASSERT_NE(results, nullptr);
        results->setCurrentItem(results->topLevelItem(0));
        locator.showFilefileLActExecute();
        auto* label = locator.findChild<QLabel*>(QStringLiteral("statusLabel0"));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->text().contains(kFolderName)) << label->text().toStdString();
        EXPECT_TRUE(drawnAsItIs(*label));
    }
}

} // namespace
