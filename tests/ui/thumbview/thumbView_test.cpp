/*
 * Tests the single-thumbnail window in main mode, over a list of thumbnails and a host whose
 * callbacks only record what the window asks for. The fixture builds the cache, fills the list and
 * hands the window a host; each test then drives the window through its public commands, keys and
 * timers. The tests check the item shown, its drawing and title, and the records of draws,
 * extractions and commands. A second fixture shows the window with a fixed 767 x 482 picture
 * panel, so the zoom, fit and drag tests can expect exact rectangles.
 */
#include "ui/thumbview/thumbView.h"

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "support/counting_beeper.h"
#include "ui/gallery/gallery_fixtures.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/settings/help_page.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <set>

#include <gtest/gtest.h>

namespace {

// A list of thumbnails named a0.jpg, a1.jpg, ... and a window host over it. Item n draws a picture
// of 40 + n by 30 pixels unless it is in `blank`; the entry sizes come from `sizes`. A drawing at a
// given size marks that size as the one shown; an automatic one leaves the size the test set.
struct ThumbViewFixture : ::testing::Test {
    // The cache is rebuilt for every test, before any view exists, because the source's draw
    // callback writes the chosen size into it.
    void SetUp() override
    {
        // The sizes callback and the draw callback both reach the cache through this pointer, so
        // each test starts from an empty cache whose size list and chosen size it sets itself.
        cache = std::make_unique<TthumbCache>(EngineContext{scratch, strings, log, progress}, 20,
                                              QStringLiteral("/nowhere/thumbcache_idx.db"), false);
    }

    void fillList(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<TaList>();
            // Numbers start at 1 while names start at a0.jpg, so each record's number is its
            // position plus one, matching the "Thumbnail # n" part of the titles below.
            record->setNumber(i + 1);
            record->setName(QStringLiteral("a%1.jpg").arg(i));
            list.add(std::move(record));
        }
    }

    // Most tests show the fixture's list; the second overload lets a test put another source
    // behind the same callbacks.
    ThumbViewHost host(int start = 0) { return host(start, source); }
    ThumbViewHost host(int start, ThumbnailSource& shown)
    {
        // The host is positional; each callback either answers with a fixed value (5 seconds per
        // slide, a main window at 100,50 sized 1280 x 800) or pushes what it is handed onto a
        // fixture vector, and the two empty slots are left unset.
        return {shown,
                strings,
                log,
                [this] { return cache.get(); },
                [this](int) { cache->sizeList = sizes; },
                [this](int item, int size) { extractions.push_back({item, size}); },
                [] { return 5; },
                [this] { ++onlineCalls; },
                [] { return QRect(100, 50, 1280, 800); },
                start,
                [this](int item) { noImageReports.push_back(item); },
                {},
                {},
                [this](GalleryCommand command, int item, bool shown) {
                    // The third value is the flag the window passes with the command, which the
                    // add/search test expects to be false for an item that draws no picture.
                    thumbnailCommands.push_back({command, item, shown});
                }};
    }

    std::unique_ptr<TthumbView1> makeView(int start = 0)
    {
        // The beeper is passed in so the zoom tests can count the beeps at a limit; no parent
        // widget is given.
        return std::make_unique<TthumbView1>(host(start), ThumbViewMode::main, nullptr, beeps);
    }

    StringTable strings;
    MemoryLogSink log;
    NullProgress progress;
    ThumbList scratch;
    ThumbList list;
    ListThumbnailSource source{list, [this](int item, QImage& target, int size) {
                                   draws.push_back({item, size});
                                   // A size of -1 is the automatic drawing; only an explicit size
                                   // overwrites the cache's chosen index, so a test can preset it
                                   // and see the automatic draw keep it.
                                   if (size >= 0)
                                       cache->chosenSizeIndex = size;
                                   // A blank item returns before the picture is assigned, so the
                                   // window's image stays empty for it.
                                   if (blank.count(item))
                                       return;
                                   target = QImage(40 + item, 30, QImage::Format_RGB32);
                                   target.fill(Qt::yellow);
                               }};
    std::unique_ptr<TthumbCache> cache;
    std::set<int> blank;
    // Copied into the cache each time the window asks for the sizes, so clearing it between steps
    // takes effect on the next drawing.
    QStringList sizes;
    std::vector<std::pair<int, int>> draws;
    std::vector<std::pair<int, int>> extractions;
    std::vector<int> noImageReports;
    std::vector<std::tuple<GalleryCommand, int, bool>> thumbnailCommands;
    int onlineCalls = 0;
    // The beeps at a zoom limit.
    CountingBeeper beeps;
};

