// The report grids' table over typed rows: the order a title click gives, and the rows it keeps.
#include "reports/row_table_model.h"

#include <gtest/gtest.h>

namespace {

using report_store::ContentRow;

// Fills only the four fields the model shows; every other field keeps its default, so the rows
// differ only where a sort can see it.
ContentRow row(int id, const QString& name, const QString& hash, const QDateTime& modified)
{
    ContentRow r;
    r.Id = id;
    r.OriginalName = name;
    r.hashMD5 = hash;
    r.ModifiedDate = modified;
    return r;
}

// Reads column 0 (the Id) of each grid line through the model's data(), so the list gives the
// order the grid shows rather than the order the rows were handed in.
QList<int> shownIds(const StoreRowModel<ContentRow>& model)
{
    QList<int> ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids << model.index(i, 0).data().toInt();
    return ids;
}

// Column numbers in the tests follow this list: 0 is Id, 1 OriginalName, 2 hashMD5 and 3
// ModifiedDate.
StoreRowModel<ContentRow> contentModel()
{
    return StoreRowModel<ContentRow>({report_store::fields::content::kId, report_store::fields::content::kOriginalName,
                                      report_store::fields::content::kHashMD5,
                                      report_store::fields::content::kModifiedDate},
                                     report_store::contentFields());
}

} // namespace

TEST(RowTableModel, EachColumnSortsBothWaysAndRowsOfEqualKeysKeepTheirStoredOrder)
{
    const QDateTime may(QDate(2024, 5, 1), QTime(12, 0));
    const QDateTime june(QDate(2024, 6, 1), QTime(8, 0));
    // Stored order: Ids 7, 3, 9, 1, 5. Names tie without regard to case; one date is null.
    const std::vector<ContentRow> rows{row(7, "b.jpg", "cc", june), row(3, "A.jpg", "aa", may),
                                       row(9, "a.jpg", "bb", QDateTime()), row(1, "B.JPG", "aa", june),
                                       row(5, "c.jpg", "cc", may)};
    // clicks is how many times sortByColumn is called on the same column; a third click gives ASC
    // again, so repeated clicks toggle between the two orders.
    const struct {
        int column;
        int clicks;
        const char* sortText;
        QList<int> ids;
    } cases[] = {
        {0, 1, "Id ASC", {1, 3, 5, 7, 9}},           {0, 2, "Id DESC", {9, 7, 5, 3, 1}},
        {1, 1, "OriginalName ASC", {3, 9, 7, 1, 5}}, {1, 2, "OriginalName DESC", {5, 7, 1, 3, 9}},
        {2, 1, "hashMD5 ASC", {3, 1, 9, 7, 5}},      {2, 2, "hashMD5 DESC", {7, 5, 9, 3, 1}},
        {3, 1, "ModifiedDate ASC", {9, 3, 5, 7, 1}}, {3, 2, "ModifiedDate DESC", {7, 1, 3, 5, 9}},
        {3, 3, "ModifiedDate ASC", {9, 3, 5, 7, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortText);
        // A fresh model for each case, so the clicks of one case never add to another's.
        auto model = contentModel();
        model.setRows(rows);
        EXPECT_EQ(shownIds(model), (QList<int>{7, 3, 9, 1, 5})) << "unsorted rows show in stored order";
        for (int i = 0; i < c.clicks; ++i)
            ASSERT_TRUE(model.sortByColumn(c.column));
        EXPECT_EQ(model.sortText(), QString::fromLatin1(c.sortText));
        // Ties keep their stored order in both directions: names ASC gives the a-group as 3, 9,
        // the b-group as 7, 1, then 5; DESC puts 5 first but still keeps 7 before 1 and 3 before
        // 9. The null date sorts below every other date.
        EXPECT_EQ(shownIds(model), c.ids);
        for (int i = 0; i < model.rowCount(); ++i)
            EXPECT_EQ(model.rowAt(i).Id, c.ids[i]) << "the row behind a grid line is the one it shows";
    }
}

TEST(RowTableModel, ALocalChangeKeepsTheSortAndAnEmptyTableRefusesIt)
{
    auto model = contentModel();
    EXPECT_FALSE(model.sortByColumn(0));
    EXPECT_EQ(model.sortText(), QString());

    model.setRows({row(1, "x.jpg", "", {}), row(2, "y.jpg", "", {}), row(3, "z.jpg", "", {})});
    ASSERT_TRUE(model.sortByColumn(1));
    ASSERT_TRUE(model.sortByColumn(1)); // z, y, x
    ContentRow renamed = model.rowAt(2);
    renamed.OriginalName = QStringLiteral("zz.jpg");
    // Before the rename the descending order is 3, 2, 1, and position 2 holds Id 1 (x.jpg);
    // renamed to zz.jpg it sorts first, giving 1, 3, 2.
    model.replaceRow(2, renamed);
    EXPECT_EQ(shownIds(model), (QList<int>{1, 3, 2}));
    model.removeRowAt(model.rowOfId(3));
    EXPECT_EQ(shownIds(model), (QList<int>{1, 2}));
    EXPECT_EQ(model.rowOfId(3), -1);
    // New rows keep the sort chosen; new captions show it no more, and the rows keep their order.
    model.setRows({row(4, "a.jpg", "", {}), row(5, "b.jpg", "", {})});
    EXPECT_EQ(shownIds(model), (QList<int>{5, 4}));
    model.setCaptions({"Id", "Original Name", "MD5", "Modified"});
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Original Name"));
    EXPECT_EQ(shownIds(model), (QList<int>{5, 4}));
}
