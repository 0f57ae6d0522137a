/*
 * Tests the gallery's free helpers: GalleryPaging, which splits a count of items into pages
 * numbered from 1 of a fixed cell count; nextRotation, which steps a quarter-turn angle; the
 * selection marks on a ThumbList; and the page label and cell hint texts. Lists come from
 * `fillList`, which numbers thumbnails from 1.
 */
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_pages.h"

#include "gallery_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using gallery_fixtures::fillList;

TEST(GalleryPaging, PagesItemsAndCellsOfEachLayout)
{
    struct Case {
        int items;
        int cells;
        int pages;
        int lastPageCells;
        int lastPageFirstItem;
    };
    // 574 items in 50 cells: 11 full pages hold 550, so page 12 shows 574 - 550 = 24 cells
    // starting at item 550; zero items give zero pages.
    const Case cases[] = {
        {574, 50, 12, 24, 550}, // five rows of ten
        {50, 50, 1, 50, 0},     {51, 50, 2, 1, 50}, {1, 1, 1, 1, 0}, {7, 6, 2, 1, 6}, {0, 50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items in " << c.cells << " cells");
        const GalleryPaging paging(c.items, c.cells);
        EXPECT_EQ(paging.pageCount(), c.pages);
        // With no pages there is no last page to ask about.
        if (c.pages == 0)
            continue;
        EXPECT_EQ(paging.cellsShown(c.pages), c.lastPageCells);
        EXPECT_EQ(paging.itemOfCell(c.pages, 0), c.lastPageFirstItem);
        EXPECT_EQ(paging.itemOfCell(c.pages, c.lastPageCells - 1), c.items - 1);
        // The cell after the last one shown maps at or past the item count, so a caller has to
        // bound it against the list itself.
        EXPECT_GE(paging.itemOfCell(c.pages, c.lastPageCells), c.items) << "the first cell past the list";
    }
}

TEST(GalleryPaging, PreviousAndNextWrapAtBothEnds)
{
    const GalleryPaging paging(574, 50);
    EXPECT_EQ(paging.nextPage(1), 2);
    EXPECT_EQ(paging.nextPage(11), 12);
    // The last page wraps to the first and the first back to the last; a single page stays put.
    EXPECT_EQ(paging.nextPage(12), 1);
    EXPECT_EQ(paging.previousPage(12), 11);
    EXPECT_EQ(paging.previousPage(1), 12);
    const GalleryPaging onePage(50, 50);
    EXPECT_EQ(onePage.nextPage(1), 1);
    EXPECT_EQ(onePage.previousPage(1), 1);
}

TEST(GalleryRotation, QuarterTurnsCycleWithinAHalfTurnEachWay)
{
    const auto turns = [](int start, int step, int count) {
        std::vector<int> seen;
        int angle = start;
        for (int i = 0; i < count; ++i)
            seen.push_back(angle = nextRotation(angle, step));
        return seen;
    };
    // Angles stay within -2..2 quarter turns: a step past +2 wraps to -1 and past -2 to +1, e.g. 2
    // + 1 = 3 becomes -1.
    EXPECT_EQ(turns(0, 1, 4), (std::vector<int>{1, 2, -1, 0}));
    EXPECT_EQ(turns(0, -1, 4), (std::vector<int>{-1, -2, 1, 0}));
    EXPECT_EQ(nextRotation(2, 1), -1);
    EXPECT_EQ(nextRotation(-2, -1), 1);
}

TEST(GallerySelection, MarksChangeRecordsAndLeaveRecordlessItemsAlone)
{
    ThumbList list;
    fillList(list, 4);
    // Index 4 has no record, so it cannot hold a check.
    list.add(nullptr, {QStringLiteral("no record")});

    markAllItems(list, SelectionMark::Check);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list.record(i)->checked);
    EXPECT_FALSE(isItemChecked(list, 4));
    EXPECT_FALSE(setItemChecked(list, 4, true));

    const std::vector<int> page{1, 2, 99, -1};
    // Indexes 99 and -1 lie outside the list and are passed over; only items 1 and 2 flip.
    markItems(list, page, SelectionMark::Invert);
    EXPECT_EQ((std::vector<bool>{isItemChecked(list, 0), isItemChecked(list, 1), isItemChecked(list, 2),
                                 isItemChecked(list, 3)}),
              (std::vector<bool>{true, false, false, true}));

    markAllItems(list, SelectionMark::Invert);
    EXPECT_EQ((std::vector<bool>{isItemChecked(list, 0), isItemChecked(list, 1), isItemChecked(list, 2),
                                 isItemChecked(list, 3)}),
              (std::vector<bool>{false, true, true, false}));
    markAllItems(list, SelectionMark::Uncheck);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(isItemChecked(list, i));
}

TEST(GalleryTexts, PageLabelAndCellHint)
{
    const StringTable strings;
    EXPECT_EQ(pageLabelText(strings, 12, 12, 574), QStringLiteral("Page: 12/12. Thumbnails: 574"));
    EXPECT_EQ(pageLabelText(strings, 2, 12, 574), QStringLiteral("Page: 2/12. Thumbnails: 574"));

    // The hint is the record number, ". ", then the stored texts joined by spaces with trailing
    // tabs and newlines trimmed; with no record and no texts only the "." is left.
    ThumbListItem item;
    item.record = std::make_unique<TaList>();
    item.record->setNumber(7);
    item.storedTexts = {QStringLiteral("a.jpg"), QStringLiteral("2020\t\n")};
    EXPECT_EQ(cellHintText(item), QStringLiteral("7. a.jpg 2020"));
    item.record.reset();
    item.storedTexts.clear();
    EXPECT_EQ(cellHintText(item), QStringLiteral("."));
}
