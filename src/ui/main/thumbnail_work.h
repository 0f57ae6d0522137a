#pragma once

#include <QString>

class QImage;

// What the main window asks of the open cache for one listed thumbnail. The window's own works on the
// open cache (the display and the extraction); tests hand the window a fake through setThumbnailWork.
class ThumbnailWork {
public:
    virtual ~ThumbnailWork() = default;
    // Draws list item n into the picture at a size index (-1: the largest that serves).
    virtual void draw(int itemIndex, QImage& target, int sizeIndex) = 0;
    // Writes list item n into a folder at a size index (-1: the largest that serves); the written path,
    // empty when nothing was written.
    virtual QString extract(int itemIndex, const QString& folder, int sizeIndex) = 0;
};
