#include "sorting/sort_order.h"

#include "sorting/sort_threads.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

using namespace sort_threads;

constexpr quint64 kIndexMask = 0xFFFFFFFFu;

int indexOf(const SortEntry& entry)
{
    return static_cast<int>(entry.minor & kIndexMask);
}

bool sameKey(const SortEntry& a, const SortEntry& b)
{
    return a.major == b.major && (a.minor >> 32) == (b.minor >> 32);
}

// Parts the entries about a pivot taken from a sample of them, then sorts the two sides apart, down to
// `depth` levels of threads. The entries are all different, so the sides are about even; sorting in
// place needs no second array of a million entries.
void sortOnThreads(std::span<SortEntry> entries, int depth)
{
    if (depth == 0 || entries.size() < kParallelFrom) {
        std::sort(entries.begin(), entries.end());
        return;
    }
    constexpr size_t kSample = 63;
    std::array<SortEntry, kSample> sample;
    for (size_t k = 0; k < kSample; ++k)
        sample[k] = entries[k * entries.size() / kSample];
    std::nth_element(sample.begin(), sample.begin() + kSample / 2, sample.end());
    const SortEntry pivot = sample[kSample / 2];
    const auto middle =
        std::partition(entries.begin(), entries.end(), [&](const SortEntry& entry) { return entry < pivot; });
    const auto below = static_cast<size_t>(middle - entries.begin());
    forEachPart(2, [&](size_t part) {
        if (part == 0)
            sortOnThreads(entries.first(below), depth - 1);
        else
            sortOnThreads(entries.subspan(below), depth - 1);
    });
}

void sortEntriesInPlace(std::span<SortEntry> entries, int threads)
{
    // Two levels of halves for four threads, one for two or three, none for one.
    sortOnThreads(entries, threads >= 4 ? 2 : threads > 1 ? 1 : 0);
}

