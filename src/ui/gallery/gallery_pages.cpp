/*
 * Page arithmetic for the gallery, plus helpers for check marks, rotation and cell texts. The
 * GalleryPaging constructor clamps its inputs, so every later division has a divisor of at least
 * 1, and index sums are done in 64 bits before they are narrowed. The marking helpers all go
 * through isItemChecked and setItemChecked, so items without a record are skipped everywhere.
 */
#include "ui/gallery/gallery_pages.h"

#include "base/string_table.h"
#include "base/thumb_list.h"

#include <algorithm>
#include <limits>

namespace {

// Saturates instead of wrapping, so a huge page number yields the largest int rather than a
// negative index.
int clampToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

GalleryPaging::GalleryPaging(int itemCount, int cellsPerPage)
    : itemCount_(std::max(0, itemCount)), cellsPerPage_(std::max(1, cellsPerPage))
{}

int GalleryPaging::pageCount() const
{
    // Ceiling division: 25 items at 10 per page give 2 + 1 = 3 pages, and 0 items give 0 pages.
    return itemCount_ / cellsPerPage_ + (itemCount_ % cellsPerPage_ != 0 ? 1 : 0);
}

int GalleryPaging::itemOfCell(int page, int cell) const
{
    return clampToInt((static_cast<qint64>(page) - 1) * cellsPerPage_ + cell);
}

int GalleryPaging::cellsShown(int page) const
{
    if (page < 1 || page > pageCount())
        return 0;
    const qint64 first = (static_cast<qint64>(page) - 1) * cellsPerPage_;
    // The last page holds the remainder: with 25 items at 10 per page, page 3 starts at 20 and
    // shows min(10, 5) = 5.
    return static_cast<int>(std::min<qint64>(cellsPerPage_, itemCount_ - first));
}

int GalleryPaging::previousPage(int page) const
{
    const int last = std::max(1, pageCount());
    // A page out of range also lands on the last page. With no pages, last is 1, so both this and
    // nextPage return 1.
    return page <= 1 || page > last ? last : page - 1;
}

int GalleryPaging::nextPage(int page) const
{
    const int last = std::max(1, pageCount());
    return page >= last || page < 1 ? 1 : page + 1;
}

int nextRotation(int angle, int quarterTurns)
{
    int turned = angle + quarterTurns;
    // With angles in -2..2 and single steps, only sums of 3 or -3 need folding: 2 + 1 becomes -1
    // and -2 - 1 becomes 1, while 2 and -2 stay as they are.
    if (turned >= 3)
        turned = -1;
    else if (turned <= -3)
        turned = 1;
    return turned;
}

bool markedState(SelectionMark mark, bool checked)
{
    switch (mark) {
    case SelectionMark::Check:
        return true;
    case SelectionMark::Uncheck:
        return false;
    case SelectionMark::Invert:
        return !checked;
    }
    // Reached only for a value outside the three enumerators, and then the mark stays as it was.
    return checked;
}

bool isItemChecked(const ThumbList& list, int index)
{
    const TaList* record = list.record(index);
    return record && record->checked;
}

bool setItemChecked(ThumbList& list, int index, bool checked)
{
    TaList* record = list.record(index);
    if (!record)
        return false;
    record->checked = checked;
    return true;
}

void markAllItems(ThumbList& list, SelectionMark mark)
{
    for (int index = 0; index < list.count(); ++index)
        setItemChecked(list, index, markedState(mark, isItemChecked(list, index)));
}

void markItems(ThumbList& list, std::span<const int> indexes, SelectionMark mark)
{
    for (int index : indexes)
        setItemChecked(list, index, markedState(mark, isItemChecked(list, index)));
}

QString pageLabelText(const StringTable& strings, int page, int pageCount, int itemCount)
{
    return strings.S(Text::Page) + QStringLiteral(": ") + QString::number(page) + QLatin1Char('/')
        + QString::number(pageCount) + QStringLiteral(". ") + strings.S(Text::Thumbnails) + QStringLiteral(": ")
        + QString::number(itemCount);
}

QString cellHintText(const ThumbListItem& item)
{
    // Column 0 is also what ListThumbnailSource::caption shows as the cell's caption.
    const QString name = item.subItem(0);
    const QString modified = item.subItem(1);
    return trimBlanksAndControls(item.caption() + QStringLiteral(". ") + name + QLatin1Char(' ') + modified);
}
