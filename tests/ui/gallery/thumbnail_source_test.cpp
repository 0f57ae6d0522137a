// The gallery reaches its thumbnails only through a ThumbnailSource: here one that is no thumbnail
// list at all, as a report's stored thumbnails will be.
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/thumbnail_source.h"

#include "gallery_fixtures.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

using gallery_fixtures::FakeDrawer;
using gallery_fixtures::FakeSource;

namespace {

// A GalleryCard over a FakeSource of 137 items, sized and laid out so that each page holds the 20
// cells the paging test counts.
struct SourceGallery : ::testing::Test {
    SourceGallery()
    {
        card = std::make_unique<GalleryCard>(
            GalleryServices{source, nullptr, strings, log, dialogs, {}, [] { return true; }, {}});
        card->resize(1000, 700);
        card->setLayoutSettings({4, 5, true, true});
        card->setupGallery(QStringLiteral("/cases/report.db"), FileGeneration::unknown);
    }

    TGalleryPage& page() { return *card->galleryPage(); }
    // The picture a cell shows; FakeDrawer::itemOf reads back which item it was drawn from.
    QImage shown(int cell) { return page().findCellImage(cell)->picture(); }
    // A cell counts as marked only when its check image equals the checked mark picture.
    bool checkMarked(int cell) { return page().findCellCheckImage(cell)->picture() == checkMarkPicture(true); }

    FakeSource source{137};
    StringTable strings;
    MemoryLogSink log;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<GalleryCard> card;
};

} // namespace

TEST_F(SourceGallery, PagesThroughEveryItemOfTheSource)
{
    // 137 items in pages of 20: six whole pages and 17 on the seventh.
    EXPECT_EQ(card->pageCount(), 7);
    EXPECT_EQ(FakeDrawer::itemOf(shown(0)), 0);
    EXPECT_EQ(page().cellLabel(19)->text(), QStringLiteral("stored 19"));
    EXPECT_EQ(page().cellLabel(19)->toolTip(), QStringLiteral("hint 19"));
    EXPECT_EQ(card->sortPanel(), nullptr) << "a source without a list has no sort box";

    // Cleared so that the count below covers page 7 alone.
    source.drawn.clear();
    // Pages count from 1, so page 7 starts at item (7 - 1) × 20 = 120. It holds items 120 to 136,
    // which leaves cells 17 to 19 hidden and mapped to -1.
    card->showPage(7);
    for (int cell = 0; cell < 17; ++cell) {
        EXPECT_EQ(FakeDrawer::itemOf(shown(cell)), 120 + cell) << cell;
        EXPECT_FALSE(page().cellPanel(cell)->isHidden()) << cell;
    }
    for (int cell = 17; cell < 20; ++cell)
        EXPECT_TRUE(page().cellPanel(cell)->isHidden()) << cell;
    EXPECT_EQ(page().cellLabel(16)->text(), QStringLiteral("stored 136"));
    EXPECT_EQ(source.drawn.size(), 17u) << "only the items of the page are drawn";
    EXPECT_EQ(card->itemIndexOfCell(16), 136);
    EXPECT_EQ(card->itemIndexOfCell(17), -1);
}

TEST_F(SourceGallery, CellsKeepTheirStateInTheSource)
{
    // On page 7, cells 3, 4 and 5 are items 123, 124 and 125. The check, rotation and fit are
    // written to the source, so they outlive the cells when paging.
    card->showPage(7);
    card->checkGalleryImg(3);
    EXPECT_TRUE(source.isChecked(123));
    EXPECT_TRUE(checkMarked(3));
    card->rotateCell(4, 1);
    EXPECT_EQ(source.angle(124), 1);
    card->setCellFit(5, false);
    EXPECT_FALSE(source.stretched(125));

    // Paging away and back shows the state the source holds.
    card->showPage(1);
    EXPECT_FALSE(checkMarked(3));
    card->showPage(7);
    EXPECT_TRUE(checkMarked(3));
    EXPECT_FALSE(page().findCellImage(5)->stretch());

    // Inverting covers every item of the source, not only page 7. 136 of 137 become checked: all
    // but item 123, the one that was checked before.
    card->actCheckAllExecute(SelectionMark::Invert);
    int checked = 0;
    for (int item = 0; item < source.count(); ++item)
        checked += source.isChecked(item);
    EXPECT_EQ(checked, 136);
    EXPECT_FALSE(source.isChecked(123));
    EXPECT_FALSE(checkMarked(3));
    EXPECT_TRUE(checkMarked(4));
}

TEST_F(SourceGallery, TheOriginalViewIsOfferedOnlyWhereTheSourceKnowsTheOriginal)
{
    card->showPage(7);
    // Cells 10 and 11 on page 7 are items 130 and 131. The test expects OrigView enabled for the
    // first only, following what the source knows of each.
    card->imgPopupMenuPopup(10); // item 130
    EXPECT_TRUE(card->popupAction(GalleryCommand::OrigView)->isEnabled());
    card->imgPopupMenuPopup(11);
    EXPECT_FALSE(card->popupAction(GalleryCommand::OrigView)->isEnabled());
}
