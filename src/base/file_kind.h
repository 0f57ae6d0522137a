#pragma once

#include "base/bytes.h"

#include <QString>

#include <span>

// The integer kind of an opened file. 0 stays when nothing was listed; -1 is only ever returned by the
// classification and never stored.
namespace FileTypeCode {
constexpr int unknown = -1;
constexpr int none = 0;
constexpr int xpDatabase = 1;
constexpr int vistaCache = 2;
constexpr int vistaIndex = 3;
constexpr int win7Index = 4;
constexpr int win7Cache = 5; // also a Windows 8 to 10 index whose version byte is not recognised
constexpr int win8Cache = 6; // Windows 8, 8.1 and 10 cache files
constexpr int win8Index = 8;
constexpr int win10Index = 10;
constexpr int carving = 99;
}

// The text kind of an opened file; other parts compare these case-sensitively.
namespace TypeName {
inline const QString winXP = QStringLiteral("winXP");
inline const QString winV = QStringLiteral("winV");
inline const QString win7 = QStringLiteral("win7");
inline const QString win80 = QStringLiteral("win80");
inline const QString win8v2 = QStringLiteral("win8v2");
inline const QString win8 = QStringLiteral("win8");
inline const QString win81 = QStringLiteral("win81");
inline const QString win10 = QStringLiteral("win10");
inline const QString winVidx = QStringLiteral("winVidx");
inline const QString win7idx = QStringLiteral("win7idx");
inline const QString win8idx = QStringLiteral("win8idx");
inline const QString win10idx = QStringLiteral("win10idx");
inline const QString bruteForce = QStringLiteral("bruteForce");

bool isIndex(const QString& typeName);
bool isCacheFile(const QString& typeName);
}

// Where a listed thumbnail's bytes lie; selects its display and extraction path.
namespace EntryKind {
constexpr int xpStream = 0;
constexpr int vistaCacheEntry = 9;
constexpr int vistaIndexEntry = 10;
constexpr int win7IndexEntry = 11;
constexpr int win7to10CacheEntry = 12; // an entry of an opened Windows 7 to 10 cache file
constexpr int win8IndexEntry = 30;
constexpr int win81IndexEntry = 31;
constexpr int win10IndexEntry = 32;
constexpr int carvedImage = 99;
}

// The header bytes that tell the kinds apart.
namespace Signature {
constexpr std::byte compoundFile[8] = {std::byte{0xD0}, std::byte{0xCF}, std::byte{0x11}, std::byte{0xE0},
                                       std::byte{0xA1}, std::byte{0xB1}, std::byte{0x1A}, std::byte{0xE1}};
constexpr std::byte cacheFile[4] = {std::byte{'C'}, std::byte{'M'}, std::byte{'M'}, std::byte{'M'}};
constexpr std::byte indexFile[4] = {std::byte{'I'}, std::byte{'M'}, std::byte{'M'}, std::byte{'M'}};
constexpr qint64 kMinClassifiedSize = 9; // a shorter file is not classified at all
constexpr qint64 kHeadBytes = 12;        // the most the classification ever reads
}

// What the first bytes of a file say it is.
struct FileKind {
    int code = FileTypeCode::unknown;
    QString typeName; // empty for -1 and for an index with an unrecognised version byte
    bool needsMoreBytes = false; // the decision needs bytes the head does not hold (a short read)
    quint8 versionByte = 0;      // the version byte tested (offset 4, or 8 for Windows 8 to 10 indexes)
};

// Classifies a file by its first bytes (at most 12 are looked at; fewer when the file is shorter).
// Only the low byte of each version field is tested. Offset 0 is tested before offset 4, so a file
// with "IMMM" at both is a Vista or Windows 7 index. Too few bytes to decide give code -1 and
// needsMoreBytes set; a head shorter than kMinClassifiedSize is never classified.
FileKind classifyFileHeader(ByteSpan head);
