/*
 * Tests how a gallery card's cells act on the thumbnails they show. Turns and the fit view are
 * stored in the list's records and applied again whenever a page is refilled. Check marks follow
 * the records' `checked` flags, and commands go out through `commandRequested`. The tests also
 * cover the empty-cell text, captions and the pop-up menu. Each test opens a synthetic list
 * through the fixture's `open()`, whose default layout `{5, 10, true, true}` gives 50 cells a
 * page, so cell c on page p shows item (p - 1) * 50 + c. It then drives the card's action methods
 * and checks both the records in `list` and the cell widgets.
 */
#include "gallery_card_fixture.h"
#include "support/image_fixtures.h"
#include "support/picture_checks.h"
#include "support/shown_tooltip.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/widgets/caption_label.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using gallery_fixtures::FakeDrawer;

namespace {

// The size of every picture the fake drawer makes; an unturned or half-turned thumbnail keeps it.
QSize upright()
{
    return {FakeDrawer::width, FakeDrawer::height};
}
// Width and height swapped: the size after an odd number of quarter turns.
QSize onItsSide()
{
    return {FakeDrawer::height, FakeDrawer::width};
}

} // namespace

// On page 2, cell 3 shows item 50 + 3 = 53, so every record check reads record 53.
TEST_F(GalleryCardTest, RotationIsKeptInTheRecordAndAppliedOnEveryFill)
{
    open(120);
    card->showPage(2);
    card->runCommand(3, GalleryCommand::RotateLeft);
    EXPECT_EQ(picture(3).picture().size(), onItsSide());
    // A left turn adds one to the record's angle, and the cell is redrawn at once.
    EXPECT_EQ(list.record(53)->angle, 1);
    card->runCommand(3, GalleryCommand::RotateLeft);
    EXPECT_EQ(list.record(53)->angle, 2);
    card->runCommand(3, GalleryCommand::RotateLeft);
    // The third left turn does not reach 3: the angle goes 0, 1, 2 and then -1.
    EXPECT_EQ(list.record(53)->angle, -1);
    EXPECT_EQ(picture(3).picture(), FakeDrawer::picture(53).transformed(QTransform().rotate(90)))
        << "three left turns look like one right turn";

    // Leaving the page and coming back refills cell 3 from the drawer, so the picture must come
    // from the stored angle, not from the widget.
    card->nextPageActExecute();
    card->prevPageActExecute();
    EXPECT_EQ(picture(3).picture(), FakeDrawer::picture(53).transformed(QTransform().rotate(90)))
        << "drawn again and turned by the stored quarter turns";
    // Cell 4 shows item 54, which was never turned, so it keeps the drawer's upright size.
    EXPECT_EQ(picture(4).picture().size(), upright());

    // A fourth left turn takes -1 back to 0, and the cell shows the drawer's picture unchanged.
    card->runCommand(3, GalleryCommand::RotateLeft);
    EXPECT_EQ(list.record(53)->angle, 0);
    EXPECT_EQ(picture(3).picture(), FakeDrawer::picture(53));
    card->runCommand(3, GalleryCommand::RotateRight);
    card->runCommand(3, GalleryCommand::RotateRight);
    // Right turns subtract one: 0, -1, -2. A record can therefore hold -2 as well as 2 for a half
    // turn.
    EXPECT_EQ(list.record(53)->angle, -2);
    EXPECT_EQ(picture(3).picture(), FakeDrawer::picture(53).transformed(QTransform().rotate(180)));
}

// The record values are set before `setupGallery`, so the very first fill must apply them; cell 2
// on page 1 shows item 2.
TEST_F(GalleryCardTest, AStoredHalfTurnAtActualSizeShowsSo)
{
    gallery_fixtures::fillList(list, 10);
    list.record(2)->angle = 2;
    list.record(2)->viewType = 1;
    card->setupGallery(QStringLiteral("x.db"), FileGeneration::xpDatabase);
    EXPECT_EQ(picture(2).picture(), FakeDrawer::picture(2).transformed(QTransform().rotate(180)));
    // A `viewType` of 1 is the actual-size view: no stretching, and the cell's button offers best
    // fit instead.
    EXPECT_FALSE(picture(2).stretch());
    EXPECT_EQ(page().fitOffer(2), GalleryCommand::BestFit);
    // Item 1 keeps the default `viewType` of 0, so it is stretched and offers actual size.
    EXPECT_TRUE(picture(1).stretch());
    EXPECT_EQ(page().fitOffer(1), GalleryCommand::ActualSize);
}

