/*
 * Zoom and drag arithmetic for the single-thumbnail picture, free of widgets. forPanel derives
 * step sizes and bounds from the panel's client size, zoomBounds applies n steps and rejects
 * results past those bounds, and dragPosition settles one axis of a drag.
 */
#include "ui/thumbview/thumbView_zoom.h"

// For an 800x600 client: stepX is 8 and stepY is 6, minTop is -1200, maxHeight is 2400, and the
// minimum size is 24x18.
ZoomLimits ZoomLimits::forPanel(QSize client)
{
    ZoomLimits limits;
    limits.stepY = client.height() / 100;
    limits.stepX = client.width() / 100;
    limits.minTop = -2 * client.height();
    limits.minLeft = -2 * client.width();
    limits.maxHeight = 4 * client.height();
    limits.maxWidth = 4 * client.width();
    limits.minHeight = 3 * limits.stepY;
    limits.minWidth = 3 * limits.stepX;
    return limits;
}

// For bounds (0,0,800,600) with steps 8 and 6, n = -1 gives top -6, left -8 and size 816x612.
ZoomResult zoomBounds(const QRect& bounds, int n, const ZoomLimits& limits, QSize box)
{
    const int dy = n * limits.stepY;
    const int dx = n * limits.stepX;
    const int top = bounds.top() + dy;
    const int left = bounds.left() + dx;
    const int height = bounds.height() - 2 * dy;
    const int width = bounds.width() - 2 * dx;
    if (top < limits.minTop || left < limits.minLeft || height > limits.maxHeight || width > limits.maxWidth)
        return {ZoomOutcome::tooLarge, bounds};
    if (height < limits.minHeight || width < limits.minWidth)
        return {ZoomOutcome::tooSmall, bounds};
    if (n > 0)
        return {ZoomOutcome::zoomed, QRect((box.width() - width) / 2, (box.height() - height) / 2, width, height)};
    return {ZoomOutcome::zoomed, QRect(left, top, width, height)};
}

int dragPosition(int position, int extent, int delta, int boxExtent, int overhang)
{
    const int moved = position + delta;
    const int covered = extent - overhang;
    if (moved < 0 && boxExtent < covered && boxExtent - moved <= covered)
        return moved;
    return position;
}