SortOrder indexesOf(std::span<const SortEntry> entries)
{
    SortOrder order(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = indexOf(entries[i]);
    return order;
}

// Texts ---------------------------------------------------------------------------------------------

// Code units taken four at a time: a text is ordered by its next four units (missing ones as 0), then by
// how many of them it has, 5 standing for "more follow". Only texts level on both go on to the next four.
constexpr int kChunkUnits = 4;
constexpr quint32 kMoreFollow = kChunkUnits + 1;

SortEntry chunkEntry(const TextView& text, qsizetype depth, int index, bool ascending)
{
    quint64 chunk = 0;
    for (int k = 0; k < kChunkUnits; ++k) {
        const qsizetype at = depth + k;
        chunk = (chunk << 16) | (at < text.size ? foldAsciiLetter(text.units[at]) : 0u);
    }
    const auto remaining = static_cast<quint32>(std::clamp<qsizetype>(text.size - depth, 0, kMoreFollow));
    return sortEntry(chunk, remaining, index, ascending);
}

bool moreFollow(const SortEntry& entry, bool ascending)
{
    const auto remaining = static_cast<quint32>(entry.minor >> 32);
    return remaining == (ascending ? kMoreFollow : ~kMoreFollow);
}

// A group of entries whose texts are level up to `depth`.
struct TextGroup {
    size_t begin = 0;
    size_t end = 0;
    qsizetype depth = 0;

    size_t size() const { return end - begin; }
};

// Sorts texts four units at a time, a most-significant-first radix sort on chunks: each pass reads
// four more units of the texts still level, so a long shared prefix is read once per text, not once
// per comparison. The passes over large groups run on every thread; once the texts have split into
// many groups, each thread takes a share of the groups whole.
class TextOrder {
public:
    TextOrder(std::span<const TextView> texts, bool ascending) : texts_(texts), ascending_(ascending) {}

    SortOrder run()
    {
        entries_.resize(texts_.size());
        for (size_t i = 0; i < entries_.size(); ++i)
            entries_[i].minor = i;
        if (entries_.size() < 2)
            return indexesOf(entries_);
        const int threads = threadCount(entries_.size());
        std::vector<TextGroup> pending{{0, entries_.size(), 0}};
        std::vector<TextGroup> small;
        const size_t large = std::max(kParallelFrom, entries_.size() / (2 * static_cast<size_t>(threads)));
        while (!pending.empty()) {
            const TextGroup group = pending.back();
            pending.pop_back();
            if (threads > 1 && group.size() >= large)
                split(group, pending, threads);
            else
                small.push_back(group);
        }
        // The largest groups first, each to the thread with the least work so far.
        std::sort(small.begin(), small.end(),
                  [](const TextGroup& a, const TextGroup& b) { return a.size() > b.size(); });
        std::vector<std::vector<TextGroup>> shares(static_cast<size_t>(threads));
        std::vector<size_t> load(shares.size(), 0);
        for (const TextGroup& group : small) {
            const auto least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
            shares[least].push_back(group);
            load[least] += group.size();
        }
        forEachPart(shares.size(), [&](size_t share) {
            std::vector<TextGroup>& stack = shares[share];
            while (!stack.empty()) {
                const TextGroup group = stack.back();
                stack.pop_back();
                split(group, stack, 1);
            }
        });
        return indexesOf(entries_);
    }

private:
    const TextView& textOf(const SortEntry& entry) const { return texts_[static_cast<size_t>(indexOf(entry))]; }

    // The texts lie all over memory, and so do their views once the entries are sorted: the view of an
    // entry some way ahead is asked for early, and the units of one half as far ahead.
    void prefetchText(std::span<const SortEntry> part, size_t at, size_t end, qsizetype depth, qsizetype units) const
    {
        constexpr size_t kAhead = 16;
        if (at + kAhead < end)
            __builtin_prefetch(&textOf(part[at + kAhead]));
        if (at + kAhead / 2 < end) {
            const TextView& text = textOf(part[at + kAhead / 2]);
            const qsizetype last = std::min(text.size, depth + units) - 1;
            constexpr qsizetype kLineUnits = 32;
            for (qsizetype unit = depth; unit <= last; unit += kLineUnits)
                __builtin_prefetch(text.units + unit);
            if (depth <= last)
                __builtin_prefetch(text.units + last);
        }
    }

    // Sorts the group by its chunks at its depth, stepping over what all its texts share, and leaves the
    // runs of level texts that go on in `pending`.
    void split(TextGroup group, std::vector<TextGroup>& pending, int threads)
    {
        const std::span<SortEntry> part(entries_.data() + group.begin, group.size());
        // A prefix every text of the group shares (a folder, say) is stepped over at once. A few texts
        // spread through the group tell how long it is likely to be; the pass that takes the chunks past
        // it also checks it, and only where a text the few missed turns away sooner is a second needed.
        const qsizetype likely = likelySharedLength(part, group.depth);
        Chunks chunks = fill(part, group.depth, likely, threads);
        if (chunks.shared < likely)
            chunks = fill(part, group.depth, chunks.shared, threads);
        group.depth += chunks.shared;
        while (chunks.level && moreFollow(part.front(), ascending_)) {
            group.depth += kChunkUnits;
            chunks = fill(part, group.depth, 0, threads);
        }
        sortEntriesInPlace(part, threads);
        for (size_t run = 0; run < part.size();) {
            size_t runEnd = run + 1;
            while (runEnd < part.size() && sameKey(part[runEnd], part[run]))
                ++runEnd;
            if (runEnd - run > 1 && moreFollow(part[run], ascending_))
                pending.push_back({group.begin + run, group.begin + runEnd, group.depth + kChunkUnits});
            run = runEnd;
        }
    }

    // How many units from `depth` on `text` shares with `reference`, folded, up to `limit`.
    static qsizetype sharedUnits(const TextView& text, const TextView& reference, qsizetype depth, qsizetype limit)
    {
        limit = std::min(limit, text.size - depth);
        const char16_t* units = text.units + depth;
        const char16_t* against = reference.units + depth;
        qsizetype at = 0;
        while (at < limit && (units[at] == against[at] || foldAsciiLetter(units[at]) == foldAsciiLetter(against[at])))
            ++at;
        return at;
    }

    // How many units from `depth` on a few texts spread through the group share with its first. No
    // fewer than all of them share.
    qsizetype likelySharedLength(std::span<const SortEntry> part, qsizetype depth) const
    {
        constexpr size_t kSampled = 32;
        const TextView& reference = textOf(part.front());
        qsizetype shared = reference.size - depth;
        const size_t step = std::max<size_t>(1, part.size() / kSampled);
        for (size_t i = step; i < part.size() && shared > 0; i += step)
            shared = sharedUnits(textOf(part[i]), reference, depth, shared);
        return std::max<qsizetype>(shared, 0);
    }

    struct Chunks {
        bool level = false; // every entry's chunk came out level
        qsizetype shared = 0; // units from the depth on that every text shares with the group's first
    };

    // Gives every entry its chunk `past` units beyond `depth`, and finds how many of those `past` units
    // every text shares with the group's first: where all of them, the chunks are the ones after the
    // shared prefix.
    Chunks fill(std::span<SortEntry> part, qsizetype depth, qsizetype past, int threads)
    {
        const TextView reference = textOf(part.front());
        std::array<bool, kMostThreads> level{};
        std::array<SortEntry, kMostThreads> first{};
        std::array<qsizetype, kMostThreads> shared{};
        forEachRange(part.size(), threads, [&](size_t slice, size_t begin, size_t end) {
            bool allLevel = true;
            qsizetype sharedHere = past;
            for (size_t i = begin; i < end; ++i) {
                prefetchText(part, i, end, depth, past + kChunkUnits);
                const int index = indexOf(part[i]);
                const TextView& text = texts_[static_cast<size_t>(index)];
                if (sharedHere > 0)
                    sharedHere = sharedUnits(text, reference, depth, sharedHere);
                part[i] = chunkEntry(text, depth + past, index, ascending_);
                allLevel = allLevel && sameKey(part[i], part[begin]);
            }
            level[slice] = allLevel;
            first[slice] = part[begin];
            shared[slice] = sharedHere;
        });
        const size_t slices = rangeCount(part.size(), threads);
        Chunks chunks{true, *std::min_element(shared.begin(), shared.begin() + static_cast<std::ptrdiff_t>(slices))};
        for (size_t slice = 0; slice < slices; ++slice)
            chunks.level = chunks.level && level[slice] && sameKey(first[slice], first[0]);
        return chunks;
    }

    std::span<const TextView> texts_;
    bool ascending_;
    SortScratch<SortEntry> entries_;
};

// Running numbers are 32-bit: a number and an index fit one word, and four stable passes of a byte each
// over the number leave the words in order, level numbers in list order, with half the memory of
// entries and no comparisons at all.
SortOrder orderBySmallNumbers(std::span<const qint64> keys, bool ascending)
{
    SortScratch<quint64> words(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        quint32 biased = static_cast<quint32>(keys[i]) ^ 0x80000000u;
        if (!ascending)
            biased = ~biased;
        words[i] = (quint64{biased} << 32) | i;
    }
    SortScratch<quint64> other(words.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<size_t, 256> counts{};
        for (const quint64 word : words)
            ++counts[(word >> shift) & 0xFF];
        if (std::find(counts.begin(), counts.end(), words.size()) != counts.end())
            continue; // every word has this byte: the pass would move nothing
        size_t next = 0;
        for (size_t& count : counts)
            next += std::exchange(count, next);
        for (const quint64 word : words)
            other[counts[(word >> shift) & 0xFF]++] = word;
        words.swap(other);
    }
    SortOrder order(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        order[i] = static_cast<int>(words[i] & kIndexMask);
    return order;
}

} // namespace

SortEntry sortEntry(quint64 major, quint32 low, int index, bool ascending)
{
    if (!ascending) {
        major = ~major;
        low = ~low;
    }
    return {major, (quint64{low} << 32) | static_cast<quint32>(index)};
}

SortOrder orderOfEntries(SortScratch<SortEntry> entries)
{
    sortEntriesInPlace(entries, threadCount(entries.size()));
    return indexesOf(entries);
}

SortOrder orderByNumbers(std::span<const qint64> keys, bool ascending)
{
    const bool small = std::all_of(keys.begin(), keys.end(), [](qint64 key) {
        return key >= std::numeric_limits<qint32>::min() && key <= std::numeric_limits<qint32>::max();
    });
    if (small && keys.size() <= std::numeric_limits<quint32>::max())
        return orderBySmallNumbers(keys, ascending);
    SortScratch<SortEntry> entries(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        // The sign bit turned round makes the unsigned order the signed one.
        const quint64 biased = static_cast<quint64>(keys[i]) ^ (quint64{1} << 63);
        entries[i] = sortEntry(biased, 0, static_cast<int>(i), ascending);
    }
    return orderOfEntries(std::move(entries));
}

DigitTextKey digitTextKey(bool present, qint64 value, int minimumDigits)
{
    if (!present)
        return {};
    const bool negative = value < 0;
    const quint64 magnitude = negative ? quint64{0} - static_cast<quint64>(value) : static_cast<quint64>(value);
    int digits = 1;
    for (quint64 rest = magnitude; rest >= 10; rest /= 10)
        ++digits;
    constexpr int kMostDigits = 19;
    digits = std::clamp(minimumDigits, digits, kMostDigits);
    // Digits padded with zeros to a fixed width order as the texts do, but for a text that is a
    // leading part of another (12 and 120): the shorter one is told apart, and put first, by its length.
    quint64 padded = magnitude;
    for (int place = digits; place < kMostDigits; ++place)
        padded *= 10;
    // The empty text, then "-" texts, then digit texts: 0, 1 and 2 in the top two bits.
    const quint64 kind = negative ? 1 : 2;
    return {(kind << 62) | (padded >> 2), static_cast<quint32>(((padded & 3) << 5) | static_cast<quint64>(digits))};
}

SortOrder orderByTexts(std::span<const TextView> texts, bool ascending)
{
    return TextOrder(texts, ascending).run();
}