// Each click on cell 7's fit button flips record 7's `viewType` between 1 and 0. The button's
// tooltip switches between two string-table entries with each click.
TEST_F(GalleryCardTest, FitToggleFromTheButton)
{
    open(120);
    QToolButton* fit = page().cellFitButton(7);
    fit->click();
    EXPECT_FALSE(picture(7).stretch());
    EXPECT_EQ(list.record(7)->viewType, 1);
    EXPECT_EQ(page().fitOffer(7), GalleryCommand::BestFit);
    EXPECT_EQ(fit->toolTip(), strings.S(10));
    fit->click();
    EXPECT_TRUE(picture(7).stretch());
    EXPECT_EQ(list.record(7)->viewType, 0);
    EXPECT_EQ(fit->toolTip(), strings.S(11));

    // The third click puts item 7 back at actual size. Page 2 then shows item 57 in cell 7,
    // stretched by default, and page 1 shows item 7 unstretched again.
    fit->click();
    card->nextPageActExecute();
    EXPECT_TRUE(picture(7).stretch()) << "the next thumbnail in that cell shows its own view";
    EXPECT_EQ(page().fitOffer(7), GalleryCommand::ActualSize);
    card->prevPageActExecute();
    EXPECT_FALSE(picture(7).stretch());
    EXPECT_EQ(page().fitOffer(7), GalleryCommand::BestFit);
}

// The menu enables only the fit view the cell is not already in. A fresh cell is stretched, so
// best fit starts disabled.
TEST_F(GalleryCardTest, FitToggleFromTheMenu)
{
    open(120);
    QAction* bestFit = card->popupAction(GalleryCommand::BestFit);
    QAction* actualSize = card->popupAction(GalleryCommand::ActualSize);
    card->imgPopupMenuPopup(4);
    EXPECT_FALSE(bestFit->isEnabled());
    EXPECT_TRUE(actualSize->isEnabled());
    // Records made by `fillList` name no original file, so the original-file view is disabled.
    EXPECT_FALSE(card->popupAction(GalleryCommand::OrigView)->isEnabled());

    actualSize->trigger();
    EXPECT_FALSE(picture(4).stretch());
    EXPECT_EQ(list.record(4)->viewType, 1);
    EXPECT_EQ(page().fitOffer(4), GalleryCommand::BestFit) << "the button offers the other view";
    card->imgPopupMenuPopup(4);
    EXPECT_TRUE(bestFit->isEnabled());
    EXPECT_FALSE(actualSize->isEnabled());
    bestFit->trigger();
    EXPECT_TRUE(picture(4).stretch());
    EXPECT_EQ(list.record(4)->viewType, 0);
}

// A `{2, 3, false, false}` layout gives six cells without footers. Menu entries act on the cell
// the menu was last opened for, here cell 1, which shows item 1.
TEST_F(GalleryCardTest, MenuFitWorksInCellsWithoutAFooter)
{
    open(20, {2, 3, false, false});
    card->imgPopupMenuPopup(1);
    card->popupAction(GalleryCommand::ActualSize)->trigger();
    EXPECT_FALSE(picture(1).stretch());
    EXPECT_EQ(list.record(1)->viewType, 1);
    card->popupAction(GalleryCommand::RotateRight)->trigger();
    // A right turn from 0 gives -1, which later makes the refilled picture lie on its side.
    EXPECT_EQ(list.record(1)->angle, -1);
    card->nextPageActExecute();
    card->prevPageActExecute();
    EXPECT_FALSE(picture(1).stretch()) << "without a footer the view still follows the record";
    EXPECT_EQ(picture(1).picture().size(), onItsSide());
}

// On page 3, cell 5 shows item 105. A click on its check image and `checkGalleryImg` each toggle
// the same record flag and the mark picture.
TEST_F(GalleryCardTest, ACheckClickTicksAndUnticksItsThumbnail)
{
    open(120);
    card->showPage(3);
    emit page().findCellCheckImage(5)->clicked();
    EXPECT_TRUE(list.record(105)->checked);
    EXPECT_TRUE(checkMarked(5));
    card->nextPageActExecute();
    card->prevPageActExecute();
    EXPECT_TRUE(checkMarked(5)) << "the mark comes back with the page";
    EXPECT_FALSE(checkMarked(6));
    card->checkGalleryImg(5);
    EXPECT_FALSE(list.record(105)->checked);
    EXPECT_FALSE(checkMarked(5));
}