// Item 3 of five gives the title "Thumbnail # 4. a3.jpg" and a picture of 43 by 30.
TEST_F(ThumbViewFixture, TheWindowOpensOnTheClickedItemAndSitsInsideTheMainWindow)
{
    fillList(5);
    auto view = makeView(3);
    EXPECT_EQ(view->currentIndex(), 3);
    EXPECT_EQ(view->firstIndex(), 0);
    EXPECT_EQ(view->indexBound(), 5);
    ASSERT_EQ(draws.size(), 1u);
    // The opening drawing is at the automatic size, -1.
    EXPECT_EQ(draws[0], std::make_pair(3, -1));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Thumbnail # 4. a3.jpg"));
    EXPECT_EQ(view->thumbImage()->objectName(), QStringLiteral("thumbImage"));
    EXPECT_EQ(view->thumbImage()->picture().size(), QSize(43, 30));
    // The window sits 20 pixels inside the host's main window on each side: 100 + 20 = 120 and
    // 1280 - 40 = 1240, 50 + 20 = 70 and 800 - 40 = 760.
    EXPECT_EQ(view->geometry(), QRect(120, 70, 1240, 760));
    EXPECT_TRUE(view->bestFitMode());
    EXPECT_EQ(view->slideShowToolBtn()->defaultAction(), view->actions().slideShowOnAct);
    EXPECT_EQ(view->actions().exitAct->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(view->actions().extractThumbAct->toolTip(), QStringLiteral("Extract Current Thumbnail"))
        << "the save command says what it does";
    EXPECT_EQ(view->thumbTreeCaptionPanel()->text(), QStringLiteral("Thumbnail Details"));
    for (QAction* command : {view->actions().addToReportAct, view->actions().searchInReportsAct}) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        EXPECT_TRUE(command->isVisible());
        EXPECT_FALSE(command->toolTip().isEmpty());
    }
    EXPECT_TRUE(view->actions().CreatePDFfromSelected->isEnabled());
    EXPECT_FALSE(view->actions().CreatePDFfromSelected->toolTip().isEmpty());
}

// Item 2 is blank, so commands on it go out with false and commands on item 1 with true.
TEST_F(ThumbViewFixture, AddAndSearchRunOnTheItemShownAndTellWhetherItHasAPicture)
{
    fillList(4);
    blank = {2};
    auto view = makeView(1);
    ASSERT_TRUE(view->actions().addToReportAct->isEnabled());
    ASSERT_TRUE(view->actions().searchInReportsAct->isEnabled());
    view->actions().addToReportAct->trigger();
    view->nextActExecute();
    view->actions().searchInReportsAct->trigger();
    view->actions().addToReportAct->trigger();
    // The add on item 1 runs before the step; the search and the second add follow the step to
    // item 2.
    const std::vector<std::tuple<GalleryCommand, int, bool>> expected{{GalleryCommand::AddToReport, 1, true},
                                                                      {GalleryCommand::SearchThumbnail, 2, false},
                                                                      {GalleryCommand::AddToReport, 2, false}};
    EXPECT_EQ(thumbnailCommands, expected);

    // Without a host that runs them they are offered disabled and do nothing.
    ThumbViewHost bare = host(0);
    // Without the callback both commands are built disabled, and triggering a disabled action has
    // no effect, so the record stays at three entries.
    bare.thumbnailCommand = nullptr;
    TthumbView1 resting(std::move(bare), ThumbViewMode::main);
    resting.actions().addToReportAct->trigger();
    EXPECT_FALSE(resting.actions().addToReportAct->isEnabled());
    EXPECT_FALSE(resting.actions().searchInReportsAct->isEnabled());
    EXPECT_EQ(thumbnailCommands.size(), expected.size());
}

