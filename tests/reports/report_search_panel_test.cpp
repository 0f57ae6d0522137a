// The report window's search panel, the choice of a search result and the progress card.
#include "reporter_harness.h"
#include "ui/widgets/progress_card.h"

#include "report_store/store_files.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Writes one search recordset row per (report Id, content Id) pair, with the other fields fixed.
// It then raises the search flag so the window takes up the results.
void openHits(TReporter1& r, const std::vector<std::pair<int, int>>& hits)
{
    std::vector<std::vector<report_store::FieldValue>> rows;
    for (const auto& [report, content] : hits)
        rows.push_back({qint32(report), QStringLiteral("Default"), qint32(content), QStringLiteral("pic"),
                        QDateTime(QDate(2024, 5, 1), QTime(12, 0)), QStringLiteral("md5")});
    report_store::saveRecordset(report_store::searchFields(), rows, r.store().searchPath());
    r.setSearchFlag(1);
}

int checkedCell(TReporter1& r)
{
    // Returns the first cell whose check mark is visible, or -1 when none is. Unlike the gallery
    // test's helper, it does not report a second mark.
    for (int i = 0; i < r.pageSize(); ++i)
        if (r.gallery().page().findCellCheckImage(i)->isVisibleTo(&r))
            return i;
    return -1;
}

} // namespace

TEST(ReportSearchPanel, IsOfferedOnlyWithResultsAndItsButtonsOfferTheOtherState)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1200, 800);
    r.show();
    EXPECT_FALSE(r.searchResultsButton().isVisible());
    h.addJpegs(3);
    openHits(r, {{1, 2}, {1, 3}});
    QAction* show = r.actions().ActionShowSearch;
    QAction* hide = r.actions().ActionHideSearch;
    EXPECT_TRUE(r.searchResultsButton().isVisible());
    EXPECT_EQ(r.searchResultsButton().defaultAction(), show);
    EXPECT_EQ(show->toolTip(), QStringLiteral("Show Search Results: 2"));
    EXPECT_EQ(r.searchResultsLabel().text(), QStringLiteral("Search Results: 2"));
    // Triggering "show" a second time must leave the panel shown. Both buttons must then stay on
    // the hide action.
    for (int twice = 0; twice < 2; ++twice) {
        show->trigger();
        EXPECT_TRUE(r.searchArea().isVisible());
        EXPECT_EQ(r.searchResultsButton().defaultAction(), hide);
        EXPECT_EQ(r.searchToolButton().defaultAction(), hide);
    }
    // The first column takes 5 % of the usable width, the second 30 %.
    const int scrollBar = r.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &r);
    // The widths are truncated, not rounded. For a 1000-pixel grid and a 16-pixel scroll bar,
    // usable is 964, column 0 is 48 (from 48.2) and column 1 is 289 (from 289.2).
    const int usable = r.searchGrid().width() - 2 * scrollBar - 4;
    EXPECT_EQ(r.searchGrid().columnWidth(0), int(usable * 0.05));
    EXPECT_EQ(r.searchGrid().columnWidth(1), int(usable * 0.3));
    // Showing ran the chosen hit: its thumbnail is the current one.
    EXPECT_EQ(h.currentContentId(), 2);
    hide->trigger();
    EXPECT_FALSE(r.searchArea().isVisible());
    EXPECT_EQ(r.searchToolButton().defaultAction(), show);
}

TEST(ReportSearchPanel, AHitSelectsItsThumbnailAndAHitOfADeletedReportSelectsNothing)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    openHits(r, {{1, 3}, {7, 1}});
    r.searchHitChosen(0);
    // Thumbnail 3 is the third of the three added, so its check mark is on cell 2.
    EXPECT_EQ(h.currentContentId(), 3);
    EXPECT_EQ(checkedCell(r), 2);

    h.chooseContent(2);
    // The hit names report 7, which does not exist. Report 1 stays shown and thumbnail 2 stays
    // current, no check mark is visible, and the search grid still moves to the chosen hit's row
    // 1.
    r.searchHitChosen(1); // report 7 is gone
    EXPECT_EQ(r.shownReportId(), 1);
    EXPECT_EQ(h.currentContentId(), 2);
    EXPECT_EQ(checkedCell(r), -1);
    EXPECT_EQ(r.searchGrid().currentIndex().row(), 1);
}

