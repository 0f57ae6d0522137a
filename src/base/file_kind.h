#pragma once

#include "base/bytes.h"
#include "base/generation.h"

#include <QString>

#include <span>

// The header bytes that tell the kinds apart.
namespace Signature {
constexpr std::byte compoundFile[8] = {std::byte{0xD0}, std::byte{0xCF}, std::byte{0x11}, std::byte{0xE0},
                                       std::byte{0xA1}, std::byte{0xB1}, std::byte{0x1A}, std::byte{0xE1}};
constexpr std::byte cacheFile[4] = {std::byte{'C'}, std::byte{'M'}, std::byte{'M'}, std::byte{'M'}};
constexpr std::byte indexFile[4] = {std::byte{'I'}, std::byte{'M'}, std::byte{'M'}, std::byte{'M'}};
constexpr qint64 kMinClassifiedSize = 9; // a shorter file is not classified at all
constexpr qint64 kHeadBytes = 12; // the most the classification ever reads
}

// What the first bytes of a file say it is.
struct FileKind {
    FileGeneration generation = FileGeneration::unknown;
    bool needsMoreBytes = false; // the decision needs bytes the head does not hold (a short read)
    quint8 versionByte = 0; // an index's version byte (offset 4, or 8 for Windows 8 to 10 indexes)
};

// Classifies a file by its first bytes (at most 12 are looked at; fewer when the file is shorter).
// Only the low byte of each version field is tested. Offset 0 is tested before offset 4, so a file
// with "IMMM" at both is a Vista or Windows 7 index. Too few bytes to decide give unknown and
// needsMoreBytes set; a head shorter than kMinClassifiedSize is never classified.
FileKind classifyFileHeader(ByteSpan head);
