#pragma once

#include "base/records.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/gallery/thumbnail_source.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace gallery_fixtures {

// A thumbnail as a cache file lists it: caption = running number, sub-item 0 its name, sub-item 1
// its modified text.
inline std::unique_ptr<TaList> thumbRecord(int number)
{
    auto record = std::make_unique<TaList>();
    record->setNumber(number);
    record->setName(QStringLiteral("thumb_%1.jpg").arg(number));
    return record;
}

// `count` thumbnails numbered from 1.
inline void fillList(ThumbList& list, int count)
{
    list.clear();
    for (int number = 1; number <= count; ++number) {
        auto record = thumbRecord(number);
        const QString name = record->name();
        list.add(std::move(record), {name, QStringLiteral("2020-01-%1").arg(number % 28 + 1)});
    }
}

// Paints a 40 x 30 picture whose left half carries the item index in its colour and whose right half
// is white, so that a test can tell which item a cell shows and which way it is turned.
class FakeDrawer {
public:
    static constexpr int width = 40;
    static constexpr int height = 30;

    ThumbnailDrawer drawer()
    {
        return [this](int itemIndex, QImage& target, int sizeIndex) {
            calls.push_back(itemIndex);
            sizeIndexes.push_back(sizeIndex);
            target = picture(itemIndex);
        };
    }

    static QImage picture(int itemIndex)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRgb mark = qRgb(itemIndex & 0xFF, (itemIndex >> 8) & 0xFF, 200);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                image.setPixel(x, y, mark);
        return image;
    }

    // The item index a picture was painted for, however it is turned; -1 for none.
    static int itemOf(const QImage& image)
    {
        if (image.isNull())
            return -1;
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            const QRgb mark = image.pixel(corner);
            if (qBlue(mark) == 200)
                return qRed(mark) | (qGreen(mark) << 8);
        }
        return -1;
    }

    std::vector<int> calls;
    std::vector<int> sizeIndexes;
};

// A source that is no thumbnail list at all, as a report's stored thumbnails are: item n is named
// "stored n", draws FakeDrawer's picture of n, knows the original of item 130 only, and tells as its
// details one group with its number and the size it was shown at, beside an untitled group.
class FakeSource final : public ThumbnailSource {
public:
    explicit FakeSource(int count) : items_(static_cast<size_t>(count)) {}

    int count() const override { return static_cast<int>(items_.size()); }
    QString caption(int item) const override { return QStringLiteral("stored %1").arg(item); }
    QString hint(int item) const override { return QStringLiteral("hint %1").arg(item); }
    bool isChecked(int item) const override { return at(item).checked; }
    void setChecked(int item, bool checked) override { at(item).checked = checked; }
    void draw(int item, QImage& target, int) override
    {
        drawn.push_back(item);
        target = FakeDrawer::picture(item);
    }
    int angle(int item) const override { return at(item).angle; }
    void setAngle(int item, int angle) override { at(item).angle = angle; }
    bool stretched(int item) const override { return at(item).stretched; }
    void setStretched(int item, bool stretched) override { at(item).stretched = stretched; }
    QString originalPath(int item) const override
    {
        return item == 130 ? QStringLiteral("/pictures/a.jpg") : QString();
    }
    ThumbnailDetails details(int item, QSize shown) const override
    {
        return {QStringLiteral("stored %1.jpg").arg(item),
                {{QStringLiteral("Stored"),
                  {{QStringLiteral("Id: "), QString::number(item)},
                   {QStringLiteral("Shown: "), QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())},
                   {QStringLiteral("Empty: "), QString()}}},
                 {QString(), {{QStringLiteral("Hidden: "), QStringLiteral("never shown")}}}}};
    }

    std::vector<int> drawn;

private:
    struct Item {
        bool checked = false;
        int angle = 0;
        bool stretched = true;
    };
    Item& at(int item) { return items_.at(static_cast<size_t>(item)); }
    const Item& at(int item) const { return items_.at(static_cast<size_t>(item)); }
    std::vector<Item> items_;
};

} // namespace gallery_fixtures