TEST_F(GalleryCardTest, WholeListSelections)
{
    open(120);
    // Check-all ticks every record in the list, not only those on the page shown.
    card->actions().actCheckAll->trigger();
    for (int item = 0; item < 120; ++item)
        ASSERT_TRUE(list.record(item)->checked) << item;
    EXPECT_TRUE(checkMarked(0));

    // On page 2, invert-all unticks all 120 records. Cell 0 then shows item 50, so toggling it
    // leaves exactly one record ticked.
    card->nextPageActExecute();
    card->actions().actInvertCheck->trigger();
    card->checkGalleryImg(0); // item 50 ticked again
    int ticked = 0;
    for (int item = 0; item < 120; ++item)
        ticked += list.record(item)->checked;
    EXPECT_EQ(ticked, 1);
    EXPECT_TRUE(checkMarked(0));
    EXPECT_FALSE(checkMarked(1));

    // Uncheck-all also clears the mark of the cell shown, not only the records.
    card->actions().actUnCheckAll->trigger();
    for (int item = 0; item < 120; ++item)
        ASSERT_FALSE(list.record(item)->checked) << item;
    EXPECT_FALSE(checkMarked(0));
}

TEST_F(GalleryCardTest, SelectionsDoNothingWhileAnotherCardIsShown)
{
    open(120);
    // The fixture's `isActive` callback now returns false. Both whole-list and page-wide
    // selections are then refused, and every record stays unticked.
    active = false;
    card->actions().actCheckAll->trigger();
    card->actions().actCheckAllonPage->trigger();
    for (int item = 0; item < 120; ++item)
        ASSERT_FALSE(list.record(item)->checked);
}

TEST_F(GalleryCardTest, PageSelectionsChangeOnlyThePageShown)
{
    // 574 items make 12 pages; page 12 holds items 550 to 573, in cells 0 to 23.
    open(574);
    card->showPage(12);
    list.record(549)->checked = true; // on page 11
    list.record(560)->checked = true;
    // Cell 30 has no item on the last page. Its mark is set directly, so the test can see whether
    // page-wide actions touch hidden cells.
    page().findCellCheckImage(30)->setPicture(checkMarkPicture(true)); // a hidden cell's mark

    // Inverting the page flips only items 550 to 573. Item 560, ticked before, becomes unticked,
    // while item 549 on page 11 stays ticked.
    card->actions().actInvertCheckonPage->trigger();
    for (int item = 550; item < 574; ++item)
        EXPECT_EQ(list.record(item)->checked, item != 560) << item;
    EXPECT_TRUE(list.record(549)->checked);
    EXPECT_FALSE(list.record(0)->checked);
    // Cell 0 shows item 550, now ticked; cell 10 shows item 560, now unticked.
    EXPECT_TRUE(checkMarked(0));
    EXPECT_FALSE(checkMarked(10));
    EXPECT_TRUE(checkMarked(30)) << "hidden cells keep their marks";

    card->actions().actUnCheckAllonPage->trigger();
    for (int item = 550; item < 574; ++item)
        EXPECT_FALSE(list.record(item)->checked);
    EXPECT_TRUE(list.record(549)->checked);

    // Checking the page ticks its 24 items; with item 549 still ticked that makes 25 in the whole
    // list.
    card->actions().actCheckAllonPage->trigger();
    int ticked = 0;
    for (int item = 0; item < 574; ++item)
        ticked += list.record(item)->checked;
    EXPECT_EQ(ticked, 25);
    EXPECT_TRUE(checkMarked(23));
}

