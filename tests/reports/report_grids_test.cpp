// Sorting the report grids by their titles, with the order kept in the model.
#include "reporter_harness.h"

#include "report_store/store_files.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

// Emits the header's sectionClicked signal directly instead of clicking with the mouse, so
// whatever is connected to it runs without the grid being shown or laid out.
void clickTitle(QTableView* grid, int column)
{
    emit grid->horizontalHeader()->sectionClicked(column);
}

// Reads the title from the model's header data, so it sees the sort mark: "v " in front for
// ascending, " ^" after for descending.
QString title(QTableView* grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace

TEST(ReportGrids, TitleClicksSortAscendingThenToggleAndMarkOnlyTheSortedColumn)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(5);
    QTableView* grid = &r.contentGrid();
    ContentModel& content = r.contentModel();
    // Clicks run in order. A click on the column already sorted toggles it, as in rows one to
    // three (ASC, DESC, ASC). A click on another column starts that column ascending, as in
    // "Original Name" and then "Id".
    const struct {
        int column;
        const char* title;
        const char* sort;
    } clicks[] = {
        {3, "v Modified", "ModifiedDate ASC"},       {3, "Modified ^", "ModifiedDate DESC"},
        {3, "v Modified", "ModifiedDate ASC"},       {1, "v Original Name", "OriginalName ASC"},
        {1, "Original Name ^", "OriginalName DESC"}, {0, "v Id", "Id ASC"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.title);
        clickTitle(grid, c.column);
        EXPECT_EQ(title(grid, c.column), QString::fromLatin1(c.title));
        EXPECT_EQ(content.sortText(), QString::fromLatin1(c.sort));
        // Each of the first four columns other than the clicked one must show its plain caption
        // with no mark, so only one column is ever marked.
        for (int other = 0; other < 4; ++other) {
            if (other != c.column) {
                EXPECT_EQ(title(grid, other), r.getFieldCaption(r.contentModel().fields()[other]));
            }
        }
    }
    // A caption of the language that begins with "v" is only a caption: its first click sorts ascending.
    r.contentModel().setCaptions({"vorname", "Original Name", "MD5", "Modified"});
    // The last click in the table already sorted column 0 ascending. This click after the new
    // captions is still expected to give "Id ASC", with the mark put in front of the new caption.
    clickTitle(grid, 0);
    EXPECT_EQ(title(grid, 0), QStringLiteral("v vorname"));
    EXPECT_EQ(content.sortText(), QStringLiteral("Id ASC"));
    // The language routine puts the plain titles back; the rows keep their order.
    r.applyLanguage();
    EXPECT_EQ(title(grid, 0), QStringLiteral("Id"));
    EXPECT_EQ(content.sortText(), QStringLiteral("Id ASC"));
}

TEST(ReportGrids, TheCurrentThumbnailStaysCurrentAndTheGalleryFollowsTheNewOrder)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(5);
    ASSERT_TRUE(h.chooseContentNamed(QStringLiteral("pic002.jpg")));
    const int id = h.currentContentId();
    // Two clicks on column 1 give OriginalName ASC and then DESC: pic005, pic004, pic003, pic002,
    // pic001. That puts pic002 at row 3, which is record number 4, and its check mark on gallery
    // cell 3.
    clickTitle(&r.contentGrid(), 1);
    clickTitle(&r.contentGrid(), 1); // descending: pic005 first
    EXPECT_EQ(h.currentContentId(), id);
    EXPECT_EQ(h.currentRecNo(), 4);
    EXPECT_EQ(r.contentGrid().currentIndex().row(), 3);
    EXPECT_EQ(r.contentModel().index(0, 1).data().toString(), QStringLiteral("pic005.jpg"));
    EXPECT_EQ(r.gallery().page().cellLabel(0)->text(), QStringLiteral("pic005.jpg"));
    EXPECT_TRUE(r.gallery().page().findCellCheckImage(3)->isVisibleTo(&r));
    EXPECT_FALSE(r.gallery().page().findCellCheckImage(0)->isVisibleTo(&r));
}

TEST(ReportGrids, ASortedSearchGridKeepsTheHitThatWasCurrentAmongHitsOfOneReport)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    SearchModel& search = r.searchModel();
    const QDateTime when(QDate(2024, 5, 1), QTime(12, 0));
    search.setRows({{1, QStringLiteral("Default"), 3, QStringLiteral("pic003.jpg"), when, QStringLiteral("c")},
                    {1, QStringLiteral("Default"), 1, QStringLiteral("pic001.jpg"), when, QStringLiteral("a")},
                    {1, QStringLiteral("Default"), 2, QStringLiteral("pic002.jpg"), when, QStringLiteral("b")}});
    r.searchHitChosen(2); // the hit on thumbnail 2 is chosen
    ASSERT_EQ(h.currentContentId(), 2);
    // Sorting by column 5 orders the rows by their last field a, b, c. The hit on thumbnail 2
    // ("b") moves from row 2 to row 1 and must stay the current row and the current thumbnail.
    clickTitle(&r.searchGrid(), 5); // by MD5: a, b, c
    const int hitRow = r.searchGrid().currentIndex().row();
    EXPECT_EQ(search.rowAt(hitRow).contentId, 2);
    EXPECT_EQ(hitRow + 1, 2);
    EXPECT_EQ(h.currentContentId(), 2);
    EXPECT_EQ(title(&r.searchGrid(), 5), QStringLiteral("v MD5"));
    EXPECT_EQ(r.searchGrid().currentIndex().row(), 1);
}