TEST(ReportGridDoubleClicks, TheReportsGridShowsItsReportAgainAndWithNoReportClearsWhatWasTyped)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    QTableView& grid = r.reportsGrid();
    const QPoint onTheRow = grid.visualRect(grid.model()->index(0, 1)).center();
    const QPoint belowTheRows(onTheRow.x(), grid.viewport()->height() - 5);
    // The second point must lie below every row, so the loop also covers a double click on empty
    // grid space.
    ASSERT_LT(grid.indexAt(belowTheRows).row(), 0);

    // A thumbnail stored by another way into the store, and a name typed but not saved: the double
    // click shows the report as the store holds it, on its row and below the rows alike.
    for (const QPoint& at : {onTheRow, belowTheRows}) {
        report_store::ContentRow fields;
        fields.OriginalName = QStringLiteral("late.jpg");
        report_store::SourceRow source;
        source.FileName = QStringLiteral("thumbcache_256.db");
        // The thumbnail is written straight into the store, not through the window. The row count
        // only grows if the double click reloads the report from the store.
        report_store::addThumbnail(r.store(), r.shownReportId(), fixtures::solidJpeg(8, 6, Qt::red), fields, source);
        r.reportTitleEdit().setText(QStringLiteral("typed, not saved"));
        const int shownBefore = r.contentModel().rowCount();
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        // The typed title is dropped for the title the store holds.
        EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Default Custom Thumbnail Database"));
        EXPECT_EQ(r.contentModel().rowCount(), shownBefore + 1);
        EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: %1").arg(shownBefore + 1));
    }

    // The last report deleted, the grid is empty: what is typed then belongs to no report, and a double
    // click clears it as the choice of no report does.
    h.main.dialogs.answers = {platform::Button::Yes};
    // The Yes answer confirms the delete question raised by the toolbar button. After it the
    // reports grid has no rows.
    QTest::mouseClick(
        r.findChild<QToolBar*>(QStringLiteral("reportsToolBar"))->widgetForAction(r.actions().ActionDeleteReport),
        Qt::LeftButton);
    ASSERT_EQ(r.reportsModel().rowCount(), 0);
    r.reportTitleEdit().setText(QStringLiteral("orphan"));
    r.reportCommentMemo().setPlainText(QStringLiteral("of nothing"));
    r.contentCommentMemo().setPlainText(QStringLiteral("of no thumbnail"));
    // With no report left, a double click anywhere on the viewport clears all three fields and
    // resets the title progress bar to 0.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.viewport()->rect().center());
    EXPECT_EQ(r.reportTitleEdit().text(), QString());
    EXPECT_EQ(r.reportCommentMemo().toPlainText(), QString());
    EXPECT_EQ(r.contentCommentMemo().toPlainText(), QString());
    EXPECT_EQ(r.findChild<QProgressBar*>(QStringLiteral("ReportTitleProgressBar"))->value(), 0);
}

TEST(ReportGridDoubleClicks, TheSearchGridChoosesItsHitAgainOnItsRowAndBelowIt)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(3);
    openHits(r, {{1, 3}});
    r.actions().ActionShowSearch->trigger();
    // Lets pending events run before the hit's row position and the viewport height are measured.
    QApplication::processEvents();
    ASSERT_EQ(h.currentContentId(), 3);
    QTableView& grid = r.searchGrid();
    const QPoint onTheRow = grid.visualRect(grid.model()->index(0, 3)).center();
    const QPoint belowTheRow(onTheRow.x(), grid.viewport()->height() - 3);
    ASSERT_LT(grid.indexAt(belowTheRow).row(), 0);
    for (const QPoint& at : {onTheRow, belowTheRow}) {
        // Each pass starts from thumbnail 1 in cell 0, so the double click is what moves the
        // choice back to thumbnail 3 in cell 2 and row 2.
        h.chooseContent(1);
        ASSERT_EQ(checkedCell(r), 0);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(h.currentContentId(), 3);
        EXPECT_EQ(checkedCell(r), 2);
        EXPECT_EQ(r.contentGrid().currentIndex().row(), 2);
    }
}

TEST(ReportProgressCard, ThePercentageOnlyGrowsAndIsCutOff)
{
    ReporterHarness h;
    TReporter1& r = h.make();
    r.setActiveCard(ReportCard::progressCard);
    r.show();
    r.progressCard().report(QStringLiteral("a.pdf"), 0, 100);
    EXPECT_TRUE(r.progressCard().bar().isVisible());
    EXPECT_EQ(r.progressCard().percentLabel().text(), QString());
    const struct {
        qint64 current, total;
        const char* shown;
        int bar;
    } steps[] = {{25, 100, "25 %", 25}, {50, 100, "50 %", 50}, {40, 100, "50 %", 50}, {199, 200, "99 %", 99}};
    for (const auto& s : steps) {
        r.progressCard().report(QStringLiteral("b.pdf"), s.current, s.total);
        EXPECT_EQ(r.progressCard().percentLabel().text(), QString::fromLatin1(s.shown)) << s.current;
        EXPECT_EQ(r.progressCard().bar().value(), s.bar) << s.current;
    }
    EXPECT_EQ(r.progressCard().textLabel().text(), QStringLiteral("b.pdf"));
    // At the total the bar reaches 100 while the label stays at 99 %. The busy cursor is gone.
    r.progressCard().report(QStringLiteral("c.pdf"), 200, 200);
    EXPECT_EQ(r.progressCard().bar().value(), 100);
    EXPECT_EQ(r.progressCard().percentLabel().text(), QStringLiteral("99 %"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An empty report starts the card again; it does not finish it.
    r.progressCard().report(QString(), 0, 0);
    EXPECT_EQ(r.progressCard().bar().value(), 0);
    EXPECT_EQ(r.progressCard().percentLabel().text(), QString());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    r.progressCard().report(QString(), 1, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ReportProgressCard, AZeroTotalIsSafeAndASecondEmptyStartEndsTheCard)
{
    ReporterHarness h;
    TReporter1& r = h.make();
    r.setActiveCard(ReportCard::progressCard);
    r.show();
    r.progressCard().report(QString(), 0, 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // A zero total with a non-zero current shows no percentage and leaves the bar at 0, with no
    // division by zero.
    r.progressCard().report(QStringLiteral("a.pdf"), 1, 0);
    EXPECT_EQ(r.progressCard().percentLabel().text(), QString());
    EXPECT_EQ(r.progressCard().bar().value(), 0);
    // A second empty start while the card is already restarted ends it instead. The cursor is
    // cleared and the card no longer runs.
    r.progressCard().report(QString(), 0, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(r.progressCard().running());
}
