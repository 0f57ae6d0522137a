#pragma once

#include "base/bytes.h"
#include "base/generation.h"

#include <array>

// One entry of an index file: the item's hash and, per thumbnail size, the position of its cache
// entry in that size's cache file. Little-endian.
//
//  Vista, 40 bytes          Windows 7, 32 bytes    Windows 8 (56), 8.1 (64) and 10 (72) bytes
//   0  8  hash               0  8  hash             0  8  hash
//   8  8  FILETIME (UTC)     8  4  value, shown     8  8  not interpreted (shown as bytes)
//  16  4  value, shown      12  4  offsets: 32,    16  4  offsets, one per size of the version's
//  20  4  offsets: 32, 96,         96, 256,               table: 9 (Win 8), 11 (Win 8.1) or 14
//         256, 1024, SR            1024, SR               (Win 10); Win 8 and 8.1 keep 4 more
//                                                         bytes after them, shown only
//
// An offset of 0 or 0xFFFFFFFF means the item is not in that cache file.
//
// Where the entries begin: Vista and Windows 7 right behind the 24-byte header; Windows 8 to 10 at
// twice the entry length (112, 128, 144), because the block behind the header holds each cache
// file's size and entry count, not an entry.

inline constexpr int kMaxIndexOffsets = 14;
inline constexpr quint32 kAbsentOffset = 0xFFFFFFFF;

struct IndexEntryLayout {
    qint64 entryLength;
    qint64 firstEntry;
    qint64 fileTimeAt; // -1: the version keeps no time stamp
    qint64 offsetsAt;
    int offsetCount;
};

const IndexEntryLayout& indexEntryLayout(IndexVersion version);

struct IndexEntry {
    qint64 at = 0;
    std::array<std::byte, 8> hashBytes{};
    quint64 fileTime = 0; // Vista only
    std::array<quint32, kMaxIndexOffsets> offsets{}; // per size index; 0xFFFFFFFF already made 0
    int offsetCount = 0;

    quint64 hash() const { return bytesToUInt64LE(hashBytes.data(), 8); }
    bool hasOffset() const;
    bool hashIsZero() const;
};

// Decodes one entry from bytes that begin at the entry's first byte. The caller hands at least the
// version's entry length; a shorter span decodes as far as it goes, the rest zero.
IndexEntry decodeIndexEntry(ByteSpan bytes, qint64 at, IndexVersion version);
