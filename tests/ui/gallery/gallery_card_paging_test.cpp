/*
 * Tests paging through a gallery card with the fixture's 50-cell layout, where 574 items make 12
 * pages and the last holds 24. It covers next and previous with wrapping at both ends, keys and
 * clicks on the page bar, and the page show. The show runs on two timers: one turns a page every
 * delay seconds, the other ticks a one-second countdown into the progress bar. It also checks that
 * paging rests while a listing is busy, that a throwing drawer is logged, and that closing blanks
 * the grid.
 */
#include "gallery_card_fixture.h"

#include "ui/gallery/gallery_page_show.h"
#include "ui/widgets/caption_label.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <vector>

using gallery_fixtures::FakeDrawer;

// 574 = 11 * 50 + 24, giving 12 pages and 24 items on the last.
TEST_F(GalleryCardTest, LastOfTwelvePagesShowsTwentyFourCells)
{
    open(574);
    EXPECT_EQ(card->pageCount(), 12);
    EXPECT_EQ(card->smallTrackBar()->maximum(), 12);
    EXPECT_EQ(card->pageLabel()->text(), QStringLiteral("Page: 1/12. Thumbnails: 574"));
    EXPECT_EQ(card->fileLabel()->text(), QStringLiteral("/evidence/thumbcache_idx.db"));

    // Clearing the drawer's records leaves only the calls made by the fill of page 12.
    drawer.calls.clear();
    drawer.sizeIndexes.clear();
    card->showPage(12);
    EXPECT_EQ(card->pageLabel()->text(), QStringLiteral("Page: 12/12. Thumbnails: 574"));
    std::vector<int> expected;
    for (int item = 550; item < 574; ++item)
        expected.push_back(item);
    EXPECT_EQ(drawer.calls, expected) << "only the thumbnails of the page are drawn";
    // Each of the 24 draws is asked for size index -1.
    EXPECT_EQ(drawer.sizeIndexes, std::vector<int>(24, -1)) << "with the automatic size";
    for (int cell = 0; cell < 50; ++cell) {
        SCOPED_TRACE(cell);
        // Hidden cells 24 to 49 still carry tags 574 to 599, though `itemIndexOfCell` gives -1 for
        // them.
        EXPECT_EQ(picture(cell).tag(), 550 + cell) << "hidden cells carry their index too";
        if (cell < 24) {
            EXPECT_TRUE(cellShown(cell));
            EXPECT_EQ(drawnItem(cell), 550 + cell);
            EXPECT_EQ(card->itemIndexOfCell(cell), 550 + cell);
            EXPECT_EQ(page().cellLabel(cell)->text(), list.item(550 + cell).storedTexts.at(0));
        } else {
            EXPECT_FALSE(cellShown(cell));
            EXPECT_EQ(card->itemIndexOfCell(cell), -1);
        }
    }
    // Cell 3 shows item 553, and its tooltip numbers it from one: "554. ", then its name, then its
    // second stored text.
    EXPECT_EQ(page().cellLabel(3)->toolTip(), QStringLiteral("554. thumb_554.jpg ") + list.item(553).storedTexts.at(1));
}

TEST_F(GalleryCardTest, FiftyOneThumbnailsMakeTwoPages)
{
    // 51 = 50 + 1, so page 2 holds one item, in cell 0.
    open(51);
    EXPECT_EQ(card->pageCount(), 2);
    card->nextPageActExecute();
    EXPECT_EQ(card->shownPage(), 2);
    EXPECT_TRUE(cellShown(0));
    EXPECT_EQ(drawnItem(0), 50);
    for (int cell = 1; cell < 50; ++cell)
        EXPECT_FALSE(cellShown(cell));
}

