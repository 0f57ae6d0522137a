#pragma once

#include <QImage>
#include <QRect>

namespace fixtures {

// How many pixels along the top row of `area` in the grab `drawn` are clearly darker than white: a
// transparent margin drawn over a checkerboard shows grey squares there, on a white cell none.
inline int greyAlongTop(const QImage& drawn, const QRect& area)
{
    int grey = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        grey += qRed(drawn.pixel(x, area.top())) < 200;
    return grey;
}

} // namespace fixtures