TEST_F(GalleryCardTest, ThumbnailCommandsNeedAPictureInTheCell)
{
    // This drawer leaves item 1's target untouched, so cell 1 holds no picture. The other items
    // are drawn as usual, and the active callback always answers true.
    makeCard(
        [](int item, QImage& target, int) {
            if (item != 1)
                target = FakeDrawer::picture(item);
        },
        {}, [] { return true; }, {});
    open(10);
    std::vector<std::pair<GalleryCommand, int>> asked;
    QObject::connect(card.get(), &GalleryCard::commandRequested,
                     [&](GalleryCommand command, int item) { asked.emplace_back(command, item); });
    // With 10 items there is a single page, so starting the page show does nothing.
    card->pageShowOnActExecute(); // one page: nothing runs
    // A command on a cell without a picture shows a "No Image!" message through the scripted
    // dialogs and emits no request.
    card->runCommand(1, GalleryCommand::CreatePdf);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.messageTexts().at(0), QStringLiteral("No Image!"));
    EXPECT_TRUE(asked.empty());

    card->runCommand(2, GalleryCommand::CreatePdf);
    card->runCommand(2, GalleryCommand::SearchThumbnail);
    // Cell 4's footer button with this object name asks for `ExtractSelected` on item 4, as the
    // expected list shows.
    page().cellFooter(4)->findChild<QToolButton*>(QStringLiteral("toolBtnName_4_8"))->click();
    card->imgPopupMenuPopup(5);
    card->popupAction(GalleryCommand::OpenWith)->trigger();
    // Cell 20 exists in the 50-cell grid but has no item among 10. It emits nothing and adds no
    // message; the message count stays 1.
    card->runCommand(20, GalleryCommand::ExtractSelected); // no such cell
    const std::vector<std::pair<GalleryCommand, int>> expected{{GalleryCommand::CreatePdf, 2},
                                                               {GalleryCommand::SearchThumbnail, 2},
                                                               {GalleryCommand::ExtractSelected, 4},
                                                               {GalleryCommand::OpenWith, 5}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(dialogs.messageCount(), 1);
}

