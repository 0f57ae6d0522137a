/*
 * Checks the zoom helpers against a 767 x 482 panel. ZoomLimits::forPanel turns the client size
 * into steps and bounds. zoomBounds moves a picture rectangle by a signed step count and says
 * whether it zoomed or hit a limit. dragPosition moves one axis of a picture inside its box. Each
 * zoomBounds call takes limits made for the same panel, so a loop can feed every result into the
 * next call.
 */
#include "ui/thumbview/thumbView_zoom.h"

#include <gtest/gtest.h>

namespace {

// The picture panel of the example: 767 x 482 pixels of client area.
const QSize kPanel(767, 482);

TEST(ThumbViewZoom, LimitsComeFromThePanelsClientSize)
{
    // The expected values track the panel: 4 and 7 are 482 and 767 divided by 100 without
    // remainder, the maxima are four times each side, the minimum offsets minus twice each side,
    // and the minimum sizes three steps.
    const ZoomLimits limits = ZoomLimits::forPanel(kPanel);
    EXPECT_EQ(limits.stepY, 4);
    EXPECT_EQ(limits.stepX, 7);
    EXPECT_EQ(limits.minTop, -964);
    EXPECT_EQ(limits.minLeft, -1534);
    EXPECT_EQ(limits.maxHeight, 1928);
    EXPECT_EQ(limits.maxWidth, 3068);
    EXPECT_EQ(limits.minHeight, 12);
    EXPECT_EQ(limits.minWidth, 21);
}

TEST(ThumbViewZoom, OneZoomInGrowsThePictureAboutItsCentre)
{
    const ZoomLimits limits = ZoomLimits::forPanel(kPanel);
    const QRect fitted(1, 1, 767, 482);
    // Minus ten steps moves the top up 10 x 4 = 40 and the left 10 x 7 = 70, and grows the size by
    // twice that: 1 - 40 = -39 and 767 + 140 = 907.
    const ZoomResult result = zoomBounds(fitted, -10, limits, kPanel);
    ASSERT_EQ(result.outcome, ZoomOutcome::zoomed);
    EXPECT_EQ(result.bounds, QRect(-69, -39, 907, 562));
    EXPECT_EQ(result.bounds.top(), fitted.top() - 40);
    EXPECT_EQ(result.bounds.left(), fitted.left() - 70);
    EXPECT_EQ(result.bounds.height(), fitted.height() + 80);
    EXPECT_EQ(result.bounds.width(), fitted.width() + 140);
}

TEST(ThumbViewZoom, ZoomingInStopsAtTheFirstLimitReached)
{
    const ZoomLimits limits = ZoomLimits::forPanel(kPanel);
    QRect bounds(1, 1, 767, 482);
    int zoomed = 0;
    // After 16 steps the height is 482 + 1280 = 1762, the top -639 and the left -1119, all inside
    // their limits, so the width stops the loop.
    for (;;) {
        const ZoomResult result = zoomBounds(bounds, -10, limits, kPanel);
        if (result.outcome != ZoomOutcome::zoomed) {
            EXPECT_EQ(result.outcome, ZoomOutcome::tooLarge);
            EXPECT_EQ(result.bounds, bounds) << "nothing moves";
            break;
        }
        bounds = result.bounds;
        ASSERT_LT(++zoomed, 100);
    }
    // 767 + 16 x 140 = 3007 fits the 3068 pixels; one more step would not.
    EXPECT_EQ(zoomed, 16);
    EXPECT_EQ(bounds.width(), 3007);
}

TEST(ThumbViewZoom, EachLimitAloneStopsAZoom)
{
    const ZoomLimits limits = ZoomLimits::forPanel(kPanel);
    struct Case {
        const char* limit;
        QRect bounds;
        int steps;
        ZoomOutcome outcome;
    };
    // Each case is one step from a limit. 1920 + 8 lands on 1928 and still zooms, while 1921 + 8
    // passes it. Zooming out, 19 - 8 = 11 falls below 12, but 20 - 8 = 12 does not.
    const Case cases[] = {
        {"height above 1928", QRect(0, 0, 100, 1921), -1, ZoomOutcome::tooLarge},
        {"height 1928 exactly", QRect(0, 0, 100, 1920), -1, ZoomOutcome::zoomed},
        {"width above 3068", QRect(0, 0, 3060, 100), -1, ZoomOutcome::tooLarge},
        {"top below -964", QRect(0, -962, 100, 100), -1, ZoomOutcome::tooLarge},
        {"left below -1534", QRect(-1530, 0, 100, 100), -1, ZoomOutcome::tooLarge},
        {"height below 12", QRect(0, 0, 100, 19), 1, ZoomOutcome::tooSmall},
        {"width below 21", QRect(0, 0, 34, 100), 1, ZoomOutcome::tooSmall},
        {"height 12 exactly", QRect(0, 0, 100, 20), 1, ZoomOutcome::zoomed},
        {"width 21 exactly", QRect(0, 0, 35, 100), 1, ZoomOutcome::zoomed},
        {"top -964 exactly", QRect(0, -960, 100, 100), -1, ZoomOutcome::zoomed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(zoomBounds(c.bounds, c.steps, limits, kPanel).outcome, c.outcome);
    }
}

TEST(ThumbViewZoom, ZoomingOutCentresThePictureAndStopsAtThreeSteps)
{
    const ZoomLimits limits = ZoomLimits::forPanel(kPanel);
    QRect bounds(1, 1, 767, 482);
    int zoomed = 0;
    for (;;) {
        const ZoomResult result = zoomBounds(bounds, 10, limits, kPanel);
        if (result.outcome != ZoomOutcome::zoomed) {
            EXPECT_EQ(result.outcome, ZoomOutcome::tooSmall);
            break;
        }
        bounds = result.bounds;
        EXPECT_EQ(bounds.top(), (482 - bounds.height()) / 2);
        EXPECT_EQ(bounds.left(), (767 - bounds.width()) / 2);
        ASSERT_LT(++zoomed, 100);
    }
    // Each step takes 140 off the width and 80 off the height, so five steps leave 67 x 82.
    EXPECT_EQ(zoomed, 5);
    EXPECT_EQ(bounds.size(), QSize(67, 82));
}

TEST(ThumbViewZoom, DragMovesOnlyAPictureLargerThanTheBox)
{
    struct Case {
        const char* what;
        int position, extent, delta, box, overhang, expected;
    };
    // A drag keeps the old position when it would bring the far edge inside the box (-390 - 20 +
    // 800 = 390 < 400) or the near edge past zero. With an overhang of 100, the 500 extent counts
    // as no larger than the 400 box.
    const Case cases[] = {
        {"smaller than the box", 10, 100, -5, 400, 0, 10},
        {"as large as the box", 0, 400, -5, 400, 0, 0},
        {"larger, moved up within reach", 0, 800, -50, 400, 0, -50},
        {"larger, far edge would enter the box", -390, 800, -20, 400, 0, -390},
        {"larger, far edge meets the box's edge", -380, 800, -20, 400, 0, -400},
        {"larger, would uncover the near edge", -10, 800, 20, 400, 0, -10},
        {"larger, moved back towards the near edge", -100, 800, 60, 400, 0, -40},
        {"the fitted overhang counts as not covering", -10, 500, -5, 400, 100, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dragPosition(c.position, c.extent, c.delta, c.box, c.overhang), c.expected);
    }
}

} // namespace
