#pragma once

#include "base/generation.h"
#include "ui/gallery/thumbnail_source.h"

#include <functional>

class StringTable;
class ThumbList;
struct TthumbInfo;

// Draws list item `itemIndex` into `target` at size index `sizeIndex` (-1: the sizes in display
// order until one serves); leaves `target` null when nothing could be drawn. The open cache's
// display provides it.
using ThumbnailDrawer = std::function<void(int itemIndex, QImage& target, int sizeIndex)>;

// What the open cache kept of its last drawing: the file's kind and what the drawing collected (null
// when nothing was drawn).
struct LastDrawing {
    FileGeneration generation = FileGeneration::none;
    const TthumbInfo* info = nullptr;
    QString entryIdentifier; // the cache entry's identifier as text, when one was read
};
using LastDrawingReader = std::function<LastDrawing()>;

// The open cache's thumbnail list as a gallery's source: the records keep tick, turn and fit. Its
// details need the string table and the reader of the last drawing; without them an item's details
// are its name alone.
class ListThumbnailSource final : public ThumbnailSource {
public:
    ListThumbnailSource(ThumbList& list, ThumbnailDrawer drawer, const StringTable* strings = nullptr,
                        LastDrawingReader lastDrawing = {})
        : list_(list), drawer_(std::move(drawer)), strings_(strings), lastDrawing_(std::move(lastDrawing))
    {}

    int count() const override;
    QString caption(int item) const override;
    QString hint(int item) const override;
    bool isChecked(int item) const override;
    void setChecked(int item, bool checked) override;
    void draw(int item, QImage& target, int sizeIndex) override;
    int angle(int item) const override;
    void setAngle(int item, int angle) override;
    bool stretched(int item) const override;
    void setStretched(int item, bool stretched) override;
    QString originalPath(int item) const override;
    ThumbnailDetails details(int item, QSize shownPicture) const override;

    ThumbList& list() { return list_; }

private:
    ThumbList& list_;
    ThumbnailDrawer drawer_;
    const StringTable* strings_;
    LastDrawingReader lastDrawing_;
};
