#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

// True when two colours differ by no more than `tolerance` in each channel (JPEG is lossy).
inline bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture shows xpfixtures::quadrantPicture upright with its colours in place: red top left,
// green top right, blue bottom left, white bottom right (sampled inside each quadrant).
inline void expectQuadrants(const QImage& image, int tolerance = 24)
{
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    const int h = image.height();
    EXPECT_TRUE(near(image.pixel(w / 4, h / 4), qRgb(220, 20, 20), tolerance)) << std::hex << image.pixel(w / 4, h / 4);
    EXPECT_TRUE(near(image.pixel(3 * w / 4, h / 4), qRgb(20, 220, 20), tolerance))
        << std::hex << image.pixel(3 * w / 4, h / 4);
    EXPECT_TRUE(near(image.pixel(w / 4, 3 * h / 4), qRgb(20, 20, 220), tolerance))
        << std::hex << image.pixel(w / 4, 3 * h / 4);
    EXPECT_TRUE(near(image.pixel(3 * w / 4, 3 * h / 4), qRgb(235, 235, 235), tolerance))
        << std::hex << image.pixel(3 * w / 4, 3 * h / 4);
}
