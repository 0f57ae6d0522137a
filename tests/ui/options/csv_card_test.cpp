// The options window's CSV card: the columns on offer among the content fields, the encoding, and
// what the card hands back after OK or Cancel.
#include "ui/options/csv_card.h"

#include "report_store/recordset.h"
#include "report_store/store_files.h"
#include "ui/options/options_window_fixture.h"
#include "ui/options/radio_group.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct Row {
    QString number;
    QString caption;
    bool ticked;
};

std::vector<Row> rowsShown(const QTreeWidget& list)
{
    std::vector<Row> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->checkState(0) == Qt::Checked});
    }
    return rows;
}

void tick(QTreeWidget& list, int row, bool on)
{
    list.topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TEST(CsvCard, OffersTheEightContentFieldsTickedAndTheSourceColumnUnticked)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    w.showCsvExport(report_store::contentFields());
    CsvExportCard& card = w.csvExportCard();
    const int result = h.runModal([&] {
        EXPECT_EQ(w.activeCardName(), QStringLiteral("csvExportCard"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Export File Setup"));
        EXPECT_TRUE(card.csxExpLabel().isVisible());
        EXPECT_EQ(card.csxExpLabel().text(), QStringLiteral("Select the Fields to Export"));
        EXPECT_TRUE(card.fieldsListView().isVisible());
        EXPECT_EQ(card.fieldsListView().headerItem()->text(0), QStringLiteral("Number"));
        EXPECT_EQ(card.fieldsListView().headerItem()->text(1), QStringLiteral("Field Name"));
        const std::vector<std::pair<QString, bool>> expected = {
            {QStringLiteral("Id"), true},
            {QStringLiteral("Original Name"), true},
            {QStringLiteral("Modified"), true},
            {QStringLiteral("File Extension"), true},
            {QStringLiteral("External File Reference"), true},
            {QStringLiteral("Internal File Key"), true},
            {QStringLiteral("Image Dimension"), true},
            {QStringLiteral("MD5"), true},
            {QStringLiteral("Source File Name"), false},
        };
        const std::vector<Row> rows = rowsShown(card.fieldsListView());
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].number, QString::number(i + 1));
            EXPECT_EQ(rows[i].caption, expected[i].first);
            EXPECT_EQ(rows[i].ticked, expected[i].second);
        }
        // The number column takes a fifth of what the scroll bar leaves, the name the rest.
        const int number = card.fieldsListView().columnWidth(0);
        const int name = card.fieldsListView().columnWidth(1);
        EXPECT_GT(number, 0);
        EXPECT_NEAR(double(name) / number, 4.0, 0.1);

        EXPECT_EQ(card.bomRadioGroup().title(), QStringLiteral(" Encoding "));
        EXPECT_EQ(card.bomRadioGroup().items(), (QStringList{QStringLiteral("UTF-8-BOM"), QStringLiteral("UTF-8")}));
        EXPECT_TRUE(card.bomRadioGroup().button(0)->isChecked());
        EXPECT_TRUE(card.csxExpOkBitBtn().isVisible());
        EXPECT_TRUE(card.csxExpOkBitBtn().isEnabled());
        h.grabForReview(QStringLiteral("csv-card"));
        // The user adds the source column, drops the MD5 and chooses no mark.
        tick(card.fieldsListView(), 8, true);
        tick(card.fieldsListView(), 7, false);
        card.bomRadioGroup().button(1)->click();
        QTest::mouseClick(&card.csxExpOkBitBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(w.csvColumns(),
              (QStringList{"Id", "OriginalName", "ModifiedDate", "FileExt", "ExternalFileRef", "InternalFileKey",
                           "ImageDimension", "originalThumbsDbId"}));
    EXPECT_FALSE(w.csvByteOrderMark());
}

TEST(CsvCard, TheOkButtonIsDecidedAsTheCardOpensAndCancelClosesIt)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    CsvExportCard& card = w.csvExportCard();

    // A content set with none of the eight fields: the source column alone, numbered 1, and no OK.
    w.showCsvExport({{QStringLiteral("ThumbLen"), report_store::FieldKind::Double},
                     {QStringLiteral("active"), report_store::FieldKind::Integer}});
    const std::vector<Row> rows = rowsShown(card.fieldsListView());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, QStringLiteral("1"));
    EXPECT_EQ(rows[0].caption, QStringLiteral("Source File Name"));
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_FALSE(card.csxExpOkBitBtn().isEnabled());
    // Ticking now does not enable it: the choice was made when the card opened.
    tick(card.fieldsListView(), 0, true);
    EXPECT_FALSE(card.csxExpOkBitBtn().isEnabled());

    // A fresh showing starts from the defaults again; unticking every row leaves OK enabled, and the
    // columns come back empty.
    w.showCsvExport(report_store::contentFields());
    EXPECT_EQ(card.fieldsListView().topLevelItemCount(), 9);
    EXPECT_TRUE(card.bomRadioGroup().button(0)->isChecked());
    for (int i = 0; i < card.fieldsListView().topLevelItemCount(); ++i)
        tick(card.fieldsListView(), i, false);
    EXPECT_TRUE(card.csxExpOkBitBtn().isEnabled());
    EXPECT_TRUE(w.csvColumns().isEmpty());

    w.showCsvExport(report_store::contentFields());
    const int result = h.runModal([&] { QTest::mouseClick(&card.csxExpCancelBtn(), Qt::LeftButton); });
    EXPECT_EQ(result, QDialog::Rejected);

    w.clearExportFields();
    EXPECT_EQ(card.fieldsListView().topLevelItemCount(), 0);
    w.fillExportFields(report_store::contentFields());
    EXPECT_EQ(card.fieldsListView().topLevelItemCount(), 9);
}

TEST(CsvCard, SmallScreensGetTheLargerWindow)
{
    for (const auto& [screen, width, height] : {std::tuple{1279, 639, 972}, std::tuple{1280, 384, 432}}) {
        SCOPED_TRACE(screen);
        OptionsWindowHarness h(screen, 1080);
        h.window->showCsvExport(report_store::contentFields());
        EXPECT_EQ(h.window->width(), width);
        EXPECT_EQ(h.window->height(), height);
    }
}
