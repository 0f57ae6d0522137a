#pragma once

#include "base/bytes.h"
#include "base/generation.h"

#include <QString>

#include <array>
#include <optional>

// The 24-byte header at the start of every per-size cache file (thumbcache_*.db, iconcache_*.db).
//
//  offset size  Vista            Windows 7          Windows 8..10
//   0     4     signature "CMMM"  same               same
//   4     4     formatVersion: its first byte picks the layout; its low 16 bits are a length (Vista)
//   8     4     headerValue8      headerValue8       headerValue8
//  12     4     headerValue12     firstEntryOffset   headerValue12
//  16     4     headerValue16     headerValue16      firstEntryOffset
//  20     4     headerValue20     headerValue20      lastEntryOffset (highest position an entry is read at)
//
// The values only shown (headerValue8..20) are not interpreted.

namespace CacheFileHeaderField {
constexpr qint64 signature = 0;
constexpr qint64 formatVersion = 4;
constexpr qint64 value8 = 8;
constexpr qint64 value12 = 12;
constexpr qint64 value16 = 16;
constexpr qint64 value20 = 20;
constexpr qint64 length = 24;
}

inline constexpr std::array<std::byte, 4> kCacheSignature{std::byte{'C'}, std::byte{'M'}, std::byte{'M'},
                                                          std::byte{'M'}};

// The entry layout that a cache file's version byte picks; every byte the generation table does not
// name picks Vista.
CacheLayout cacheLayoutFromVersionByte(quint8 versionByte);

struct CacheFileHeader {
    quint32 formatVersion = 0;
    quint32 value8 = 0;
    quint32 value12 = 0;
    quint32 value16 = 0;
    quint32 value20 = 0;
    CacheLayout layout = CacheLayout::Vista;
    qint64 firstEntryOffset = 0; // where the chain of entries begins
    qint64 lastEntryOffset = -1; // Windows 8..10: no entry is read above it; -1: no limit

    quint8 versionByte() const { return static_cast<quint8>(formatVersion & 0xFF); }
    // The low 16 bits of formatVersion: a Vista file's chain starts 4 bytes further on.
    quint16 versionLength() const { return static_cast<quint16>(formatVersion & 0xFFFF); }
};

// Decodes the header from the first bytes of a cache file, read with the given layout (each scanner
// keeps its own, whatever the version byte says). Empty when fewer than 24 bytes are given; the
// signature is not tested (the classification has done that).
std::optional<CacheFileHeader> decodeCacheFileHeader(ByteSpan bytes, CacheLayout layout);
// The same with the layout that the version byte selects.
std::optional<CacheFileHeader> decodeCacheFileHeader(ByteSpan bytes);
