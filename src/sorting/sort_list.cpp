#include "sorting/sort_list.h"

#include "base/generation.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "sorting/sort_order.h"
#include "sorting/sort_threads.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

constexpr int kFirstColumns = 3;

int sign(qint64 value)
{
    return (value > 0) - (value < 0);
}

// The running number of an item: its caption as a 32-bit number, "" read as 0. The flag sorts
// captions that are no number after all numbers, in one class of their own.
struct NumberKey {
    bool notANumber = false;
    int value = 0;
};

NumberKey numberKey(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    bool ok = false;
    const int value = caption.toInt(&ok, 10);
    return ok ? NumberKey{false, value} : NumberKey{true, 0};
}

int compareNumbers(const QString& first, const QString& second)
{
    const NumberKey a = numberKey(first);
    const NumberKey b = numberKey(second);
    if (a.notANumber != b.notANumber)
        return a.notANumber ? 1 : -1;
    // Compared, not subtracted: the difference of two 32-bit numbers can overflow.
    return (a.value > b.value) - (a.value < b.value);
}

QString sizeRankOf(const ThumbListItem& item)
{
    return item.record ? item.record->sizeRankText() : QString();
}

QString fileTimeOf(const ThumbListItem& item)
{
    return item.record ? item.record->fileTimeText() : QString();
}

} // namespace

QString getSortCaption(const StringTable& strings, FileGeneration generation, int column)
{
    if (generation == FileGeneration::none)
        return {};
    switch (column) {
    case 0:
        return strings.S(Text::Number);
    case 1:
        switch (roleOf(generation)) {
        case FileRole::database:
            return strings.S(Text::OriginalName);
        case FileRole::index:
            return strings.S(Text::MaximumSizesAvailable);
        case FileRole::cacheFile:
            return strings.S(Text::ExternalFileReference);
        default:
            return {};
        }
    case 2:
        // The XP database and the Vista index keep a time stamp per item.
        if (roleOf(generation) == FileRole::database || indexLayoutOf(generation) == IndexVersion::Vista)
            return strings.S(Text::Modified);
        return {};
    default:
        return {};
    }
}

std::vector<TsortList> sortEntries(const StringTable& strings, FileGeneration generation)
{
    std::vector<TsortList> entries;
    for (int column = 0; column < kFirstColumns; ++column) {
        const QString caption = getSortCaption(strings, generation, column);
        if (!caption.isEmpty())
            entries.push_back(TsortList{caption, column});
    }
    return entries;
}