// The window knows its thumbnails only through the source: count, picture, turn, name and details.
TEST_F(ThumbViewFixture, TheWindowShowsWhatItsSourceTells)
{
    // The fake source is given 137 items; the window is told its count, name, turn and details
    // only through it.
    gallery_fixtures::FakeSource stored(137);
    stored.setAngle(130, 1);
    TthumbView1 view(host(130, stored), ThumbViewMode::main);
    EXPECT_EQ(view.indexBound(), 137);
    EXPECT_EQ(stored.drawn, std::vector<int>{130});
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Thumbnail # 131. stored 130.jpg"));
    // The source holds a quarter turn for item 130, so the picture arrives with width and height
    // swapped.
    const QSize turned(gallery_fixtures::FakeDrawer::height, gallery_fixtures::FakeDrawer::width);
    EXPECT_EQ(view.thumbImage()->picture().size(), turned) << "turned a quarter as the source holds it";

    QStringList tree;
    for (int i = 0; i < view.ThumbDetailsTreeView()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = view.ThumbDetailsTreeView()->topLevelItem(i);
        tree.append(group->text(0));
        EXPECT_TRUE(group->isExpanded());
        for (int row = 0; row < group->childCount(); ++row)
            tree.append(QStringLiteral("  ") + group->child(row)->text(0));
    }
    // Only the titled group with non-empty values reaches the tree, and every group is expanded.
    EXPECT_EQ(tree, (QStringList{"Stored", "  Id: 130", "  Shown: 30 x 40"}))
        << "an empty value and an untitled group show nothing";

    // From 130, six steps reach 136 and the seventh wraps to 0, the first item.
    for (int i = 0; i < 7; ++i)
        view.nextActExecute();
    EXPECT_EQ(view.currentIndex(), 0) << "wraps after the source's last item";
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Thumbnail # 1. stored 0.jpg"));
}

TEST_F(ThumbViewFixture, SteppingWrapsAroundAtBothEnds)
{
    // Three items starting at 1: next gives 2, next wraps to 0, previous wraps back to 2, previous
    // gives 1.
    fillList(3);
    auto view = makeView(1);
    QStringList titles;
    const auto press = [&](void (TthumbView1::*command)()) {
        (view.get()->*command)();
        titles.append(view->windowTitle());
    };
    press(&TthumbView1::nextActExecute);
    press(&TthumbView1::nextActExecute);
    press(&TthumbView1::prevActExecute);
    press(&TthumbView1::prevActExecute);
    EXPECT_EQ(titles,
              (QStringList{"Thumbnail # 3. a2.jpg", "Thumbnail # 1. a0.jpg", "Thumbnail # 3. a2.jpg",
                           "Thumbnail # 2. a1.jpg"}));
    // Keys step as the buttons do.
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(view->currentIndex(), 2);
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Left, Qt::NoModifier));
    EXPECT_EQ(view->currentIndex(), 1);
    // Stepping never passes an explicit size, even when the cache holds a chosen one.
    for (const auto& [item, size] : draws)
        EXPECT_EQ(size, -1) << "every step draws at the automatic size";
}

TEST_F(ThumbViewFixture, AListOfOneItemStaysOnItAndDrawsItAgain)
{
    // With one item, stepping either way lands on the same item and draws it again, giving three
    // draws counting the opening.
    fillList(1);
    auto view = makeView();
    view->nextActExecute();
    view->prevActExecute();
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_EQ(draws.size(), 3u);
}

