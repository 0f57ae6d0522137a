#include "core/thumbnail_display.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

TEST(RotateThumbImage, QuarterTurns)
{
    struct Case {
        int quarterTurns;
        QSize size;
        QPoint marked; // where the marked top-left pixel of the 160 x 120 picture ends up
    };
    const Case cases[] = {
        {1, {120, 160}, {0, 159}},   // counter-clockwise: the top-left corner goes to the bottom-left
        {-1, {120, 160}, {119, 0}},  // clockwise: to the top-right
        {2, {160, 120}, {159, 119}},
        {-2, {160, 120}, {159, 119}},
        {0, {160, 120}, {0, 0}},
        {3, {160, 120}, {0, 0}},     // outside -2..2: unchanged
        {-7, {160, 120}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarterTurns);
        QImage image = fixtures::solidImage(160, 120, Qt::white);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        rotateThumbImage(image, c.quarterTurns);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixel(c.marked), qRgb(255, 0, 0));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 1) << "the turn moves pixels and adds none";
    }
}

TEST(RotateThumbImage, EmptyPictureStaysEmpty)
{
    QImage image;
    rotateThumbImage(image, 1);
    EXPECT_TRUE(image.isNull());
}
