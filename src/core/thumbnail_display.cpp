#include "core/thumbnail_display.h"

#include <QTransform>

void rotateThumbImage(QImage& image, int quarterTurns)
{
    if (image.isNull() || quarterTurns < -2 || quarterTurns > 2 || quarterTurns == 0)
        return;
    // QTransform turns clockwise for positive angles on a picture whose y axis points down.
    image = image.transformed(QTransform().rotate(-90.0 * quarterTurns));
}