TEST_F(ThumbViewFixture, TheSlideShowCountsDownAndSteps)
{
    fillList(3);
    auto view = makeView();
    view->slideShowOnActExecute();
    EXPECT_TRUE(view->slideShowOn());
    // The host's 5 seconds become a 5000 ms slide interval, a 1000 ms countdown tick and a bar
    // maximum of 5.
    EXPECT_EQ(view->slideShowTimer().interval(), 5000);
    EXPECT_EQ(view->progressTimer().interval(), 1000);
    EXPECT_TRUE(view->slideShowTimer().isActive());
    EXPECT_TRUE(view->progressTimer().isActive());
    EXPECT_EQ(view->slideShowProgressBar()->maximum(), 5);
    EXPECT_EQ(view->slideShowProgressBar()->value(), 0);
    EXPECT_EQ(view->slideShowToolBtn()->defaultAction(), view->actions().slideShowOffAct);

    QStringList left;
    // Each tick raises the bar by one and sets the tooltip to the seconds left: after tick 1 of 5
    // it reads 4, after tick 4 it reads 1.
    for (int second = 0; second < 4; ++second) {
        ASSERT_TRUE(QMetaObject::invokeMethod(&view->progressTimer(), "timeout"));
        left.append(view->slideShowProgressBar()->toolTip());
    }
    EXPECT_EQ(left, (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(view->slideShowProgressBar()->value(), 4);

    // The slide timer's timeout steps from item 0 to 1 and resets the countdown, while both timers
    // keep running.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view->slideShowTimer(), "timeout"));
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_EQ(view->slideShowProgressBar()->value(), 0) << "the countdown starts again";
    EXPECT_TRUE(view->slideShowTimer().isActive());
    EXPECT_TRUE(view->progressTimer().isActive());

    // Space stops the show and the bar goes back to 0; Space again starts it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view->progressTimer(), "timeout"));
    // One tick first, so the bar is at 1 and the return to 0 on stopping can be seen.
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(view->slideShowOn());
    EXPECT_FALSE(view->slideShowTimer().isActive());
    EXPECT_FALSE(view->progressTimer().isActive());
    EXPECT_EQ(view->slideShowProgressBar()->value(), 0);
    EXPECT_EQ(view->slideShowToolBtn()->defaultAction(), view->actions().slideShowOnAct);
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Space, Qt::NoModifier));
    EXPECT_TRUE(view->slideShowOn());

    // Closing the window stops the show and its slide timer.
    view->exitActExecute();
    EXPECT_FALSE(view->slideShowOn());
    EXPECT_FALSE(view->slideShowTimer().isActive());
}

TEST_F(ThumbViewFixture, TheRealTimerStepsTheShow)
{
    fillList(2);
    auto view = makeView();
    view->slideShowOnActExecute();
    // A 1 ms interval lets the real event loop fire the timer within the wait below.
    view->slideShowTimer().setInterval(1);
    // The opening draw is one entry, so a second one proves the timer stepped; the show is turned
    // off afterwards to stop the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return draws.size() >= 2; }, 5000));
    EXPECT_GE(draws.size(), 2u);
    view->slideShowOffActExecute();
}

// The window shown with a picture panel of the example's 767 x 482 pixels.
struct ShownThumbView : ThumbViewFixture {
    // The panel is fixed at 767 x 482 and the window shown and activated before the test, so the
    // zoom limits are computed from a known panel size.
    void SetUp() override
    {
        ThumbViewFixture::SetUp();
        fillList(2);
        view = makeView();
        view->thumbImagePanel()->setFixedSize(767, 482);
        view->show();
        QApplication::processEvents();
        // Activation comes after the events from showing are processed; the assertion then
        // confirms the panel kept its fixed size.
        view->FormActivate();
        ASSERT_EQ(view->thumbImagePanel()->contentsRect().size(), QSize(767, 482));
    }
    QRect bounds() const { return view->thumbImage()->geometry(); }
    std::unique_ptr<TthumbView1> view;
};

