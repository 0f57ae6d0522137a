#pragma once

#include <QRect>
#include <QSize>

// The zoom limits of the single-thumbnail window, taken from the client size of the picture panel at the
// first activation and again whenever the splitter beside the details gives the panel another width (the
// window itself cannot be resized).
struct ZoomLimits {
    int stepY = 0; // one zoom step: a hundredth of the client height
    int stepX = 0; // and of the client width
    int minTop = 0; // the picture's top edge may go up to two client heights above the box
    int minLeft = 0;
    int maxHeight = 0; // four client sizes at most
    int maxWidth = 0;
    int minHeight = 0; // three steps at least
    int minWidth = 0;

    static ZoomLimits forPanel(QSize client);
};

enum class ZoomOutcome {
    zoomed,
    tooLarge, // a limit of size or position would be passed: the zoom-in command rests
    tooSmall, // the picture would fall below three steps: the zoom-out command rests
};

struct ZoomResult {
    ZoomOutcome outcome;
    QRect bounds; // the new bounds when zoomed, else the old ones
};

// Zooms the picture's bounds by n steps about their centre: n < 0 makes them larger, n > 0 smaller.
// A shrunk picture is centred in the box.
ZoomResult zoomBounds(const QRect& bounds, int n, const ZoomLimits& limits, QSize box);

// One axis of a drag. The picture moves only while it is larger than the box, and only as far as it
// still covers the box's near edge and its far edge stays outside the box: otherwise `position`.
// `overhang` is how far the fitted picture already exceeded the box at the first activation.
int dragPosition(int position, int extent, int delta, int boxExtent, int overhang);
