#pragma once

#include "base/records.h"

#include <QString>

#include <optional>
#include <span>

// Which kind of file an opened file is, and which Windows generation wrote it. Every encoding the
// program uses for that (the file type code, the type name, the entry kind of its records, the index
// and cache-entry layouts, the size table and the display order) is a column of one table, kept in
// generation.cpp; nothing else maps between them. Functions pass a FileGeneration; the numbers and
// texts are only looked up where they are written or shown, as they appear in exports and in stored
// report files.

// The index-file generations. Windows 8 and 8.1 share the type name "win8idx" and the file type
// code 8 but not their entries: 8.1 entries are 64 bytes long and hold 11 cache offsets.
enum class IndexVersion { Vista, Win7, Win8, Win81, Win10 };

// The entry layouts of the per-size cache files (thumbcache_*.db, iconcache_*.db).
enum class CacheLayout { Vista, Win7, Win8 };

enum class FileGeneration {
    none, // nothing listed (yet)
    unknown, // the first bytes say nothing known, or too few were read
    xpDatabase, // Thumbs.db / ehthumbs.db, a compound file
    vistaCache, // every cache-file version byte not named below
    win7Cache,
    win80Cache,
    win8v2Cache,
    win8Cache,
    win81Cache,
    win10Cache,
    vistaIndex, // every version byte at offset 4 but 21
    win7Index,
    win8Index,
    win81Index,
    win10Index,
    unknownIndex, // a Windows 8 to 10 index whose version byte is none of the known: nobody lists it
    carving, // images carved from any file
};

// What a file of the generation holds, which decides how it is listed.
enum class FileRole { none, database, cacheFile, index, carved };

// Where the header bytes that pick a generation lie.
enum class HeaderMark {
    none,
    compoundFile, // the compound-file signature at offset 0
    cacheFile, // "CMMM" at offset 0, the version byte at 4
    indexAt0, // "IMMM" at offset 0, the version byte at 4 (Vista, Windows 7)
    indexAt4, // "IMMM" at offset 4, the version byte at 8 (Windows 8 to 10)
};

// Per index version, the sizes an index entry can point into. A size index is a position in the
// version's table (table order: pixel sizes ascending, then the special sizes). Each row ties it to
// its per-size cache file, its line in the size chooser, its piece of an entry's sizes text, the
// record slot that keeps the entry's offset, and the file-information text that counts it.
struct CacheSizeRow {
    const char* fileName; // Vista and Windows 7: the whole name; the others: the part after the prefix
    const char* caption; // the chooser line's value: "32x32", "SR", "WIDE ALT", ...
    const char* fragment; // its piece of the sizes text, starting with a blank
    CacheSize slot;
    int countText; // TfileInfo text of its count row
};

inline constexpr int kNoEntryKind = -1;
inline constexpr int kAnyOtherVersion = -1;

struct GenerationRow {
    FileGeneration generation;
    int fileTypeCode; // shown and stored: 1..10, 99; 0 nothing listed, -1 not classified
    const char* typeName; // shown and stored; empty where a file has none
    FileRole role;
    int entryKind; // of the records listed from the file; kNoEntryKind when nothing is listed
    std::optional<IndexVersion> indexLayout;
    std::optional<CacheLayout> cacheLayout; // of the file's entries, or of the cache files an index points into
    HeaderMark mark;
    int versionByte; // the low byte that picks the row among its mark's; kAnyOtherVersion for the rest
    std::span<const CacheSizeRow> sizeTable; // index rows: table order
    std::span<const int> displayOrder; // index rows: size indexes, the largest picture first
};

// Every row, one per FileGeneration, in the enum's order.
std::span<const GenerationRow> generationTable();
const GenerationRow& generationRow(FileGeneration generation);

inline int fileTypeCodeOf(FileGeneration generation)
{
    return generationRow(generation).fileTypeCode;
}
inline QString typeNameOf(FileGeneration generation)
{
    return QLatin1String(generationRow(generation).typeName);
}
inline FileRole roleOf(FileGeneration generation)
{
    return generationRow(generation).role;
}
inline bool isIndex(FileGeneration generation)
{
    return roleOf(generation) == FileRole::index;
}
inline bool isCacheFile(FileGeneration generation)
{
    return roleOf(generation) == FileRole::cacheFile;
}
inline std::optional<IndexVersion> indexLayoutOf(FileGeneration generation)
{
    return generationRow(generation).indexLayout;
}
inline std::optional<CacheLayout> cacheLayoutOf(FileGeneration generation)
{
    return generationRow(generation).cacheLayout;
}
inline std::span<const int> displayOrderOf(FileGeneration generation)
{
    return generationRow(generation).displayOrder;
}

// The generation that a header mark and its version byte pick (every mark has a row for the other bytes).
FileGeneration generationOfHeader(HeaderMark mark, quint8 versionByte);
// The index generation of an index layout.
FileGeneration indexGeneration(IndexVersion version);
// The generation of a type name as shown and stored (Windows 8 indexes give win8Index); none for the
// empty text, unknown for a name no row has. Compared case-sensitively.
FileGeneration generationOfTypeName(const QString& typeName);

// The entry kind that records of a layout get: from an index, or from an opened cache file.
int indexEntryKind(IndexVersion version);
int cacheEntryKind(CacheLayout layout);
// The index layout whose records carry this entry kind; none for every other kind.
std::optional<IndexVersion> indexLayoutOfEntryKind(int entryKind);
// The entry kind of records carved from any file and of the streams of an XP database.
int carvedEntryKind();
int xpEntryKind();

// The size table and display order of an index layout (Vista and Windows 7 share theirs).
std::span<const CacheSizeRow> sizeTable(IndexVersion version);
std::span<const int> idxDisplayOrder(IndexVersion version);
// 5, 5, 9, 11 or 14.
int sizeCount(IndexVersion version);
