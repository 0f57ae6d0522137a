#include "ui/hosts/report_window_hookup.h"

#include "base/busy_state.h"
#include "reports/reporter_harness.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/main/category_buttons.h"
#include "ui/widgets/way_back_button.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The side-menu button the user sees for `action`, or null when none is visible.
QToolButton* visibleMenuButton(TForm1& window, const QAction* action)
{
    for (QToolButton* button : window.catMenuItems().findChildren<QToolButton*>())
        if (button->defaultAction() == action && button->isVisible())
            return button;
    return nullptr;
}

// The category header whose list holds `action`.
QToolButton* headerOf(TForm1& window, const QAction* action)
{
    CategoryButtons& menu = window.catMenuItems();
    for (int i = 0; i < menu.categoryCount(); ++i)
        if (menu.categoryActions(i).contains(const_cast<QAction*>(action)))
            return menu.findChild<QToolButton*>(QStringLiteral("catMenuHeader_%1").arg(i));
    return nullptr;
}

// With nothing open and an empty store, the side menu's "Custom Databases" opens the report window:
// the user unfolds the category, clicks the button and sees the window, which the store's first
// start gave its default report.
TEST(ReportWindowHookup, CustomDatabasesInTheSideMenuOpensTheReportWindowWhenNoWorkRuns)
{
    ReporterHarness h;
    TForm1& window = *h.main.window;
    TReporter1& reporter = h.make();
    connectReportWindow(window, reporter);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    QAction* reports = window.actions().actShowReportPage;

    QToolButton* header = headerOf(window, reports);
    ASSERT_NE(header, nullptr);
    if (!visibleMenuButton(window, reports))
        QTest::mouseClick(header, Qt::LeftButton);
    QApplication::processEvents();
    QToolButton* button = visibleMenuButton(window, reports);
    ASSERT_NE(button, nullptr) << "the category shows its buttons";
    EXPECT_EQ(button->text(), QStringLiteral("Custom Databases"));
    ASSERT_TRUE(button->isEnabled());

    bool shown = false;
    int reportRows = -1;
    QTimer::singleShot(0, &reporter, [&] {
        shown = reporter.isVisible();
        reportRows = reporter.reportsModel().rowCount();
        reporter.close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown) << "the report window came up";
    EXPECT_EQ(reportRows, 1) << "the empty store got its first report";
    EXPECT_FALSE(reporter.isVisible());

    // While work runs the button is greyed and a click opens nothing.
    {
        const BusyScope busy;
        EXPECT_FALSE(button->isEnabled());
        shown = false;
        QTimer::singleShot(0, &reporter, [&] { shown = reporter.isVisible(); });
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(shown);
    }
    EXPECT_TRUE(button->isEnabled()) << "enabled again once the work ended";
}

// The report window lies over the main window: a click on its brand picture closes it and brings the
// main window forward on its help page, whose "Gallery" leads back to the gallery as the user left it.
TEST(ReportWindowHookup, TheBrandPictureGivesWayToTheHelpPageThatLeadsBackToTheGallery)
{
    ReporterHarness h;
    h.main.seedSettings();
    h.main.makeCache = fakeListing(40);
    h.main.start();
    TForm1& window = *h.main.window;
    TReporter1& reporter = h.make();
    connectReportWindow(window, reporter);
    window.FormActivate();
    h.main.thumbnails.drawEveryItem();
    window.setThumbnailWork(h.main.thumbnails);
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(window.openCacheFile(h.main.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false));
    const TGalleryPage& page = *window.gallery()->galleryPage();
    QTest::mouseClick(page.findCellCheckImage(2), Qt::LeftButton);
    ASSERT_TRUE(isItemChecked(window.thumbList(), 2));

    bool stillOpen = true;
    QTimer::singleShot(0, &reporter, [&] {
        QTest::mouseClick(reporter.findChild<QLabel*>(QStringLiteral("brandImage")), Qt::LeftButton);
        stillOpen = reporter.isVisible();
        if (stillOpen)
            reporter.close(); // the user's way out, so that the test goes on
    });
    window.actions().actShowReportPage->trigger();
    EXPECT_FALSE(stillOpen) << "the report window gave way";
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the main window is in front";
    ASSERT_TRUE(window.isCardActive(MainCard::help));
    EXPECT_TRUE(window.helpPage()->isVisible());

    QToolButton& back = window.helpBackButton();
    ASSERT_TRUE(back.isVisible());
    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_TRUE(window.isCardActive(MainCard::gallery));
    EXPECT_TRUE(isItemChecked(window.thumbList(), 2)) << "the tick is kept";
}

} // namespace
