#pragma once

#include "base/bytes.h"
#include "thumbcache/cache_file_header.h"

#include <QString>

#include <array>
#include <optional>

// The header of one cache entry. Offsets count from the entry's first byte; little-endian.
//
//  offset size  Vista                Windows 7            Windows 8..10
//   0     4     signature "CMMM"     same                 same
//   4     4     entrySize: header + identifier + padding + data (+ slack in real Windows 10 files)
//   8     8     entryHash            entryHash            entryHash
//  16     4     extension (8 bytes,  identifierSize       identifierSize
//  20     4      4 UTF-16 units)     paddingSize          paddingSize
//  24     4     identifierSize       dataSize             dataSize
//  28     4     paddingSize          entryValue28         entryValue28
//  32     4     dataSize             entryValue32         entryValue32
//  36     4     entryValue36         entryValue36         entryValue36
//  40     4     entryValue40         entryValue40         entryBytes40 (8 bytes)
//  44     4     entryValue44         entryValue44
//  48     4     entryValue48         identifier begins    entryBytes48 (8 bytes)
//  52     4     entryValue52
//  56           identifier begins                         identifier begins
//
// Behind the header: the identifier (UTF-16LE, identifierSize bytes), padding, then the data.
// entryValue28..52 and entryBytes40/48 are shown, never interpreted.

namespace CacheEntryField {
constexpr qint64 signature = 0;
constexpr qint64 entrySize = 4;
constexpr qint64 entryHash = 8;
constexpr qint64 hashLength = 8;
constexpr qint64 vistaExtension = 16;
constexpr qint64 vistaExtensionLength = 8;
}

// 56 (Vista), 48 (Windows 7) or 56 (Windows 8..10).
qint64 cacheEntryHeaderLength(CacheLayout layout);

struct CacheEntryHeader {
    qint64 at = 0; // the entry's position in its file
    quint32 entrySize = 0;
    std::array<std::byte, 8> hashBytes{}; // entryHash as stored
    quint32 identifierSize = 0;
    quint32 paddingSize = 0;
    quint32 dataSize = 0;
    QString extension; // Vista only

    quint64 hash() const { return bytesToUInt64LE(hashBytes.data(), 8); }
};

// Decodes an entry header from bytes that begin at the entry's first byte. Empty when the bytes are
// shorter than the layout's header; the signature is not tested.
std::optional<CacheEntryHeader> decodeCacheEntryHeader(ByteSpan bytes, qint64 at, CacheLayout layout);

// Where an entry's image data lie. Each layout has one rule with two readings of the same header:
//  - listed: what the listing records for the entry; empty when the entry is not listed at all. Vista
//    and Windows 7 take the data as running from behind the padding to the entry's end; Windows 8 to
//    10 take dataSize bytes from behind the padding (0xFFFFFFFF: listed as holding no data).
//  - read: where the display and the extraction read the data. Vista and Windows 7 entries end with
//    their data; Windows 8 to 10 data follow the identifier and the padding (real Windows 10 entries
//    may count slack behind them, never fewer bytes than they hold). Whatever the layout, the data lie
//    inside the entry's own size and clear of its header, identifier and padding; otherwise `fault`
//    says why and nothing may be read.
// An entry whose dataSize is 0 or 0xFFFFFFFF holds no image; the callers tell that case apart first.
struct ListedEntryData {
    qint64 position = 0;
    qint64 length = 0; // -1: the entry holds no data
    qint64 end = 0;
};

struct EntryDataRange {
    qint64 position = 0;
    qint64 length = 0;
    QString fault; // empty when the data may be read

    bool readable() const { return fault.isEmpty(); }
};

struct EntryDataRule {
    std::optional<ListedEntryData> listed;
    EntryDataRange read;
};

EntryDataRule vistaEntryData(const CacheEntryHeader& header);
EntryDataRule win7EntryData(const CacheEntryHeader& header);
EntryDataRule win8EntryData(const CacheEntryHeader& header);
EntryDataRule entryDataRule(CacheLayout layout, const CacheEntryHeader& header);
