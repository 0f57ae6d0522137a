#pragma once

#include "platform/large_pages.h"

#include <QtGlobal>

#include <span>

// The orders the sort box needs on a million items, each computed from keys read once into plain
// numbers, so that sorting touches no text and no record: every entry is a key of two words compared as
// one unsigned 128-bit number, with the item's index in the low 32 bits. No two entries are then level,
// so any sort leaves them in the one order a stable sort of the keys alone would give.

struct SortEntry {
    quint64 major = 0;
    quint64 minor = 0; // the key's low bits above bit 32; the item's index below

    friend bool operator<(const SortEntry& a, const SortEntry& b)
    {
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    }
};

// The entry of item `index` for a key of up to 96 bits: `major`, then the 32 bits of `low`. Descending
// turns the key round, not the index, so that level keys keep their list order either way.
SortEntry sortEntry(quint64 major, quint32 low, int index, bool ascending);

// The arrays a sort fills and lets go: large pages where the system has them, so that a first sort
// does not pay a page fault per four kilobytes of them.
template <typename T>
using SortScratch = platform::LargeVector<T>;

// Item indexes in their new order.
using SortOrder = SortScratch<int>;

// The item indexes of the entries in ascending order; sorts on a few threads when there are many.
SortOrder orderOfEntries(SortScratch<SortEntry> entries);

// The items in the order of a signed number each.
SortOrder orderByNumbers(std::span<const qint64> keys, bool ascending);

// The key of a text of decimal digits, as the text itself orders: the empty text, a minus sign before
// the digits, the digits themselves (leading zeros and all, at most 19). The text of a value given with at
// least `minimumDigits` digits; `present` false stands for the empty text.
struct DigitTextKey {
    quint64 major = 0;
    quint32 low = 0;
};
DigitTextKey digitTextKey(bool present, qint64 value, int minimumDigits = 1);

// The one letter folding the name order knows: "a" to "z" onto "A" to "Z", every other unit as it is.
inline char16_t foldAsciiLetter(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// A text seen in place: its UTF-16 code units.
struct TextView {
    const char16_t* units = nullptr;
    qsizetype size = 0;
};

// The items in text order as compareText orders: "a" to "z" folded onto "A" to "Z", other code units
// compared as they are, a text that is a leading part of the other first. The texts must stay alive and
// unchanged until this returns.
SortOrder orderByTexts(std::span<const TextView> texts, bool ascending);
