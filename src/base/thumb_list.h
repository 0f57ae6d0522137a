#pragma once

#include "base/records.h"

#include <QSharedData>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

// The stored texts of an item's columns after its caption. The items of one listing mostly show the
// same texts (a carving run's label and extension, an index's sizes of one combination), so this is a
// handle to one shared list: a copy costs a count, not an allocation, and a changed copy gets a list of
// its own. It reads as the QStringList it holds.
class SubItemTexts {
public:
    SubItemTexts() = default;
    SubItemTexts(const QStringList& texts); // NOLINT(google-explicit-constructor): a list of texts is one
    SubItemTexts(std::initializer_list<QString> texts) : SubItemTexts(QStringList(texts)) {}

    qsizetype size() const { return d_ ? d_->texts.size() : 0; }
    bool isEmpty() const { return size() == 0; }
    const QString& at(qsizetype i) const { return d_->texts.at(i); }
    const QString& last() const { return d_->texts.last(); }
    QString value(qsizetype i) const { return d_ ? d_->texts.value(i) : QString(); }
    QString join(QChar separator) const { return d_ ? d_->texts.join(separator) : QString(); }
    QStringList toList() const { return d_ ? d_->texts : QStringList(); }

    void append(const QString& text);
    void clear() { d_.reset(); }

    friend bool operator==(const SubItemTexts& a, const SubItemTexts& b) { return a.toList() == b.toList(); }
    // Whether two handles share one list (and so one copy of every text).
    bool sharesWith(const SubItemTexts& other) const { return d_ == other.d_; }

private:
    struct Shared : QSharedData {
        QStringList texts;
    };
    QExplicitlySharedDataPointer<Shared> d_;
};

// Lets test failures print the texts.
void PrintTo(const SubItemTexts& texts, std::ostream* out);

// One item of the thumbnail list: the record it owns and its sub-item texts. Its caption and check
// state are the record's.
struct ThumbListItem {
    std::unique_ptr<TaList> record;
    // What the listing stored. A Vista index entry's date is not among them: read columns through
    // subItem() or subItemTexts(), which make it from the record.
    SubItemTexts storedTexts;

    QString caption() const { return record ? record->caption() : QString(); }
    // The text of sub-item `column` (0 is the first column after the caption) as the list shows it.
    QString subItem(int column) const;
    QStringList subItemTexts() const;
};

// The most items one listing adds: a file crafted to hold millions of entries or records would
// otherwise fill memory until an allocation failed. A reader stops at it, keeps what it listed, and
// logs that it stopped and why.
inline constexpr int kMaxListedItems = 1000000;

// The thumbnail list the engine fills and the windows read (the main window's thumbCacheListView,
// without the widget). Clearing it frees the records.
class ThumbList {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    ThumbListItem& item(int index) { return items_.at(static_cast<size_t>(index)); }
    const ThumbListItem& item(int index) const { return items_.at(static_cast<size_t>(index)); }
    // The record of an item; null for an index outside the list.
    TaList* record(int index);
    const TaList* record(int index) const;

    // Appends an item that owns `record`.
    ThumbListItem& add(std::unique_ptr<TaList> record, SubItemTexts subItems = {});
    // Room for this many items in all (at most the ceiling), so that a listing that knows its size grows
    // the list once.
    void reserve(int items);

    // Whether the list holds the ceiling's number of items; a reader adds no more then.
    bool full() const { return count() >= ceiling_; }
    // What a reader that found the list full logs: how many `listed` it holds, and that the `unread`
    // from offset `at` on were not listed.
    QString fullText(const QString& listed, const QString& unread, qint64 at) const;
    int ceiling() const { return ceiling_; }
    void setCeiling(int items) { ceiling_ = std::max(0, items); }
    void clear();
    void removeAt(int index);

    // The update bracket: observers repaint once when the outermost bracket closes.
    void beginUpdate() { ++updateDepth_; }
    void endUpdate();
    bool updating() const { return updateDepth_ > 0; }

    // A stable sort; `less` must be a strict weak order.
    void sort(const std::function<bool(const ThumbListItem&, const ThumbListItem&)>& less);
    // Puts the items in a new order: the item at `order[i]` becomes item i. `order` must name every
    // index once; otherwise nothing moves and false is returned.
    bool arrange(std::span<const int> order);

    QString hint; // the list's hint text
    std::function<void()> onChanged; // called when an update bracket closes or the list is cleared

private:
    std::vector<ThumbListItem> items_;
    int updateDepth_ = 0;
    int ceiling_ = kMaxListedItems;
};

// An update bracket that closes on every path.
class ThumbListUpdate {
public:
    explicit ThumbListUpdate(ThumbList& list) : list_(list) { list_.beginUpdate(); }
    ~ThumbListUpdate() { list_.endUpdate(); }
    ThumbListUpdate(const ThumbListUpdate&) = delete;
    ThumbListUpdate& operator=(const ThumbListUpdate&) = delete;

private:
    ThumbList& list_;
};