TEST_F(GalleryCardTest, PagesWrapAtBothEnds)
{
    open(574);
    std::vector<int> activations;
    // Records the page shown each time the card asks to be brought up. There must be one request
    // for every page change.
    QObject::connect(card.get(), &GalleryCard::activateRequested, [&] { activations.push_back(card->shownPage()); });
    // Previous from page 1 wraps to 12, and next from 12 wraps to 1.
    card->prevPageActExecute();
    EXPECT_EQ(card->shownPage(), 12);
    card->nextPageActExecute();
    EXPECT_EQ(card->shownPage(), 1);
    card->nextPageActExecute();
    EXPECT_EQ(card->shownPage(), 2);
    EXPECT_EQ(card->smallTrackBar()->value(), 2);
    EXPECT_EQ(activations, (std::vector<int>{12, 1, 2})) << "every page shown brings the gallery card up";
}

TEST_F(GalleryCardTest, KeysOnThePageBar)
{
    open(574);
    // From page 1 on: the bar's own Page Up or Up would stay on page 1 (or step up), the gallery's wraps.
    const struct {
        int key;
        int page;
    } cases[] = {
        {Qt::Key_PageUp, 12}, {Qt::Key_PageDown, 1}, {Qt::Key_Up, 12},  {Qt::Key_Home, 1},
        {Qt::Key_Left, 12},   {Qt::Key_Right, 1},    {Qt::Key_Down, 2}, {Qt::Key_PageDown, 3},
        {Qt::Key_End, 12},    {Qt::Key_Down, 1},     {Qt::Key_A, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(pressKey(c.key)) << "every key is the gallery's";
        EXPECT_EQ(card->shownPage(), c.page);
        EXPECT_EQ(card->smallTrackBar()->value(), c.page);
        EXPECT_EQ(card->pageLabel()->text(), QStringLiteral("Page: %1/12. Thumbnails: 574").arg(c.page));
        EXPECT_EQ(drawnItem(0), (c.page - 1) * 50) << "the cells show the page";
    }
    drawer.calls.clear();
    // Home on page 1 is not skipped: all 50 cells are drawn again.
    pressKey(Qt::Key_Home);
    EXPECT_EQ(drawer.calls.size(), 50u) << "Home fills the first page again even when it is shown";
}

TEST_F(GalleryCardTest, OnePageIgnoresPagingButConsumesKeys)
{
    // With 50 items there is one page. Paging and the page show do nothing, yet every key is still
    // taken from the bar.
    open(50);
    drawer.calls.clear();
    card->nextPageActExecute();
    card->prevPageActExecute();
    card->pageShowOnActExecute();
    for (int key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Escape})
        EXPECT_TRUE(pressKey(key));
    EXPECT_EQ(card->shownPage(), 1);
    EXPECT_FALSE(card->pageShowRunning());
    EXPECT_FALSE(card->pageShowTimer().isActive());
    EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(GalleryCardTest, AClickOnThePageBarShowsThatPageOnce)
{
    open(574);
    drawer.calls.clear();
    // Setting the bar's value shows that page and draws its 50 cells. Setting the same value again
    // draws nothing more.
    card->smallTrackBar()->setValue(4); // as a click in the channel sets it
    EXPECT_EQ(card->shownPage(), 4);
    EXPECT_EQ(drawer.calls.size(), 50u);
    card->smallTrackBar()->setValue(4);
    EXPECT_EQ(drawer.calls.size(), 50u) << "the page shown is not filled again";
}

TEST_F(GalleryCardTest, AClickInTheChannelJumpsToThatPage)
{
    open(574);
    card->show();
    PageBar* bar = card->smallTrackBar();
    // Sends a left-button press and release at x, vertically centred on the bar, as a click in its
    // channel.
    const auto click = [&](int x) {
        const QPointF at(x, bar->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    };
    // Near the right end is page 12; the middle gives a page strictly between 3 and 10.
    click(bar->width() - 2);
    EXPECT_EQ(card->shownPage(), 12);
    click(bar->width() / 2);
    EXPECT_GT(card->shownPage(), 3);
    EXPECT_LT(card->shownPage(), 10);
    // While the busy callback answers true, a click near the left end is refused. The bar is held
    // on the page still shown.
    busy = true;
    click(1);
    EXPECT_NE(card->shownPage(), 1);
    EXPECT_EQ(bar->value(), card->shownPage()) << "while a listing runs the bar stays on the page shown";
}

TEST_F(GalleryCardTest, PageShowTurnsPagesAndCountsDown)
{
    open(574);
    // Starting from page 11 lets two page turns show both the step to 12 and the wrap to 1.
    card->showPage(11);
    card->pageShowOnActExecute();
    EXPECT_TRUE(card->pageShowRunning());
    EXPECT_TRUE(card->pageShowTimer().isActive());
    EXPECT_TRUE(card->pageProgressTimer().isActive());
    // A delay of 5 gives a 5000 ms page timer, a 1000 ms countdown timer and a progress bar that
    // runs to 5. The tool button switches to the stop action.
    EXPECT_EQ(card->pageShowTimer().interval(), 5000);
    EXPECT_EQ(card->pageProgressTimer().interval(), 1000);
    EXPECT_EQ(card->pageShowProgressBar()->maximum(), 5);
    EXPECT_EQ(card->pageShowProgressBar()->value(), 0);
    EXPECT_EQ(card->pageShowToolBtn()->defaultAction(), card->actions().pageShowOffAct);

    // One countdown tick raises the bar to 1; its tooltip shows the 5 - 1 = 4 seconds left.
    card->pageProgressTimerTimer();
    EXPECT_EQ(card->pageShowProgressBar()->value(), 1);
    EXPECT_EQ(card->pageShowProgressBar()->toolTip(), QStringLiteral("4"));

    card->pageShowTimerTimer();
    EXPECT_EQ(card->shownPage(), 12);
    EXPECT_EQ(card->pageShowProgressBar()->value(), 0) << "a full delay again";
    EXPECT_TRUE(card->pageShowTimer().isActive());
    card->pageShowTimerTimer();
    EXPECT_EQ(card->shownPage(), 1) << "the show runs on from the last page to the first";

    // Stopping ends both timers and puts the start action back on the button.
    card->pageShowOffActExecute();
    EXPECT_FALSE(card->pageShowRunning());
    EXPECT_FALSE(card->pageShowTimer().isActive());
    EXPECT_FALSE(card->pageProgressTimer().isActive());
    EXPECT_EQ(card->pageShowToolBtn()->defaultAction(), card->actions().pageShowOnAct);
}

TEST_F(GalleryCardTest, TheShowTakesTheDelayTheSettingsHoldWhenItStarts)
{
    // The delay is read when the show starts, not when the file opens: 12 gives 12000 ms and a
    // 12-step bar.
    pageDelay = 7;
    open(574);
    pageDelay = 12; // changed in the settings after the file was opened
    card->pageShowOnActExecute();
    EXPECT_EQ(card->pageShowTimer().interval(), 12000);
    EXPECT_EQ(card->pageShowProgressBar()->maximum(), 12);
    pageDelay = 30;
    card->nextPageActExecute();
    EXPECT_EQ(card->pageShowTimer().interval(), 12000) << "a running show keeps the delay it started with";
    card->pageShowOffActExecute();
    // Only a restart reads the new delay of 30.
    card->pageShowOnActExecute();
    EXPECT_EQ(card->pageShowTimer().interval(), 30000);
    EXPECT_EQ(card->pageShowProgressBar()->maximum(), 30);
}

TEST_F(GalleryCardTest, TheRealTimersDriveThePageShow)
{
    open(120);
    card->pageShowOnActExecute();
    // Firing the real timers' `timeout` signals reaches the same handlers as the direct calls: the
    // page moves from 1 to 2, and the countdown to 1.
    ASSERT_TRUE(QMetaObject::invokeMethod(&card->pageShowTimer(), "timeout"));
    EXPECT_EQ(card->shownPage(), 2);
    ASSERT_TRUE(QMetaObject::invokeMethod(&card->pageProgressTimer(), "timeout"));
    EXPECT_EQ(card->pageShowProgressBar()->value(), 1);
}

TEST_F(GalleryCardTest, EscPausesPageTurnsUntilTheNextPageChange)
{
    open(574);
    card->pageShowOnActExecute();
    card->pageProgressTimerTimer();
    card->pageProgressTimerTimer();
    // Esc stops only the page timer. The show counts as running, and the countdown timer keeps
    // ticking.
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(card->pageShowRunning());
    EXPECT_FALSE(card->pageShowTimer().isActive());
    EXPECT_TRUE(card->pageProgressTimer().isActive());
    // Ten more ticks stop at the maximum of 5, with 0 seconds left in the tooltip.
    for (int second = 0; second < 10; ++second)
        card->pageProgressTimerTimer();
    EXPECT_EQ(card->pageShowProgressBar()->value(), 5) << "the countdown fills up to its end";
    EXPECT_EQ(card->pageShowProgressBar()->toolTip(), QStringLiteral("0"));

    // A page change restarts the page timer and resets the countdown to 0.
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(card->shownPage(), 2);
    EXPECT_TRUE(card->pageShowTimer().isActive()) << "a page change resumes the show";
    EXPECT_TRUE(card->pageProgressTimer().isActive());
    EXPECT_EQ(card->pageShowProgressBar()->value(), 0);
}

TEST_F(GalleryCardTest, HomeDuringTheShowRestartsOnlyTheCountdownDisplay)
{
    open(574);
    card->pageShowOnActExecute();
    card->pageProgressTimerTimer();
    card->pageProgressTimerTimer();
    // End during a running show moves to page 12 and resets the countdown, and the page timer
    // stays active.
    pressKey(Qt::Key_End);
    EXPECT_EQ(card->shownPage(), 12);
    EXPECT_EQ(card->pageShowProgressBar()->value(), 0);
    EXPECT_TRUE(card->pageShowTimer().isActive());
}

TEST_F(GalleryCardTest, PagingRestsWhileAListingRuns)
{
    open(574);
    card->pageShowOnActExecute();
    // While busy, page steps, both timer handlers and the End key change nothing and draw nothing.
    // The key is still accepted.
    busy = true;
    drawer.calls.clear();
    card->nextPageActExecute();
    card->pageShowTimerTimer();
    card->pageProgressTimerTimer();
    EXPECT_TRUE(pressKey(Qt::Key_End));
    EXPECT_EQ(card->shownPage(), 1);
    EXPECT_EQ(card->pageShowProgressBar()->value(), 0);
    EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(GalleryCardTest, ADrawerThatThrowsIsLoggedAndThePageStillFills)
{
    // The drawer throws for item 3 only. The card logs the exception's message, leaves cell 3
    // empty and goes on to draw item 4.
    makeCard(
        [](int item, QImage& target, int) {
            if (item == 3)
                throw std::runtime_error("damaged entry");
            target = FakeDrawer::picture(item);
        },
        {}, [] { return true; }, {});
    open(10);
    EXPECT_FALSE(picture(3).hasPicture());
    EXPECT_EQ(drawnItem(4), 4);
    EXPECT_TRUE(log.contains(QStringLiteral("damaged entry")));
}

TEST_F(GalleryCardTest, ClosingBlanksAndHidesEveryCell)
{
    open(120);
    card->pageShowOnActExecute();
    // Closing stops the show, drops the cache, and hides and blanks all 50 cells. Every cell's
    // item index becomes -1.
    card->closeGallery();
    EXPECT_FALSE(card->pageShowRunning());
    EXPECT_FALSE(card->hasCache());
    for (int cell = 0; cell < 50; ++cell) {
        EXPECT_FALSE(cellShown(cell));
        EXPECT_FALSE(picture(cell).hasPicture());
        EXPECT_EQ(card->itemIndexOfCell(cell), -1);
    }
    // With no gallery open, next page stays on page 1.
    card->nextPageActExecute();
    EXPECT_EQ(card->shownPage(), 1);
}
