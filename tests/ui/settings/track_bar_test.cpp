/*
 * Tests TrackBar click handling at two levels. The static positionForClick maps a click offset
 * along the channel to the nearest tick. A shown bar, clicked through clickTrackBar, moves its
 * thumb and emits jumped, and also emits valueChanged unless silent jump is on.
 */
#include "ui/settings/track_bar.h"

#include "ui/track_bar_click.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(TrackBar, AClickTakesTheNearestTickAndHalfwayTheLowerOne)
{
    // A bar of 1..5 over 200 pixels: steps of 50, halves of 25.
    struct Case {
        double d;
        int position;
    };
    // A click exactly halfway between ticks, at 25 or 125, takes the lower tick, and 25.5 or 126
    // takes the upper one. Offsets outside 0..200, such as -5 or 900, clamp to 1 or 5.
    const Case cases[] = {{-5, 1},  {0, 1},   {25, 1},  {25.5, 2},  {75, 2},  {75.5, 3},
                          {125, 3}, {126, 4}, {175, 4}, {175.5, 5}, {200, 5}, {900, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(TrackBar::positionForClick(c.d, 200, 1, 5), c.position);
    }
    // A channel of 0 pixels gives no steps to divide by, so the minimum is returned.
    EXPECT_EQ(TrackBar::positionForClick(10, 0, 3, 30), 3) << "a bar without a channel stays at its minimum";
    EXPECT_EQ(TrackBar::positionForClick(10, 100, 4, 4), 4);
}

struct ClickedBar : ::testing::Test {
    explicit ClickedBar(TrackBar::Kind kind = TrackBar::Kind::Settings) : bar(kind)
    {
        bar.setRange(1, 5);
        bar.resize(300, 40);
        bar.show();
    }

    // The fraction is the share of the bar's width at which clickTrackBar clicks.
    void clickAt(double fraction) { clickTrackBar(bar, fraction); }

    TrackBar bar;
};

TEST_F(ClickedBar, TheThumbJumpsToTheClickedTick)
{
    QSignalSpy jumped(&bar, &TrackBar::jumped);
    QSignalSpy changed(&bar, &TrackBar::valueChanged);
    clickAt(0.74);
    EXPECT_EQ(bar.value(), 4);
    clickAt(1.0);
    EXPECT_EQ(bar.value(), 5);
    clickAt(0.0);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(jumped.count(), 3);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ClickedBar, ASilentJumpLeavesTheChangeToTheOwner)
{
    // With silent jump on, the value still moves, but only jumped announces it and carries the new
    // value.
    bar.setSilentJump(true);
    bar.setValue(3);
    QSignalSpy jumped(&bar, &TrackBar::jumped);
    QSignalSpy changed(&bar, &TrackBar::valueChanged);
    // At 0.24 of the bar the nearest tick is 2, one step down from the 3 set before.
    clickAt(0.24);
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(jumped.count(), 1);
    EXPECT_EQ(jumped.at(0).at(0).toInt(), 2);
}

struct PageBar : ClickedBar {
    PageBar() : ClickedBar(TrackBar::Kind::Page) {}
};

TEST_F(PageBar, ABarOfOnePageIgnoresClicks)
{
    // A bar whose range is one page has no other tick to jump to, so the click changes nothing and
    // emits nothing.
    bar.setRange(1, 1);
    QSignalSpy jumped(&bar, &TrackBar::jumped);
    clickAt(0.9);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(jumped.count(), 0);
}

} // namespace
