#include "locator/locator_fixture.h"
#include "ui/drawn_as_it_is.h"
#include "ui/line_reader.h"
#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/main/errors_card.h"
#include "ui/main/main_window_host.h"
#include "ui/widgets/caption_label.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QToolBar>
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
        auto& label = const_cast<CaptionLabel&>(f.h.window->errorsCard().errFileNameLabel());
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

// A file deep in its folders, in a window 1,024 pixels wide on a screen as wide: the gallery's path bar and
// the errors card keep the file name whole at the end of its path, a short name and one as long as half the
// bar, and leave out the middle of the folders behind "…", within the window, which the path never widens;
// resting the pointer on it shows the whole path. The bar's buttons keep their places beside it.
TEST(EvidenceNames, ADeepPathKeepsItsFileNameInAWindow1024PixelsWide)
{
    const QString names[] = {QStringLiteral("thumbcache_idx.db"),
                             QStringLiteral("thumbcache_idx copied from the second workstation.db")};
    const struct {
        const char* where;
        int listed;
    } places[] = {{"the gallery's path bar", 3}, {"the errors card of a file that listed nothing", 0}};
    for (const auto& place : places) {
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(place.where) + ": " + name.toStdString());
            WindowHarness h;
            h.seedSettings();
            h.system.screenWidthOverride = 1024;
            h.makeCache = fakeListing(place.listed);
            QString folder = h.dir.path();
            for (int depth = 0; depth < 6; ++depth)
                folder += QStringLiteral("/evidence_collected_from_workstation_%1").arg(depth);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QLatin1Char('/') + name;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();

            TForm1& w = h.startAndActivate();
            w.resize(1024, 768);
            w.show();
            w.openCacheFile(path, false);
            // A label's call for room climbs the layouts one level per round of events, up to the window.
            for (int round = 0; round < 10; ++round)
                QApplication::processEvents();
            ASSERT_TRUE(w.isCardActive(place.listed > 0 ? MainCard::gallery : MainCard::errors));
            ASSERT_EQ(w.width(), 1024);

            CaptionLabel& label = place.listed > 0 ? *w.gallery()->fileLabel()
                                                   : const_cast<CaptionLabel&>(w.errorsCard().errFileNameLabel());
            ASSERT_TRUE(label.isVisible());
            EXPECT_EQ(label.text(), path);
            const FittedCaption shown = label.shown();
            ASSERT_EQ(shown.lines.size(), 1);
            const QString line = shown.lines.front();
            EXPECT_TRUE(line.endsWith(QLatin1Char('/') + name)) << line.toStdString();
            const qsizetype cut = line.indexOf(QChar(0x2026));
            ASSERT_GT(cut, 0) << "the folders lose their middle: " << line.toStdString();
            EXPECT_TRUE(path.startsWith(line.left(cut))) << line.toStdString();
            EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(line), label.contentsRect().width());
            EXPECT_LE(label.mapTo(&w, QPoint(label.width(), 0)).x(), w.width()) << "drawn within the window";
            if (place.listed > 0) {
                QToolBar& bar = *w.gallery()->navigationBar();
                for (QAction* action : {w.actions().fileInfoAct, w.actions().exitAct}) {
                    SCOPED_TRACE(action->objectName().toStdString());
                    QWidget* button = bar.widgetForAction(action);
                    ASSERT_NE(button, nullptr);
                    EXPECT_TRUE(button->isVisible());
                    EXPECT_GT(button->geometry().left(), label.geometry().right());
                }
            }
            EXPECT_EQ(toolTipLinesAt(label, label.rect().center()), QStringList{path});
        }
    }
}

} // namespace