int compareText(const QString& first, const QString& second)
{
    const qsizetype common = std::min(first.size(), second.size());
    for (qsizetype at = 0; at < common; ++at) {
        const char16_t a = foldAsciiLetter(first.at(at).unicode());
        const char16_t b = foldAsciiLetter(second.at(at).unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    return sign(static_cast<qint64>(first.size()) - second.size());
}

int compareItems(const ThumbListItem& first, const ThumbListItem& second, FileGeneration generation, int column)
{
    switch (column) {
    case 0:
        return compareNumbers(first.caption(), second.caption());
    case 1:
        if (isIndex(generation))
            return compareText(sizeRankOf(first), sizeRankOf(second));
        return compareText(first.storedTexts.value(0), second.storedTexts.value(0));
    case 2:
        return compareText(fileTimeOf(first), fileTimeOf(second));
    default:
        if (column < 0)
            return 0;
        return compareText(first.storedTexts.value(column - 1), second.storedTexts.value(column - 1));
    }
}

std::function<bool(const ThumbListItem&, const ThumbListItem&)> sortComparison(FileGeneration generation, int column,
                                                                               bool ascending)
{
    return [generation, column, ascending](const ThumbListItem& first, const ThumbListItem& second) {
        const int order = compareItems(first, second, generation, column);
        return ascending ? order < 0 : order > 0;
    };
}

namespace {

const QString& noText()
{
    static const QString empty;
    return empty;
}

const QString& subItemText(const ThumbListItem& item, int index)
{
    return index >= 0 && index < item.storedTexts.size() ? item.storedTexts.at(index) : noText();
}

// What read(item, index) gives for every item, in list order. The items' records and texts lie all over
// memory; a loop that only loads keeps many of them on their way at once, what `where` names for an item
// a few places ahead is asked for early, and a long list is read in a few slices side by side.
template <typename Value, typename Read, typename Where>
SortScratch<Value> gather(const ThumbList& list, Read read, Where where)
{
    constexpr size_t kAhead = 16;
    const auto count = static_cast<size_t>(list.count());
    SortScratch<Value> values(count);
    const auto itemAt = [&list](size_t at) -> const ThumbListItem& { return list.item(static_cast<int>(at)); };
    sort_threads::forEachRange(count, sort_threads::threadCount(count), [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (i + kAhead < end)
                __builtin_prefetch(where(itemAt(i + kAhead)));
            values[i] = read(itemAt(i), i);
        }
    });
    return values;
}

// The numbers a sort reads sit at the record's end.
const void* recordNumbers(const ThumbListItem& item)
{
    const auto* record = reinterpret_cast<const char*>(item.record.get());
    return record ? record + sizeof(TaList) - 1 : nullptr;
}

qint64 runningNumberKey(const ThumbListItem& item)
{
    // A record's caption is its number; an item without one has the empty caption, which counts as 0.
    if (item.record)
        return item.record->number();
    const NumberKey key = numberKey(QString());
    return key.notANumber ? std::numeric_limits<qint64>::max() : key.value;
}

// The items in the order of a text of digits each, which `keyOf` gives for an item: the entries are made
// as the items are read, so no list of keys is kept between.
template <typename KeyOf>
SortOrder orderByDigitTexts(const ThumbList& list, KeyOf keyOf, bool ascending)
{
    return orderOfEntries(gather<SortEntry>(
        list,
        [&keyOf, ascending](const ThumbListItem& item, size_t index) {
            const DigitTextKey key = keyOf(item);
            return sortEntry(key.major, key.low, static_cast<int>(index), ascending);
        },
        recordNumbers));
}

} // namespace

void sortThumbList(ThumbList& list, FileGeneration generation, int column, bool ascending)
{
    if (column < 0 || list.count() < 2)
        return; // every item compares level: a stable sort moves nothing
    SortOrder order;
    if (column == 0) {
        order = orderByNumbers(
            gather<qint64>(
                list, [](const ThumbListItem& item, size_t) { return runningNumberKey(item); }, recordNumbers),
            ascending);
    } else if (column == 1 && isIndex(generation)) {
        // The size rank's text has two digits at least.
        order = orderByDigitTexts(
            list,
            [](const ThumbListItem& item) {
                const int rank = item.record ? item.record->sizeRank() : -1;
                return digitTextKey(rank >= 0, rank, 2);
            },
            ascending);
    } else if (column == 2) {
        // The time stamp's text is "%lli".
        order = orderByDigitTexts(
            list,
            [](const ThumbListItem& item) {
                const auto fileTime = item.record ? item.record->fileTime() : std::nullopt;
                return digitTextKey(fileTime.has_value(), static_cast<qint64>(fileTime.value_or(0)));
            },
            ascending);
    } else {
        const int subItem = column == 1 ? 0 : column - 1;
        const auto texts = gather<TextView>(
            list,
            [subItem](const ThumbListItem& item, size_t) {
                const QString& text = subItemText(item, subItem);
                return TextView{reinterpret_cast<const char16_t*>(text.constData()), text.size()};
            },
            [subItem](const ThumbListItem& item) -> const void* { return &subItemText(item, subItem); });
        order = orderByTexts(texts, ascending);
    }
    list.arrange(order);
}

void SortState::choose(int chosenColumn)
{
    if (chosenColumn == column) {
        ascending = !ascending;
    } else {
        column = chosenColumn;
        ascending = true;
    }
}
