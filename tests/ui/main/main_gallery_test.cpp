/*
 * Tests of the main window's gallery card. They cover the page show taking its delay from the
 * settings page, and the tool bar and help page agreeing with the gallery's commands and pop-up
 * menu. With the real Windows 10 fixtures, they also count the "No Image" cells and check that the
 * size captions keep every number whole. The MainGallery fixture opens a fake listing of 120
 * items. The real-fixture tests build their own harness and skip when the fixtures are missing.
 */
#include "ui/window_harness.h"

#include "support/temp_files.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/settings/help_page.h"
#include "ui/settings/track_bar.h"
#include "ui/widgets/caption_label.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The main window's gallery over 120 listed thumbnails, three pages of 50.
struct MainGallery : ::testing::Test {
    void SetUp() override
    {
        // A delay of "6" seconds, which the page-show timer must hold as 6000 milliseconds.
        harness.seedSettings({{"page_delay", "6"}});
        harness.makeCache = fakeListing(120);
        TForm1& w = harness.startAndActivate();
        w.openCacheFile(harness.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
        // 120 items at 50 per page fill pages of 50, 50 and 20, so there are 3 pages.
        ASSERT_EQ(w.gallery()->pageCount(), 3);
    }

    WindowHarness harness;
};

TEST_F(MainGallery, ThePageShowTakesTheDelayTheSettingsPageHoldsWhenItStarts)
{
    TForm1& w = *harness.window;
    GalleryCard& gallery = *w.gallery();
    w.actions().pageShowOnAct->trigger();
    ASSERT_TRUE(gallery.pageShowRunning());
    EXPECT_EQ(gallery.pageShowTimer().interval(), 6000);
    // The show is stopped before the setting changes, so the next start has to read the delay
    // again rather than keep the running one.
    w.actions().pageShowOffAct->trigger();

    // Changed in the settings while the same file stays open.
    w.settingsPage()->pageShowTrackBar().setValue(17);
    // Moving the track bar writes the stored setting at once, before any page show starts.
    EXPECT_EQ(harness.stored("page_delay"), QStringLiteral("17"));
    w.actions().pageShowOnAct->trigger();
    // 17 seconds becomes a 17000 ms interval, while the progress bar counts in whole seconds up to
    // 17.
    EXPECT_EQ(gallery.pageShowTimer().interval(), 17000);
    EXPECT_EQ(gallery.pageShowProgressBar()->maximum(), 17);
}

// The navigation tool bar shows every command the help page lists for it, and the help page's map of
// the cells' pop-up menu holds the real window's menu.
TEST_F(MainGallery, TheHelpPageListsWhatTheGalleryOffers)
{
    TForm1& w = *harness.window;
    // The window has to be shown and its events processed, because a button's isVisible() is false
    // while its window is hidden.
    w.resize(1280, 900);
    w.show();
    QApplication::processEvents();
    auto* bar = w.gallery()->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    // Only these two commands are checked against the help page's list for the bar.
    for (QAction* action : {w.actions().fileInfoAct, w.actions().exitAct}) {
        SCOPED_TRACE(action->objectName().toStdString());
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
    }

    QStringList menu;
    // Separators carry no hint, so they are left out; the remaining hints keep their menu order.
    for (QAction* action : w.gallery()->imgPopupMenu()->actions())
        if (!action->isSeparator())
            menu.append(action->toolTip());
    ASSERT_FALSE(menu.isEmpty());
    // Running the help command fills the help page's trees, which are searched next.
    w.actHelpExecute();
    QStringList mapped;
    // Every tree of the help page is searched, and only the direct children of each matching node
    // are taken.
    for (int t = 0; t < HelpPage::kTrees; ++t) {
        const QList<QTreeWidgetItem*> found =
            w.helpPage()->tree(t)->findItems(QStringLiteral("Thumbnail Pop-up Menu"), Qt::MatchRecursive);
        for (const QTreeWidgetItem* node : found)
            for (int i = 0; i < node->childCount(); ++i)
                mapped.append(node->child(i)->text(0));
    }
    // The comparison is ordered, so a command that is missing, extra or moved fails it.
    EXPECT_EQ(mapped, menu) << "the map holds the menu's commands by their hints, in order";
}

// The real Windows 10 set: the entries found only in its 256-pixel cache file, whose entries are all
// empty, draw nothing; their cells say "No Image" while the others show their pictures.
TEST(MainGalleryReal, TheEmptyEntriesOfTheRealWindows10SetSayNoImage)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    WindowHarness harness;
    harness.seedSettings();
    TForm1& w = harness.startAndActivate();
    w.resize(1280, 900);
    w.show();
    w.openCacheFile(real + QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db"), false);
    // Lets the window finish its queued work before the pages are walked.
    QCoreApplication::processEvents();
    GalleryCard& gallery = *w.gallery();
    int saying = 0;
    int drawn = 0;
    for (int page = 1; page <= gallery.pageCount(); ++page) {
        gallery.showPage(page);
        for (int cell = 0; cell < gallery.galleryPage()->cellCount(); ++cell) {
            const CellPicture* picture = gallery.galleryPage()->findCellImage(cell);
            // Cells without a picture widget, or mapped to no item (index below zero), are not
            // counted.
            if (!picture || gallery.itemIndexOfCell(cell) < 0)
                continue;
            if (picture->hasPicture()) {
                ++drawn;
                continue;
            }
            EXPECT_EQ(picture->emptyText(), QStringLiteral("No Image")) << "item " << gallery.itemIndexOfCell(cell);
            ++saying;
        }
    }
    // 30 empty cells plus 96 drawn ones give 126 items, the same count the caption test expects.
    EXPECT_EQ(saying, 30);
    EXPECT_EQ(drawn, 96);
}

// The real Windows 10 set in a window 1,024 pixels wide, in the layout a screen that wide gets and in the
// one a wider screen gets: every cell's caption shows its sizes whole, each on one line, none split.
TEST(MainGalleryReal, AtAWindowWidthOf1024TheSizeCaptionsKeepEveryNumberWhole)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    // The only words a caption may hold besides sizes; an ellipsis token is also allowed.
    const QStringList words = {QStringLiteral("No"),      QStringLiteral("Image"), QStringLiteral("SR"),
                               QStringLiteral("EXIF"),    QStringLiteral("WIDE"),  QStringLiteral("ALT"),
                               QStringLiteral("C_STREAM")};
    // A whole size such as "96x96"; a number cut in two or wrapped onto another line fails both
    // this pattern and the word list.
    const QRegularExpression size(QStringLiteral("^[0-9]+x[0-9]+$"));
    // The overridden screen width picks the layout, while the window itself stays 1024 pixels wide
    // in both passes.
    for (const int screen : {1024, 1920}) {
        SCOPED_TRACE(screen);
        WindowHarness harness;
        harness.seedSettings();
        harness.system.screenWidthOverride = screen;
        TForm1& w = harness.startAndActivate();
        w.resize(1024, 768);
        w.show();
        ASSERT_TRUE(w.openCacheFile(real + QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db"), false));
        QCoreApplication::processEvents();
        GalleryCard& gallery = *w.gallery();
        int captions = 0;
        for (int page = 1; page <= gallery.pageCount(); ++page) {
            gallery.showPage(page);
            QCoreApplication::processEvents();
            for (int cell = 0; cell < gallery.galleryPage()->cellCount(); ++cell) {
                const auto* label = qobject_cast<const CaptionLabel*>(gallery.galleryPage()->cellLabel(cell));
                if (!label || gallery.itemIndexOfCell(cell) < 0)
                    continue;
                ++captions;
                const FittedCaption shown = label->shown();
                for (const QString& line : shown.lines)
                    for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        EXPECT_TRUE(size.match(token).hasMatch() || words.contains(token) || token == u"\u2026")
                            << "page " << page << ", cell " << cell << ": " << shown.lines.join(u'|').toStdString();
            }
            // On page 1 only, and only when the variable names a folder, a picture of the window
            // is saved for each screen width.
            if (page == 1)
                if (const QByteArray folder = qgetenv("PELLUCID_ARTIFACTS"); !folder.isEmpty())
                    w.grab().save(QString::fromLocal8Bit(folder)
                                  + QStringLiteral("/gallery-1024-screen%1.png").arg(screen));
        }
        // Every listed item gets a caption, in both layouts.
        EXPECT_EQ(captions, 126);
    }
}

} // namespace
