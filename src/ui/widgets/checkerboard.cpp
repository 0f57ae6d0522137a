/*
 * Paints the background for transparent pictures: the whole area in the light tone, then every
 * other square in the dark tone, clipped so edge squares are cut off.
 */
#include "ui/widgets/checkerboard.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace {

// Mid-tone squares: white and black pictures both stand out against them.
const QColor kLightSquare(153, 153, 153);
const QColor kDarkSquare(102, 102, 102);

} // namespace

bool mayBeTransparent(const QImage& picture)
{
    return !picture.isNull() && picture.hasAlphaChannel();
}

void paintCheckerboard(QPainter& painter, const QRect& area)
{
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, kLightSquare);
    // Row y starts its dark squares at column y % 2, so rows alternate; in a 20-pixel-wide area
    // row 0 gets dark squares at 0 and 16, the second clipped to 4 pixels.
    for (int y = 0; y * kCheckerSquare < area.height(); ++y)
        for (int x = y % 2; x * kCheckerSquare < area.width(); x += 2)
            painter.fillRect(area.left() + x * kCheckerSquare, area.top() + y * kCheckerSquare, kCheckerSquare,
                             kCheckerSquare, kDarkSquare);
    painter.restore();
}