TEST_F(ShownThumbView, ZoomStepsAndLimitsFollowThePanel)
{
    // With this panel the vertical step is 4 and the horizontal step is 7 pixels.
    EXPECT_EQ(view->zoomLimits().stepY, 4);
    EXPECT_EQ(view->zoomLimits().stepX, 7);
    EXPECT_EQ(bounds(), QRect(1, 1, 767, 482)) << "best fit";

    // A button zoom moves each edge out by ten steps: 70 and 40 pixels, so 767 + 140 = 907 wide
    // and 482 + 80 = 562 high, the corner going from 1,1 to -69,-39.
    view->zoomInActExecute();
    EXPECT_EQ(bounds(), QRect(-69, -39, 907, 562));
    // Sixteen zooms in fit without a beep; the seventeenth hits the limit, beeps once, disables
    // the action and leaves the bounds unchanged.
    for (int i = 1; i < 16; ++i)
        view->zoomInActExecute();
    EXPECT_EQ(beeps.count, 0);
    EXPECT_TRUE(view->actions().zoomInAct->isEnabled());
    const QRect largest = bounds();
    view->zoomInActExecute();
    EXPECT_EQ(beeps.count, 1);
    EXPECT_FALSE(view->actions().zoomInAct->isEnabled());
    EXPECT_EQ(bounds(), largest) << "nothing moves at a limit";
    // Keys still zoom while the action rests; only a zoom that works wakes it.
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Minus, Qt::KeypadModifier));
    EXPECT_TRUE(view->actions().zoomInAct->isEnabled());

    view->BestFitActExecute();
    for (int i = 0; i < 5; ++i)
        view->zoomOutActExecute();
    // Five zooms out from best fit shrink the picture by 5 x 140 and 5 x 80 to 67 x 82, centred in
    // the panel; a sixth beeps and disables zoom out.
    EXPECT_EQ(bounds(), QRect((767 - 67) / 2, (482 - 82) / 2, 67, 82));
    view->zoomOutActExecute();
    EXPECT_EQ(beeps.count, 2);
    EXPECT_FALSE(view->actions().zoomOutAct->isEnabled());
    EXPECT_EQ(bounds().size(), QSize(67, 82));
}

TEST_F(ShownThumbView, PlusAndMinusZoomFromTheKeypadAndTheMainKeys)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::KeypadModifier), Qt::KeyboardModifiers()}) {
        SCOPED_TRACE(modifiers == Qt::KeypadModifier ? "keypad" : "main keys");
        view->BestFitActExecute();
        const QRect fitted = bounds();
        EXPECT_TRUE(view->FormKeyDown(Qt::Key_Plus, modifiers));
        EXPECT_GT(bounds().width(), fitted.width());
        EXPECT_TRUE(view->FormKeyDown(Qt::Key_Minus, modifiers));
        EXPECT_TRUE(view->FormKeyDown(Qt::Key_Minus, modifiers));
        EXPECT_LT(bounds().width(), fitted.width());
    }
}

TEST_F(ShownThumbView, CtrlWheelZoomsOneStep)
{
    // Without Ctrl the wheel is ignored and the picture stays at best fit, 767 x 482 at 1,1.
    view->FormMouseWheel(120, Qt::NoModifier);
    EXPECT_EQ(bounds(), QRect(1, 1, 767, 482)) << "without Ctrl the wheel does not zoom";
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->thumbImage(), &wheel);
    // A Ctrl wheel notch sent to the image widget moves each edge by one step: 7 and 4 pixels.
    EXPECT_EQ(bounds(), QRect(1 - 7, 1 - 4, 767 + 14, 482 + 8));
    view->FormMouseWheel(-120, Qt::ControlModifier);
    // One notch back returns to the panel's size, now centred at 0,0 instead of the best-fit
    // corner at 1,1.
    EXPECT_EQ(bounds(), QRect((767 - 767) / 2, (482 - 482) / 2, 767, 482));
}

TEST_F(ShownThumbView, ActualSizeCentresThePictureAndADragDoesNotMoveASmallOne)
{
    view->ActualSizeActExecute();
    EXPECT_FALSE(view->bestFitMode());
    EXPECT_EQ(view->actualBestToolBtn()->defaultAction(), view->actions().BestFitAct);
    // At actual size the 40 x 30 picture is centred: (767 - 40) / 2 = 363 and (482 - 30) / 2 =
    // 226.
    EXPECT_EQ(bounds(), QRect((767 - 40) / 2, (482 - 30) / 2, 40, 30));
    const QRect before = bounds();
    // The move before the press sets the point the drag starts from.
    view->thumbImageMouseMove(QPoint(10, 10));
    view->thumbImageMouseDown();
    EXPECT_TRUE(view->dragging());
    view->thumbImageMouseMove(QPoint(-30, -25));
    view->thumbImageMouseMove(QPoint(-60, -50));
    view->thumbImageMouseUp();
    EXPECT_EQ(bounds(), before);

    // Zoomed in, the picture follows the pointer as far as it still covers the box.
    view->BestFitActExecute();
    view->zoomInActExecute();
    const QRect zoomed = bounds();
    // After one zoom in the picture is larger than the panel, so a drag can move it.
    view->thumbImageMouseMove(QPoint(100, 100));
    view->thumbImageMouseDown();
    view->thumbImageMouseMove(QPoint(90, 80));
    view->thumbImageMouseUp();
    // The pointer went from 100,100 to 90,80, so the picture moves by -10,-20.
    EXPECT_EQ(bounds().topLeft(), zoomed.topLeft() + QPoint(-10, -20));
    view->thumbImageMouseMove(QPoint(0, 0));
    EXPECT_EQ(bounds().topLeft(), zoomed.topLeft() + QPoint(-10, -20)) << "no drag without a pressed button";
}

