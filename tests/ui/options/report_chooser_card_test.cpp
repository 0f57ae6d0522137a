// The options window's card on which the reports that receive thumbnails are ticked.
#include "options_window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QStringList rowTexts(const QTreeWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list.topLevelItem(i);
        rows << row->text(0) + QLatin1Char('|') + row->text(1) + (row->checkState(0) == Qt::Checked ? "|x" : "|");
    }
    return rows;
}

const QList<ReportChoice> kReports{{1, QStringLiteral("Default Custom Thumbnail Database"), false},
                                   {3, QStringLiteral("Desk photos"), false}};

} // namespace

TEST(ReportChooser, ListsEveryReportUntickedWithTheCaptionsOfTheStringTable)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    w.showReportChooser(kReports, [] { return std::optional<ReportChoice>(); });
    ReportChooserCard& card = w.reportChooserCard();
    EXPECT_EQ(w.activeCardName(), QStringLiteral("reportChooserCard"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Custom Thumbnail Databases"));
    EXPECT_EQ(card.reportsGroupBox().title(), QStringLiteral("Select Custom Thumbnail Databases"));
    EXPECT_EQ(card.severalReportsLabel().text(),
              QStringLiteral("The same Thumbnail may be Presented in Few Databases"));
    EXPECT_EQ(card.createReportBtn().text(), QStringLiteral("Create Custom Thumbnail Database"));
    EXPECT_EQ(rowTexts(card.reportsCheckList()),
              (QStringList{QStringLiteral("1|Default Custom Thumbnail Database|"), QStringLiteral("3|Desk photos|")}));

    h.runModal([&] {
        h.grabForReview(QStringLiteral("22-report-chooser"));
        for (QWidget* shown : std::initializer_list<QWidget*>{&card.reportsCheckList(), &card.createReportBtn(),
                                                              &card.reportsOkBtn(), &card.reportsCancelBtn()})
            EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        // Both rows are drawn, one under the other.
        const QRect first = card.reportsCheckList().visualItemRect(card.reportsCheckList().topLevelItem(0));
        const QRect second = card.reportsCheckList().visualItemRect(card.reportsCheckList().topLevelItem(1));
        EXPECT_FALSE(first.isEmpty());
        EXPECT_GE(second.top(), first.bottom());
        w.reject();
    });
}

TEST(ReportChooser, SeveralReportsAreTickedAndANewOneComesTicked)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    int made = 0;
    const auto maker = [&made]() -> std::optional<ReportChoice> {
        // The second attempt fails, as a report whose container cannot be made does.
        if (++made == 2)
            return std::nullopt;
        return ReportChoice{3 + made, QString(), false};
    };
    struct Case {
        const char* what;
        std::function<void(ReportChooserCard&)> act;
        int result;
        QList<int> chosen;
        QStringList rows;
    };
    const Case cases[] = {
        {"tick both, OK",
         [](ReportChooserCard& card) {
             for (int i = 0; i < 2; ++i)
                 card.reportsCheckList().topLevelItem(i)->setCheckState(0, Qt::Checked);
             QTest::mouseClick(&card.reportsOkBtn(), Qt::LeftButton);
         },
         QDialog::Accepted,
         {1, 3},
         {"1|Default Custom Thumbnail Database|x", "3|Desk photos|x"}},
        {"create twice (the second fails), untick it, OK",
         [](ReportChooserCard& card) {
             QTest::mouseClick(&card.createReportBtn(), Qt::LeftButton);
             QTest::mouseClick(&card.createReportBtn(), Qt::LeftButton);
             card.reportsCheckList().topLevelItem(1)->setCheckState(0, Qt::Checked);
             QTest::mouseClick(&card.reportsOkBtn(), Qt::LeftButton);
         },
         QDialog::Accepted,
         {3, 4},
         {"1|Default Custom Thumbnail Database|", "3|Desk photos|x", "4||x"}},
        {"tick, Cancel",
         [](ReportChooserCard& card) {
             card.reportsCheckList().topLevelItem(0)->setCheckState(0, Qt::Checked);
             QTest::mouseClick(&card.reportsCancelBtn(), Qt::LeftButton);
         },
         QDialog::Rejected,
         {1},
         {"1|Default Custom Thumbnail Database|x", "3|Desk photos|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.showReportChooser(kReports, maker);
        EXPECT_EQ(h.runModal([&] { c.act(w.reportChooserCard()); }), c.result);
        EXPECT_EQ(w.chosenReports(), c.chosen);
        EXPECT_EQ(rowTexts(w.reportChooserCard().reportsCheckList()), c.rows);
    }
    EXPECT_EQ(made, 2);

    // Without a maker there is nothing to create.
    w.showReportChooser(kReports, {});
    EXPECT_FALSE(w.reportChooserCard().createReportBtn().isEnabled());
}
