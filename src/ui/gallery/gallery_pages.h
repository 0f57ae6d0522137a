#pragma once

#include "base/text_format.h"

#include <QString>

#include <span>

class StringTable;
class ThumbList;
struct ThumbListItem;

// The pages of a gallery: `itemCount` thumbnails shown `cellsPerPage` at a time, pages numbered
// from 1. Page p holds the list indexes (p - 1) * cellsPerPage up to, not including, the smaller
// of p * cellsPerPage and itemCount; cell i of page p shows index (p - 1) * cellsPerPage + i.
class GalleryPaging {
public:
    GalleryPaging() = default;
    GalleryPaging(int itemCount, int cellsPerPage);

    int itemCount() const { return itemCount_; }
    int cellsPerPage() const { return cellsPerPage_; }
    // 0 for an empty list.
    int pageCount() const;
    // The list index cell `cell` of page `page` stands for; at or above itemCount() past the list's end.
    int itemOfCell(int page, int cell) const;
    // How many cells of the page hold a thumbnail.
    int cellsShown(int page) const;
    // One page back or on, wrapping from the first page to the last and from the last to the first.
    int previousPage(int page) const;
    int nextPage(int page) const;

private:
    int itemCount_ = 0;
    int cellsPerPage_ = 1;
};

// A thumbnail's stored rotation after `quarterTurns` more (+1 counter-clockwise, -1 clockwise):
// kept within -2 .. 2, so successive left turns cycle 1, 2, -1, 0 and right turns -1, -2, 1, 0.
int nextRotation(int angle, int quarterTurns);

// The three ways a selection action changes check marks (the actions' tags 1, 2 and 3).
enum class SelectionMark { Check = 1, Uncheck = 2, Invert = 3 };

bool markedState(SelectionMark mark, bool checked);

// The check mark of a thumbnail lives in its record; an item without one is never checked.
bool isItemChecked(const ThumbList& list, int index);
// Sets the record's flag (and the item's copy of it); an item without a record is left alone.
// Returns whether the item had a record to change.
bool setItemChecked(ThumbList& list, int index, bool checked);
// Every item of the list that has a record.
void markAllItems(ThumbList& list, SelectionMark mark);
// The items at `indexes` (the thumbnails of the page shown); indexes outside the list are skipped.
void markItems(ThumbList& list, std::span<const int> indexes, SelectionMark mark);

// "Page: 2/12. Thumbnails: 574" in the current language.
QString pageLabelText(const StringTable& strings, int page, int pageCount, int itemCount);

// The hint of a cell's header: caption ". " name " " modified, without outer blanks.
QString cellHintText(const ThumbListItem& item);