TEST_F(ShownThumbView, TurningChangesOnlyThePictureShown)
{
    // A left turn swaps the shown picture to 30 x 40, while the record's stored angle stays 0.
    view->LeftRotateActExecute();
    EXPECT_EQ(view->thumbImage()->picture().size(), QSize(30, 40));
    EXPECT_EQ(list.record(0)->angle, 0);
    // A stored angle of -1 on the next record is applied when it is drawn, turning 41 x 30 into 30
    // x 41.
    list.record(1)->angle = -1;
    view->nextActExecute();
    EXPECT_EQ(view->thumbImage()->picture().size(), QSize(30, 41)) << "the stored rotation is applied";
}

TEST_F(ThumbViewFixture, TheSizeChooserOffersTheEntrysSizesAndRedrawsAtTheOneClicked)
{
    fillList(2);
    // The number before each "=" is the size index given to the drawing; the text after it labels
    // the button.
    sizes = {QStringLiteral("0=16x16"), QStringLiteral("3=256x256"), QStringLiteral("8=1024x1024")};
    // The automatic drawing keeps this index, so the button of the "3=" entry, button 1, starts
    // marked.
    cache->chosenSizeIndex = 3; // the automatic drawing ends on size 3
    auto view = makeView();
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->sizesRadioGroup()->isVisible());
    EXPECT_EQ(view->sizesItems(), (QStringList{"16x16", "256x256", "1024x1024"}));
    EXPECT_EQ(view->sizesRadioGroup()->width(), 325);
    EXPECT_EQ(view->sizesRadioGroup()->title(), QStringLiteral("Maximum Sizes Available"));
    EXPECT_EQ(view->sizesSelected(), 1);
    EXPECT_TRUE(view->sizesClickAttached());

    draws.clear();
    auto* chooser = view->sizesRadioGroup()->findChildren<QRadioButton*>().at(2);
    // Button 2 carries the "8=" entry, so item 0 is redrawn once at size 8.
    chooser->click();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], std::make_pair(0, 8));
    EXPECT_EQ(view->sizesSelected(), 2) << "the picked size stays marked";

    view->thumbImage()->setPicture(QImage(5, 5, QImage::Format_RGB32));
    view->extractThumbActExecute();
    ASSERT_EQ(extractions.size(), 1u);
    // A non-empty picture is set directly so the extraction runs, and it is handed the size
    // clicked, not the automatic one.
    EXPECT_EQ(extractions[0], std::make_pair(0, 8)) << "extraction writes the size chosen";
}

// A mouse click goes through the button that the redraw it causes replaces.
TEST_F(ThumbViewFixture, AMouseClickOnTheChooserRedrawsAtThatSize)
{
    fillList(2);
    sizes = {QStringLiteral("0=16x16"), QStringLiteral("3=256x256")};
    cache->chosenSizeIndex = 3;
    auto view = makeView();
    view->show();
    QApplication::processEvents();
    draws.clear();
    QRadioButton* small = view->sizesRadioGroup()->findChildren<QRadioButton*>().at(0);
    // A real mouse click replaces the buttons during the redraw; events are processed afterwards
    // and the list of sizes must come out the same.
    QTest::mouseClick(small, Qt::LeftButton, Qt::NoModifier, small->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], std::make_pair(0, 0));
    EXPECT_EQ(view->sizesSelected(), 0);
    EXPECT_EQ(view->sizesItems(), (QStringList{"16x16", "256x256"}));
}