// The ink of a grabbed picture box: the bounding box of its pixels darker than the background.
static QRect inkOf(const QImage& grabbed)
{
    // Starts as a null rectangle. Each dark pixel is united into it, so it stays empty when no
    // pixel's grey level is under 128.
    QRect ink;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            if (qGray(grabbed.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A cell whose item drew nothing says "No Image", centred in its picture area: a blank box would pass
// for a white picture. The text goes with the item: a refill that draws the picture removes it.
TEST_F(GalleryCardTest, ACellWhoseItemDrewNothingSaysNoImage)
{
    // `secondDraws` lets the same card leave item 1 empty on the first fill and draw it on a later
    // one.
    bool secondDraws = false;
    makeCard(
        [&secondDraws](int item, QImage& target, int) {
            if (item != 1 || secondDraws)
                target = FakeDrawer::picture(item);
        },
        {}, [] { return true; }, {});
    // Three items in a six-cell layout with footers. The card is shown and events are processed so
    // that `grab()` captures a painted widget.
    open(3, {2, 3, true, true});
    card->show();
    QCoreApplication::processEvents();

    CellPicture& empty = picture(1);
    EXPECT_FALSE(empty.hasPicture());
    EXPECT_EQ(empty.emptyText(), QStringLiteral("No Image"));
    const QImage shown = empty.grab().toImage();
    const QRect ink = inkOf(shown);
    ASSERT_FALSE(ink.isEmpty()) << "the empty cell shows nothing";
    const int textWidth = empty.fontMetrics().horizontalAdvance(QStringLiteral("No Image"));
    // Ink within a quarter of the text's advance width counts as the text. Its centre must lie
    // within 3 pixels of the box's middle on both axes.
    EXPECT_NEAR(ink.width(), textWidth, textWidth / 4) << "the ink is as wide as the text";
    EXPECT_NEAR(ink.center().x(), shown.width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), shown.height() / 2, 3);

    secondDraws = true;
    // Refilling page 1 with the drawer now drawing item 1 gives the cell a picture.
    card->showPage(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picture(1).hasPicture());
    // After reopening, cells 3 to 5 have no item. They must carry no empty text, so only a cell
    // with an item but no picture says "No Image".
    card->setupGallery(QStringLiteral("/evidence/other.db"), FileGeneration::win7Cache);
    for (int cell = 0; cell < page().cellCount(); ++cell) {
        if (!cellShown(cell)) {
            EXPECT_TRUE(picture(cell).emptyText().isEmpty()) << "a cell without an item says nothing";
        }
    }
}

TEST_F(GalleryCardTest, ThePdfSearchAndAddCommandsAskTheMainWindowForTheCellsItem)
{
    open(10);
    // Cell 3's right-hand group holds exactly three tool buttons, ordered from top to bottom.
    const QList<QToolButton*> group = page().cellRightGroup(3)->findChildren<QToolButton*>();
    ASSERT_EQ(group.size(), 3);
    // Top to bottom: PDF, search, add.
    const GalleryCommand order[] = {GalleryCommand::CreatePdf, GalleryCommand::SearchThumbnail,
                                    GalleryCommand::AddToReport};
    // Opening the menu for cell 3 sets the enabled state of its entries. Each button's tooltip
    // must equal the text of the menu entry for the same command.
    card->imgPopupMenuPopup(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(group.at(i)->isEnabled()) << group.at(i)->toolTip().toStdString();
        EXPECT_EQ(group.at(i)->toolTip(), card->popupAction(order[i])->text());
    }
    for (GalleryCommand command :
         {GalleryCommand::ExtractSelected, GalleryCommand::View, GalleryCommand::OpenViaShell, GalleryCommand::OpenWith,
          GalleryCommand::CreatePdf, GalleryCommand::SearchThumbnail, GalleryCommand::AddToReport})
        EXPECT_TRUE(card->popupAction(command)->isEnabled()) << commandCaptionNumber(command);
    for (QToolButton* button : page().cellFooter(3)->findChildren<QToolButton*>())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    std::vector<std::pair<GalleryCommand, int>> asked;
    QObject::connect(card.get(), &GalleryCard::commandRequested,
                     [&](GalleryCommand command, int item) { asked.emplace_back(command, item); });
    // Clicking the buttons in group order must emit one `commandRequested` each, in the same
    // order, all for the item shown in cell 3.
    for (QToolButton* button : group)
        button->click();
    const int item = card->itemIndexOfCell(3);
    EXPECT_EQ(asked,
              (std::vector<std::pair<GalleryCommand, int>>{{GalleryCommand::CreatePdf, item},
                                                           {GalleryCommand::SearchThumbnail, item},
                                                           {GalleryCommand::AddToReport, item}}));
}

TEST_F(GalleryCardTest, TheOriginalFileViewIsOfferedForThumbnailsThatNameTheirPicture)
{
    open(10);
    // Only record 2 gets a file path. The original-file view is enabled for cell 2 and stays
    // disabled for cell 3, whose record has none.
    list.record(2)->setPath(QStringLiteral("/evidence/pictures/holiday.jpg"));
    card->imgPopupMenuPopup(2);
    EXPECT_TRUE(card->popupAction(GalleryCommand::OrigView)->isEnabled());
    card->imgPopupMenuPopup(3);
    EXPECT_FALSE(card->popupAction(GalleryCommand::OrigView)->isEnabled()) << "no original file to show";
}

TEST_F(GalleryCardTest, CommandsAndPictureClicksStopThePageShow)
{
    open(574);
    std::vector<int> clicked;
    QObject::connect(card.get(), &GalleryCard::thumbnailClicked, [&](int item) { clicked.push_back(item); });
    // 574 items give 12 pages, so the show really starts; any thumbnail command then ends it.
    card->pageShowOnActExecute();
    card->runCommand(0, GalleryCommand::ExtractSelected);
    EXPECT_FALSE(card->pageShowRunning());
    card->pageShowOnActExecute();
    card->nextPageActExecute();
    // A click on cell 6 of page 2 reports item 56 through `thumbnailClicked` and stops the show
    // that was started again.
    emit page().findCellImage(6)->clicked();
    EXPECT_FALSE(card->pageShowRunning());
    EXPECT_EQ(clicked, std::vector<int>{56});
}

// The settings page changes rows and columns at once; the grid follows only on the next open.
// Until then pages and cells keep to the grid on screen.
TEST_F(GalleryCardTest, ALayoutChangeNeverAddressesAMissingCellOrAnotherItem)
{
    open(120, {5, 10, true, true});
    card->showPage(2);
    // New settings change only the stored layout; the 50-cell grid with footers stays on screen.
    card->setLayoutSettings({2, 3, false, false});

    // From page 2 the next page is 3, the last: 120 items at 50 a page still make 3 pages. Cell 19
    // shows item 100 + 19 = 119, and cells 20 to 49 are hidden.
    card->nextPageActExecute();
    EXPECT_EQ(card->shownPage(), 3);
    EXPECT_EQ(card->pageCount(), 3);
    EXPECT_EQ(drawnItem(19), 119);
    for (int cell = 20; cell < 50; ++cell)
        EXPECT_FALSE(cellShown(cell));
    card->prevPageActExecute();

    // Back on page 2, cell 49 shows item 99, so the turn and the tick land on record 99.
    card->runCommand(49, GalleryCommand::RotateLeft);
    EXPECT_EQ(list.record(99)->angle, 1) << "the cell turns the thumbnail it shows";
    card->checkGalleryImg(49);
    EXPECT_TRUE(list.record(99)->checked);
    // These whole-list and page-wide selections run over the 50-cell grid. Cells 55 and 60 lie
    // beyond that grid, so those calls must change nothing.
    card->actions().actCheckAllonPage->trigger();
    card->actions().actCheckAll->trigger();
    card->actions().actInvertCheck->trigger();
    card->runCommand(55, GalleryCommand::RotateLeft);
    card->checkGalleryImg(60);

    // Reopening applies the 2 by 3 layout: 6 cells, 120 / 6 = 20 pages, no footers. Cell 49 is
    // gone, and record 49 keeps angle 0.
    card->setupGallery(QStringLiteral("again.db"), FileGeneration::win7Cache);
    EXPECT_EQ(page().cellCount(), 6);
    EXPECT_EQ(card->pageCount(), 20);
    EXPECT_EQ(page().cellFooter(0), nullptr);
    card->runCommand(49, GalleryCommand::RotateLeft);
    EXPECT_EQ(list.record(49)->angle, 0);
}

TEST_F(GalleryCardTest, ACellStopsActingWhenTheListIsClearedUnderIt)
{
    open(120);
    // After `listCleared` the cells still show pictures, but turning and ticking cell 2 leave
    // record 2 unchanged.
    card->listCleared();
    card->runCommand(2, GalleryCommand::RotateLeft);
    card->checkGalleryImg(2);
    EXPECT_EQ(list.record(2)->angle, 0);
    EXPECT_FALSE(list.record(2)->checked);

    // The list is refilled without calling `setupGallery` again. Cell 40 and the page-wide invert
    // must still not reach the three new records.
    gallery_fixtures::fillList(list, 3); // the next listing has begun
    card->runCommand(40, GalleryCommand::RotateLeft);
    card->checkGalleryImg(40);
    card->actions().actInvertCheckonPage->trigger();
    for (int item = 0; item < 3; ++item) {
        EXPECT_EQ(list.record(item)->angle, 0);
        EXPECT_FALSE(list.record(item)->checked);
    }
}

TEST_F(GalleryCardTest, AKeptGridIsBlankedAndRefilled)
{
    open(120);
    TGalleryPage* first = card->galleryPage();
    // Ticks item 0. The reopen below must clear the mark even though it keeps the same grid.
    card->checkGalleryImg(0);
    // Reopening with the same layout keeps the `TGalleryPage` object but blanks it. Seven items
    // fill cells 0 to 6 and hide cell 7.
    open(7);
    EXPECT_EQ(card->galleryPage(), first) << "same layout: the grid stays";
    EXPECT_EQ(card->pageCount(), 1);
    EXPECT_FALSE(checkMarked(0));
    EXPECT_EQ(drawnItem(6), 6);
    EXPECT_FALSE(cellShown(7));
    // Turning off the footer switch makes the card build a new grid whose cells have no footer.
    open(7, {5, 10, false, true});
    EXPECT_NE(card->galleryPage(), nullptr);
    EXPECT_EQ(card->galleryPage()->cellFooter(0), nullptr) << "a switch changed: a new grid";
}

TEST_F(GalleryCardTest, LanguageRecaptionsActionsAndCells)
{
    open(10);
    // Action captions and tooltips are set when the card is built, before any language change.
    EXPECT_EQ(card->actions().actCheckAllonPage->text(), QStringLiteral("Select All on Page"));
    EXPECT_EQ(card->actions().actCheckAllonPage->toolTip(), QStringLiteral("Select All Thumbnails on Current Page"));
    EXPECT_EQ(card->actions().prevPageAct->text(), QStringLiteral("Previous Page"));
    EXPECT_EQ(card->popupAction(GalleryCommand::View)->text(), QStringLiteral("Thumbnail View"));
    // The cell tooltip is cleared first, so only `applyLanguage` can have set it back from the
    // string table.
    page().findCellImage(0)->setToolTip(QString());
    card->applyLanguage();
    EXPECT_EQ(page().findCellImage(0)->toolTip(), strings.S(181));
}

// Index entries caption their cells with every size they hold; such a caption must not make its
// column wider than the others, or ten columns no longer fit the window.
TEST_F(GalleryCardTest, LongCaptionsDoNotWidenTheirColumn)
{
    gallery_fixtures::fillList(list, 10);
    // Items 0, 3, 6 and 9 get a caption far wider than a tenth of the card.
    for (int i = 0; i < list.count(); i += 3)
        list.item(i).storedTexts = {QStringLiteral("96x96 256x256 1280x1280 1920x1920 2560x2560 WIDE ALT")};
    card->setLayoutSettings({1, 10, true, true});
    card->setupGallery(QStringLiteral("/evidence/thumbcache_idx.db"), FileGeneration::win10Index);
    card->show();
    QCoreApplication::processEvents();

    // Cell 1 has a short caption and gives the reference width. Every panel must be within 2
    // pixels of it, and the tenth panel must end inside the card's 1000-pixel width.
    const int width = page().cellPanel(1)->width();
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_NEAR(page().cellPanel(cell)->width(), width, 2) << cell;
    EXPECT_LE(card->galleryPage()->cellPanel(9)->geometry().right(), card->width());
}

// Both lines of a two-line caption keep their descenders: the underscores of a file name such as
// "Kookaburra_at_Marwell.jpg" are drawn, not cut off so that they read as spaces.
TEST_F(GalleryCardTest, BothLinesOfACaptionShowTheirUnderscores)
{
    gallery_fixtures::fillList(list, 2);
    list.item(0).storedTexts = {QStringLiteral("__________\n__________")};
    card->setLayoutSettings({2, 5, true, true});
    card->setupGallery(QStringLiteral("/evidence/Thumbs.db"), FileGeneration::unknown);
    card->show();
    QCoreApplication::processEvents();

    QLabel* label = page().cellLabel(0);
    ASSERT_EQ(label->text(), QStringLiteral("__________\n__________"));
    const QImage grabbed = label->grab().toImage();
    // The label's corner pixel is taken as its background grey.
    const int background = qGray(grabbed.pixel(0, 0));
    // Bands of rows that hold ink: one underscore line each.
    int bands = 0;
    bool inBand = false;
    // A band starts at a row holding a pixel more than 60 grey levels from the background, where
    // the row above held none. Two bands mean both underscore lines were drawn.
    for (int y = 0; y < grabbed.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < grabbed.width() && !ink; ++x)
            ink = std::abs(qGray(grabbed.pixel(x, y)) - background) > 60;
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    EXPECT_EQ(bands, 2) << "label " << grabbed.width() << "x" << grabbed.height();
}

namespace {

// Whether the picture holds anything but the colour of its corner.
bool holdsInk(const QImage& image)
{
    // The corner pixel stands for the ground. Any pixel whose grey differs from it by more than 40
    // counts as ink, and the scan stops at the first one.
    const QRgb ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 40)
                return true;
    return false;
}

} // namespace

// The pop-up menu a right click on a cell picture opens shows each entry with the picture its command
// has on the cell's own buttons, drawn beside its caption.
TEST_F(GalleryCardTest, ThePopUpMenuShowsEachEntryWithItsCommandsPicture)
{
    open(20);
    // The card must be on screen for the context menu to open and be grabbed.
    card->show();
    CellPicture& cell = picture(2);
    // A right-click event at the centre of cell 2's picture, sent directly to the widget, opens
    // the card's image menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell.rect().center(), cell.mapToGlobal(cell.rect().center()));
    QApplication::sendEvent(&cell, &click);
    QMenu* menu = card->imgPopupMenu();
    ASSERT_TRUE(menu->isVisible());
    QApplication::processEvents();
    const QImage drawn = menu->grab().toImage();

    int entries = 0;
    // Walks every command value up to `kGalleryCommandCount`. The count check at the end requires
    // 12 of them, each with a menu entry.
    for (int i = 0; i < kGalleryCommandCount; ++i) {
        const auto command = static_cast<GalleryCommand>(i);
        QAction* entry = card->popupAction(command);
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(entry->objectName().toStdString());
        EXPECT_FALSE(entry->icon().isNull());
        // Both icons are compared as 16-pixel images, so the entry must use the same picture as
        // the cell's button.
        EXPECT_EQ(entry->icon().pixmap(16).toImage(), defaultCommandIcon(command).pixmap(16).toImage())
            << "the picture of the cell's button for the same command";
        // The picture's place: the square at the entry's left, before its caption.
        const QRect row = menu->actionGeometry(entry);
        // The icon's square starts 2 pixels in from the row's left and is inset by 1 pixel top and
        // bottom. Its width is the row height, capped at 24.
        const QRect iconPlace(row.left() + 2, row.top() + 1, std::min(row.height(), 24), row.height() - 2);
        EXPECT_TRUE(holdsInk(drawn.copy(iconPlace))) << "a picture is drawn beside the caption";
        ++entries;
    }
    EXPECT_EQ(entries, 12);
    menu->hide();
}

// What Windows keeps for program and device icons, white on transparency, must not pass for an empty
// cell; and a long file name keeps its first and last characters in its cell.
TEST_F(GalleryCardTest, WhiteIconsStandOnACheckerboardAndLongNamesKeepBothEnds)
{
    // Every item is drawn as a 64-pixel white icon on a transparent ground. The busy callback
    // answers false, the active one true, and the page delay is 5.
    makeCard([](int, QImage& target, int) { target = fixtures::whiteIconOnTransparency(64); }, [] { return false; },
             [] { return true; }, [] { return 5; });
    card->resize(1000, 700);
    gallery_fixtures::fillList(list, 2);
    const QString name = QStringLiteral("Makari_the_Tiger_in_the_enclosure_of_the_zoo_at_dawn_IMG_20190807.jpg");
    // A file name too long for one line, plus a second stored text.
    list.item(0).storedTexts = {name, QStringLiteral("2020-01-02")};
    card->setLayoutSettings({2, 5, true, true});
    card->setupGallery(QStringLiteral("/evidence/thumbcache_idx.db"), FileGeneration::win7Cache);
    card->show();
    QCoreApplication::processEvents();

    CellPicture& cell = picture(0);
    const QImage drawn = cell.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // `placement` computes the rectangle the picture occupies inside the cell's contents for its
    // size, stretch and centring. The checkerboard and icon checks look inside it.
    const QRect area =
        CellPicture::placement(cell.picture().size(), cell.contentsRect(), cell.stretch(), cell.centered());
    ASSERT_FALSE(area.isEmpty());
    const int grey = fixtures::greyAlongTop(drawn, area);
    // More than a third of the placement's top row must be grey. A white icon over plain white
    // would give none.
    EXPECT_GT(grey, area.width() / 3) << "the transparent margin is drawn as a checkerboard";
    EXPECT_EQ(drawn.pixel(area.center()), qRgb(255, 255, 255)) << "the icon is drawn over it";

    auto* label = qobject_cast<CaptionLabel*>(page().cellLabel(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), name);
    const FittedCaption shown = label->shown();
    // The name is fitted to two lines and elided in between. The first line keeps its start and
    // the last keeps its end.
    ASSERT_EQ(shown.lines.size(), 2);
    EXPECT_TRUE(shown.elided);
    EXPECT_TRUE(shown.lines.front().startsWith(QStringLiteral("Makari")));
    EXPECT_TRUE(shown.lines.back().endsWith(QStringLiteral("0807.jpg")));
    const QImage caption = label->grab().toImage();
    const QRgb ground = caption.pixel(0, 0);
    bool inkAtEdge = false;
    // Scans the label's first and last pixel columns. Any pixel that differs from the corner means
    // a line ran to the edge.
    for (int y = 0; y < caption.height(); ++y)
        inkAtEdge = inkAtEdge || caption.pixel(0, y) != ground || caption.pixel(caption.width() - 1, y) != ground;
    EXPECT_FALSE(inkAtEdge) << "no line runs over the label's edges";
}

// A cell's tooltip names its entry: a name from the evidence that looks like markup reads as it is.
TEST_F(GalleryCardTest, ACellsTooltipShowsTheEntrysNameAsItIs)
{
    // The names hold an ampersand, quotes, tags and a double blank, all of which rich text would
    // alter.
    const QString names[] = {QStringLiteral("xp & <i>'q'.jpg"), QStringLiteral("<b>bold</b>  two  blanks.png"),
                             QStringLiteral("plain.jpg")};
    list.clear();
    int number = 0;
    for (const QString& name : names)
        list.add(gallery_fixtures::thumbRecord(++number), {name, QStringLiteral("2020-01-01")});
    card->setupGallery(QStringLiteral("/evidence/Thumbs.db"), FileGeneration::xpDatabase);
    for (int cell = 0; cell < 3; ++cell) {
        // `shownToolTip` gives the text a user would read. It must equal `cellHintText` for the
        // item and contain the name literally.
        const QString shown = shownToolTip(page().cellLabel(cell)->toolTip());
        EXPECT_EQ(shown, cellHintText(list.item(cell)));
        EXPECT_TRUE(shown.contains(names[cell])) << shown.toStdString();
    }
}
