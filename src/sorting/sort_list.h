#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>

#include <functional>
#include <vector>

class StringTable;
class ThumbList;
struct ThumbListItem;

// The list columns the sort offers: 0 the running number (the item's caption), 1 the name column
// (index files: the size rank), 2 the modified time.

// The caption of the sort entry for a list column under the open cache's generation; "" when that
// kind offers no entry for the column or nothing is listed (none). A list of no known generation
// (unknown) offers its running number only. The index kinds sort their name column by the size rank
// of their records.
QString getSortCaption(const StringTable& strings, FileGeneration generation, int column);

// The entries of the sort box for the generation, by column, each captioned in the current language;
// a column whose caption comes out empty gets no entry.
std::vector<TsortList> sortEntries(const StringTable& strings, FileGeneration generation);

// Text order that folds only "a" to "z" onto "A" to "Z" and otherwise compares UTF-16 code units;
// a text that is a leading part of the other comes first. Negative, 0 or positive.
int compareText(const QString& first, const QString& second);

// Three-way comparison of two items by a column, ascending. It is a total preorder for every input:
// a caption that is not a 32-bit number sorts after every number and level with other such captions,
// and a missing record or sub-item reads as the empty text.
int compareItems(const ThumbListItem& first, const ThumbListItem& second, FileGeneration generation, int column);

// The "goes before" relation for the list's sort: compareItems, reversed when descending.
// A strict weak order in both directions.
std::function<bool(const ThumbListItem&, const ThumbListItem&)> sortComparison(FileGeneration generation, int column,
                                                                               bool ascending);

// Sorts the list as list.sort(sortComparison(generation, column, ascending)) would, stable and in the same
// order, but reads every item's key once instead of in each comparison: on a list of a million items
// the comparisons would otherwise parse and look up the same texts some twenty million times.
void sortThumbList(ThumbList& list, FileGeneration generation, int column, bool ascending);

// The column and direction of the list's current order.
struct SortState {
    int column = -1; // none
    bool ascending = false;

    // The entry of `chosenColumn` was chosen: the current column turns round, another one starts ascending.
    void choose(int chosenColumn);
};
