#pragma once

#include "thumbcache/entry_display_site.h"

#include <QImage>
#include <QString>

class TthumbCache;

// The two pictures every display draws through, owned by the main window: the preview image, which
// each reader draws into before it is copied to the target, and the work image, on which pictures are
// laid out.
struct DisplayImages {
    QImage preview;
    QImage work;
};

// Draws list item `itemIndex` of the open cache into `target`, whatever kind of file it came from.
// `targetName` is the target's component name: "thumbImage" (TthumbCache::thumbImageName, the
// single-thumbnail window) gets a fresh TthumbInfo for its panel; any other target frees the one the
// cache holds. `sizeIndex` is -1 for the automatic choice (the sizes of an index entry are tried
// largest first, and the first that draws wins) or a size index of the index kind's table.
//
// Index entries refresh their details texts on every draw, also when no size can be drawn. An item
// index outside the list, an explicit size outside the table or without an offset, and a call while a
// listing runs draw nothing. `target` ends up with the preview image: a null image when nothing was
// drawn. Returns whether something was drawn. Never throws.
bool showThumbnail(TthumbCache& cache, DisplayImages& images, QImage& target, const QString& targetName, int itemIndex,
                   int sizeIndex);

// What the display routines report to and fill for the open cache.
DisplaySite displaySite(TthumbCache& cache);

// Turns a shown picture by quarter turns: +1 a quarter turn counter-clockwise, -1 clockwise, +2 and -2
// a half turn, 0 unchanged. The callers keep an item's angle within -2..2; any other number leaves
// the picture as it is. A null picture stays null.
void rotateThumbImage(QImage& image, int quarterTurns);