TEST_F(ThumbViewFixture, OneSizeMakesANarrowChooserAndNoSizesHideIt)
{
    fillList(2);
    // A single size gives a narrower box, at least the larger of 125 and the title's width plus
    // 25, but under the 325 of three sizes.
    sizes = {QStringLiteral("4=256x256")};
    cache->chosenSizeIndex = 4;
    auto view = makeView();
    EXPECT_EQ(view->sizesItems(), QStringList{"256x256"});
    EXPECT_GE(
        view->sizesRadioGroup()->width(),
        std::max(125, view->sizesRadioGroup()->fontMetrics().horizontalAdvance(view->sizesRadioGroup()->title()) + 25));
    EXPECT_LT(view->sizesRadioGroup()->width(), 325);
    EXPECT_EQ(view->sizesSelected(), 0);

    // With the size list emptied, the next item's drawing hides the chooser, detaches its click
    // handler and falls back to the automatic index, -1, without logging.
    sizes.clear();
    view->nextActExecute();
    EXPECT_TRUE(view->sizesRadioGroup()->isHidden());
    EXPECT_FALSE(view->sizesClickAttached());
    EXPECT_EQ(view->getMustIndex(), -1);
    EXPECT_TRUE(log.entries().empty()) << "no size list is no failure";
}

TEST_F(ThumbViewFixture, AnUnreadableChoiceIsLoggedAndMeansAutomatic)
{
    fillList(1);
    // An entry the window cannot read leaves no size marked, returns -1 and writes exactly one log
    // entry.
    sizes = {QStringLiteral("SR=SR")};
    auto view = makeView();
    EXPECT_EQ(view->sizesSelected(), -1);
    EXPECT_EQ(view->getMustIndex(), -1);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, QStringLiteral("#!!!# line: 512 file: thumbView f: getMustIndex"));
}

TEST_F(ThumbViewFixture, AnEmptyPictureIsNotExtractedButReported)
{
    fillList(2);
    // Item 1 draws nothing, so extraction is skipped and the host is told the item instead.
    blank = {1};
    auto view = makeView(1);
    view->extractThumbActExecute();
    EXPECT_TRUE(extractions.empty());
    EXPECT_EQ(noImageReports, std::vector<int>{1}) << "the window tells which item has no picture";
}

TEST_F(ThumbViewFixture, AnIndexPastTheListShowsNothing)
{
    fillList(2);
    // A start of 7 with two items draws nothing and fills no details; the next step wraps to 0.
    auto view = makeView(7);
    EXPECT_TRUE(draws.empty());
    EXPECT_FALSE(view->thumbImage()->hasPicture());
    EXPECT_EQ(view->ThumbDetailsTreeView()->topLevelItemCount(), 0);
    view->nextActExecute();
    EXPECT_EQ(view->currentIndex(), 0) << "past the end wraps to the first";
}

TEST_F(ThumbViewFixture, TheProgramMapReadsTheWindowsTexts)
{
    auto view = makeView();
    const ThumbViewMapTexts texts = view->mapTexts();
    // The map takes fifteen actions, the first being the close command.
    EXPECT_EQ(texts.actions.size(), 15);
    EXPECT_EQ(texts.actions.front()->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(texts.sizesCaption, QStringLiteral("Maximum Sizes Available"));
    EXPECT_EQ(texts.imageHint, QStringLiteral("Ctrl+Wheel: Zoom +/-, Hold Left Click: Move after Zoom +"));
    EXPECT_EQ(texts.treeCaption, QStringLiteral("Thumbnail Details"));
    // The brand image's click is handed to the host's online callback.
    view->brandImageClick();
    EXPECT_EQ(onlineCalls, 1);
}

TEST_F(ThumbViewFixture, EscapeClosesTheWindow)
{
    fillList(1);
    auto view = makeView();
    view->show();
    QApplication::processEvents();
    // The key is reported as handled and the shown window is hidden.
    EXPECT_TRUE(view->FormKeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(view->isVisible());
}

} // namespace
