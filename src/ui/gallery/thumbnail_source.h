#pragma once

#include "ui/gallery/thumbnail_details.h"

#include <QImage>
#include <QSize>
#include <QString>

// The thumbnails a gallery shows, whatever holds them: the open cache's list today, a report's stored
// thumbnails next. Items are numbered 0 .. count()-1 in the order the gallery pages through them.
// The state a cell changes (tick, turn, fit) lives with the item, so it survives paging.
class ThumbnailSource {
public:
    virtual ~ThumbnailSource() = default;

    virtual int count() const = 0;
    // The text under the cell and its tooltip.
    virtual QString caption(int item) const = 0;
    virtual QString hint(int item) const = 0;

    virtual bool isChecked(int item) const = 0;
    virtual void setChecked(int item, bool checked) = 0;

    // Draws item `item` into `target` at size index `sizeIndex` (-1: the sizes in display order until
    // one serves); leaves `target` null when nothing could be drawn. May throw; the gallery logs it.
    virtual void draw(int item, QImage& target, int sizeIndex) = 0;

    // The item's turn (-2..2 quarter turns) and whether it is stretched to fit its cell.
    virtual int angle(int item) const = 0;
    virtual void setAngle(int item, int angle) = 0;
    virtual bool stretched(int item) const = 0;
    virtual void setStretched(int item, bool stretched) = 0;

    // The path of the picture item i was made from, empty when none is known.
    virtual QString originalPath(int item) const = 0;
    // The details of item i as last drawn, shown at `shownPicture`; no name and no groups for an item
    // the source does not hold.
    virtual ThumbnailDetails details(int item, QSize shownPicture) const = 0;
};
