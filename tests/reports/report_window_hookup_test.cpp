#include "ui/hosts/report_window_hookup.h"

#include "base/busy_state.h"
#include "reports/reporter_harness.h"
#include "ui/main/category_buttons.h"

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

} // namespace
