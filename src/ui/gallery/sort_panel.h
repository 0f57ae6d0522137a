#pragma once

#include "base/records.h"
#include "sorting/sort_list.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class LogSink;
class QComboBox;
class QLabel;
class StringTable;
class ThumbList;

// The sort box of the gallery's tool bar: one entry per list column the open kind of cache can be
// sorted by. Choosing an entry sorts the list by that column, ascending when another column was the
// sort column and the other way round when the current column is chosen again; an arrow marks the
// current entry and its direction (image 0 down = ascending, 1 up = descending, -1 none).
//
// While work that walks the list runs (`busy` answers true), a choice is refused and the box goes
// back to the entry that was current: a sort would move items under that walk.
class SortPanel : public QWidget {
    Q_OBJECT
public:
    SortPanel(ThumbList& list, const StringTable& strings, LogSink& log, std::function<bool()> busy = {},
              QWidget* parent = nullptr);

    QComboBox* sortCombEx() const { return combo_; }
    QLabel* sortLabel() const { return label_; }

    // Rebuilds the entries for the open cache's type name (none for an empty name) without sorting:
    // the list keeps its reading order while the state reads column 0, ascending.
    void fillSortCombo(FileGeneration generation);
    void clearSortCombo();
    // Captions in the current language; an entry whose new caption is empty keeps the old one.
    void refreshSortCaptions();
    // The list was emptied for a new listing: no order is current any more.
    void listCleared() { state_ = SortState{}; }

    const SortState& sortState() const { return state_; }
    int entryCount() const { return static_cast<int>(entries_.size()); }
    const TsortList& entry(int row) const { return entries_.at(static_cast<size_t>(row)); }
    int entryImage(int row) const { return images_.at(static_cast<size_t>(row)); }

    // A choice of entry `row`, also of the entry already current.
    void sortCombExChange(int row);

signals:
    // The list was sorted (or the sort was tried): the gallery starts again at page 1.
    void sorted();

private:
    void thumbCacheListViewColumnClick(int column);
    void setEntryImage(int row, int image);

    ThumbList& list_;
    const StringTable& strings_;
    LogSink& log_;
    QLabel* label_;
    QComboBox* combo_;
    std::function<bool()> busy_;
    FileGeneration generation_ = FileGeneration::none;
    std::vector<TsortList> entries_;
    int currentRow_ = -1;
    std::vector<int> images_;
    SortState state_;
    QIcon arrows_[2];
};
