/*
 * Adapts the cache's ThumbList to the gallery's ThumbnailSource interface. Reads and writes go
 * through list_.record(), with defaults when an item has no record. Drawing is handed to the
 * stored drawer. Details are built from the record and whatever the last-drawing reader returns
 * when it is called.
 */
#include "ui/gallery/list_thumbnail_source.h"

#include "base/string_table.h"
#include "base/text_ids.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/list_item_details.h"

int ListThumbnailSource::count() const
{
    return list_.count();
}

QString ListThumbnailSource::caption(int item) const
{
    // An index out of range gives an empty caption instead of reaching list_.item.
    return item >= 0 && item < list_.count() ? list_.item(item).subItem(0) : QString();
}

QString ListThumbnailSource::hint(int item) const
{
    return item >= 0 && item < list_.count() ? cellHintText(list_.item(item)) : QString();
}

bool ListThumbnailSource::isChecked(int item) const
{
    return isItemChecked(list_, item);
}

void ListThumbnailSource::setChecked(int item, bool checked)
{
    setItemChecked(list_, item, checked);
}

void ListThumbnailSource::draw(int item, QImage& target, int sizeIndex)
{
    // With no drawer, target is left exactly as the caller passed it.
    if (drawer_)
        drawer_(item, target, sizeIndex);
}

int ListThumbnailSource::angle(int item) const
{
    const TaList* record = list_.record(item);
    return record ? record->angle : 0;
}

void ListThumbnailSource::setAngle(int item, int angle)
{
    if (TaList* record = list_.record(item))
        record->angle = angle;
}

bool ListThumbnailSource::stretched(int item) const
{
    const TaList* record = list_.record(item);
    // viewType 0 means stretched and any other value means fitted as is. An item without a record
    // counts as stretched, the same as CellPicture's default.
    return !record || record->viewType == 0;
}

void ListThumbnailSource::setStretched(int item, bool stretched)
{
    if (TaList* record = list_.record(item))
        record->viewType = stretched ? 0 : 1;
}

QString ListThumbnailSource::originalPath(int item) const
{
    const TaList* record = list_.record(item);
    return record ? record->path() : QString();
}

ThumbnailDetails ListThumbnailSource::details(int item, QSize shownPicture) const
{
    const TaList* record = list_.record(item);
    if (!record)
        return {};
    // Without a string table, the name text falls back to an empty string for a missing image.
    ThumbnailDetails details{record->nameText(strings_ ? strings_->S(Text::NoImage) : QString()), {}};
    // The reader is called anew on each request, so the groups describe whatever the cache drew
    // last. listItemDetailGroups returns no groups when that drawing's info is null.
    if (strings_ && lastDrawing_) {
        const LastDrawing drawing = lastDrawing_();
        details.groups = listItemDetailGroups(
            *strings_, {drawing.generation, record, drawing.info, shownPicture, drawing.entryIdentifier});
    }
    return details;
}
