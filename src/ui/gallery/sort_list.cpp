#include "ui/gallery/sort_list.h"

#include "base/generation.h"
#include "base/string_table.h"
#include "base/thumb_list.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>


namespace {

constexpr int kFirstColumns = 3;

char16_t foldAsciiLetter(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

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
        case FileRole::database: return strings.S(Text::OriginalName);
        case FileRole::index: return strings.S(Text::MaximumSizesAvailable);
        case FileRole::cacheFile: return strings.S(Text::ExternalFileReference);
        default: return {};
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
        return compareText(first.subItems.value(0), second.subItems.value(0));
    case 2:
        return compareText(fileTimeOf(first), fileTimeOf(second));
    default:
        if (column < 0)
            return 0;
        return compareText(first.subItems.value(column - 1), second.subItems.value(column - 1));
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

// One item's sort key, as compareItems reads it: a running number or a size rank, a text of the item,
// or the digits of a time stamp (kept here, so that a million keys cost no million texts).
struct SortKey {
    qint64 number = 0;
    const QString* text = nullptr;
    std::array<char, 20> digits{};
    quint8 digitCount = 0;

    std::string_view digitText() const { return {digits.data(), digitCount}; }
};

// Numbers order as compareNumbers orders them: captions that are no number come after every number.
constexpr qint64 kNotANumber = qint64{1} << 40;

const QString& noText()
{
    static const QString empty;
    return empty;
}

const QString& subItemText(const ThumbListItem& item, int index)
{
    return index >= 0 && index < item.subItems.size() ? item.subItems.at(index) : noText();
}

// The size rank's two digits order as the number; an item without a rank comes first, as its empty text.
qint64 sizeRankKey(const ThumbListItem& item)
{
    return item.record ? item.record->sizeRank() : -1;
}

SortKey fileTimeKey(const ThumbListItem& item)
{
    SortKey key;
    const auto fileTime = item.record ? item.record->fileTime() : std::nullopt;
    if (fileTime) {
        const auto end = std::to_chars(key.digits.data(), key.digits.data() + key.digits.size(),
                                       static_cast<qint64>(*fileTime)).ptr;
        key.digitCount = static_cast<quint8>(end - key.digits.data());
    }
    return key;
}

SortKey keyOf(const ThumbListItem& item, bool indexKind, int column)
{
    switch (column) {
    case 0: {
        // A record's caption is its number; an item without one has the empty caption, which counts as 0.
        if (item.record)
            return {item.record->number(), nullptr};
        const NumberKey key = numberKey(QString());
        return {key.notANumber ? kNotANumber : key.value, nullptr};
    }
    case 1:
        if (indexKind)
            return {sizeRankKey(item), nullptr};
        return {0, &subItemText(item, 0)};
    case 2:
        return fileTimeKey(item);
    default:
        return {0, &subItemText(item, column - 1)};
    }
}

} // namespace

void sortThumbList(ThumbList& list, FileGeneration generation, int column, bool ascending)
{
    if (column < 0 || list.count() < 2)
        return; // every item compares level: a stable sort moves nothing
    const bool indexKind = isIndex(generation);
    const auto count = static_cast<size_t>(list.count());
    std::vector<SortKey> keys(count);
    for (size_t i = 0; i < count; ++i)
        keys[i] = keyOf(list.item(static_cast<int>(i)), indexKind, column);
    const auto compare = [&](int a, int b) {
        const SortKey& first = keys[static_cast<size_t>(a)];
        const SortKey& second = keys[static_cast<size_t>(b)];
        if (column == 0 || (column == 1 && indexKind))
            return (first.number > second.number) - (first.number < second.number);
        if (column == 2)
            return sign(first.digitText().compare(second.digitText()));
        return compareText(*first.text, *second.text);
    };
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ascending ? compare(a, b) < 0 : compare(a, b) > 0; });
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
