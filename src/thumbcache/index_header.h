#pragma once

#include "base/bytes.h"
#include "base/generation.h"

#include <array>

// The header of an index file (thumbcache_idx.db, iconcache_idx.db). Little-endian.
//
//  Vista and Windows 7, 24 bytes:          Windows 8, 8.1 (48 bytes) and 10 (72 bytes):
//   0  4  signature "IMMM"                  0  4  (not interpreted)
//   4  4  version: first byte 21 = Win 7    4  4  signature "IMMM"
//   8  4  value, shown                      8  4  version: 30 Win 8, 31 Win 8.1, 32 Win 10
//  12  4  value, shown                     12  4  value, shown
//  16  4  value, shown                     16  4  value, shown
//  20  4  value, shown                     20  4  value, shown
//                                          24  4  value, shown
//                                          28     (not interpreted; Windows 10 keeps each cache
//                                                  file's size and entry count up to offset 143)
//
// Nothing in the header locates the entries: they begin at a fixed place per version (index_entry.h).

namespace IndexHeaderField {
constexpr qint64 signatureLength = 4;
constexpr qint64 valueCount = 5; // the version and the four values behind the signature
constexpr qint64 win8VersionByte = 8;
}

// 24, 24, 48, 48 or 72.
qint64 indexHeaderLength(IndexVersion version);
// Where "IMMM" stands: 0 for Vista and Windows 7, 4 for the later ones.
qint64 indexSignatureOffset(IndexVersion version);

struct IndexHeader {
    std::array<std::byte, 4> signature{};
    std::array<quint32, 5> values{}; // the version, then the four values shown

    quint32 version() const { return values[0]; }
};

// Decodes the header from the bytes at the start of the file. Bytes the file does not hold (a
// header cut short) read as zeros.
IndexHeader decodeIndexHeader(ByteSpan bytes, IndexVersion version);
