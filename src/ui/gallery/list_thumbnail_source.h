#pragma once

#include "ui/gallery/thumbnail_source.h"

#include <functional>

class ThumbList;

// Draws list item `itemIndex` into `target` at size index `sizeIndex` (-1: the sizes in display
// order until one serves); leaves `target` null when nothing could be drawn. The open cache's
// display provides it.
using ThumbnailDrawer = std::function<void(int itemIndex, QImage& target, int sizeIndex)>;

// The open cache's thumbnail list as a gallery's source: the records keep tick, turn and fit.
class ListThumbnailSource final : public ThumbnailSource {
public:
    ListThumbnailSource(ThumbList& list, ThumbnailDrawer drawer) : list_(list), drawer_(std::move(drawer)) {}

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

    ThumbList& list() { return list_; }

private:
    ThumbList& list_;
    ThumbnailDrawer drawer_;
};
