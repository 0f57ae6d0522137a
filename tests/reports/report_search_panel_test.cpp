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

#include <gtest/gtest.h>

namespace {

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
    for (int twice = 0; twice < 2; ++twice) {
        show->trigger();
        EXPECT_TRUE(r.searchArea().isVisible());
        EXPECT_EQ(r.searchResultsButton().defaultAction(), hide);
        EXPECT_EQ(r.searchToolButton().defaultAction(), hide);
    }
    // The first column takes 5 % of the usable width, the second 30 %.
    const int scrollBar = r.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &r);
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
    EXPECT_EQ(h.currentContentId(), 3);
    EXPECT_EQ(checkedCell(r), 2);

    h.chooseContent(2);
    r.searchHitChosen(1); // report 7 is gone
    EXPECT_EQ(r.shownReportId(), 1);
    EXPECT_EQ(h.currentContentId(), 2);
    EXPECT_EQ(checkedCell(r), -1);
    EXPECT_EQ(r.searchGrid().currentIndex().row(), 1);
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
    r.progressCard().report(QStringLiteral("a.pdf"), 1, 0);
    EXPECT_EQ(r.progressCard().percentLabel().text(), QString());
    EXPECT_EQ(r.progressCard().bar().value(), 0);
    r.progressCard().report(QString(), 0, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(r.progressCard().running());
}
