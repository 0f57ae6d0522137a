/*
 * Holds the one table that ties each FileGeneration to its file type code, type name, role, entry
 * kind, layouts, header mark and version byte, together with the size tables and display orders of
 * the index layouts. Every lookup between those encodings reads that table. generationRow indexes
 * it directly by the enum's value, so kRows must stay in enum order. The other lookups scan the
 * rows in order and take the first match, so row order also settles ties.
 */
#include "base/generation.h"

#include <array>

namespace {

// Vista and Windows 7 indexes share this table, and each size keeps the same TfileInfo count text
// in every table: 32x32 is 34 and SR is 43 throughout.
constexpr std::array<CacheSizeRow, 5> kVistaSizes{{
    {"thumbcache_32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"thumbcache_96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"thumbcache_256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"thumbcache_1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"thumbcache_sr.db", "SR", " SR", CacheSize::SR, 43},
}};

constexpr std::array<CacheSizeRow, 9> kWin8Sizes{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
}};

constexpr std::array<CacheSizeRow, 11> kWin81Sizes{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"1600.db", "1600x1600", " 1600x1600", CacheSize::s1600, 48},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
    {"wide_alternate.db", "WIDE ALT", " WIDE ALT", CacheSize::WIDE_ALT, 46},
}};

constexpr std::array<CacheSizeRow, 14> kWin10Sizes{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"768.db", "768x768", " 768x768", CacheSize::s768, 38},
    {"1280.db", "1280x1280", " 1280x1280", CacheSize::s1280, 40},
    {"1920.db", "1920x1920", " 1920x1920", CacheSize::s1920, 41},
    {"2560.db", "2560x2560", " 2560x2560", CacheSize::s2560, 42},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
    {"wide_alternate.db", "WIDE ALT", " WIDE ALT", CacheSize::WIDE_ALT, 46},
    {"custom_stream.db", "CUSTOM STREAM", " C_STREAM", CacheSize::CUSTOM_STREAM, 47},
}};

// Each display order holds positions in the matching table above: first the pixel sizes from 256
// up, largest first, then the special sizes in table order, then the sizes below 256. For Windows
// 8, 5,4,6,7,8,3,2,1,0 gives 1024, 256, SR, WIDE, EXIF, 96, 48, 32, 16.
constexpr std::array<int, 5> kVistaOrder{3, 2, 4, 1, 0};
constexpr std::array<int, 9> kWin8Order{5, 4, 6, 7, 8, 3, 2, 1, 0};
constexpr std::array<int, 11> kWin81Order{6, 5, 4, 7, 8, 9, 10, 3, 2, 1, 0};
constexpr std::array<int, 14> kWin10Order{8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0};

using G = FileGeneration;
using R = FileRole;
using M = HeaderMark;
using IV = IndexVersion;
using CL = CacheLayout;
// kAnyOtherVersion is -1, which no version byte (0..255) can equal, so a row carrying it is only
// ever its mark's fallback.
constexpr int any = kAnyOtherVersion;
constexpr int noKind = kNoEntryKind;
constexpr std::nullopt_t no = std::nullopt;

// Windows 7 to 10 cache entries share entry kind 12, whatever file they come from. Code 5 is both
// the Windows 7 cache file and an index nobody can list; code 6 every Windows 8 to 10 cache file.
// clang-format off
constexpr std::array<GenerationRow, 17> kRows{{
    // generation, file type code, type name, role, entry kind, index layout, cache layout, header mark,
    // version byte, size table, display order
    {G::none,         0,  "",           R::none,      noKind, no,        no,        M::none,         any, {},          {}},
    {G::unknown,      -1, "",           R::none,      noKind, no,        no,        M::none,         any, {},          {}},
    {G::xpDatabase,   1,  "winXP",      R::database,  0,      no,        no,        M::compoundFile, any, {},          {}},
    {G::vistaCache,   2,  "winV",       R::cacheFile, 9,      no,        CL::Vista, M::cacheFile,    any, {},          {}},
    {G::win7Cache,    5,  "win7",       R::cacheFile, 12,     no,        CL::Win7,  M::cacheFile,    21,  {},          {}},
    {G::win80Cache,   6,  "win80",      R::cacheFile, 12,     no,        CL::Win8,  M::cacheFile,    26,  {},          {}},
    {G::win8v2Cache,  6,  "win8v2",     R::cacheFile, 12,     no,        CL::Win8,  M::cacheFile,    28,  {},          {}},
    {G::win8Cache,    6,  "win8",       R::cacheFile, 12,     no,        CL::Win8,  M::cacheFile,    30,  {},          {}},
    {G::win81Cache,   6,  "win81",      R::cacheFile, 12,     no,        CL::Win8,  M::cacheFile,    31,  {},          {}},
    {G::win10Cache,   6,  "win10",      R::cacheFile, 12,     no,        CL::Win8,  M::cacheFile,    32,  {},          {}},
    {G::vistaIndex,   3,  "winVidx",    R::index,     10,     IV::Vista, CL::Vista, M::indexAt0,     any, kVistaSizes, kVistaOrder},
    {G::win7Index,    4,  "win7idx",    R::index,     11,     IV::Win7,  CL::Win7,  M::indexAt0,     21,  kVistaSizes, kVistaOrder},
    {G::win8Index,    8,  "win8idx",    R::index,     30,     IV::Win8,  CL::Win8,  M::indexAt4,     30,  kWin8Sizes,  kWin8Order},
    {G::win81Index,   8,  "win8idx",    R::index,     31,     IV::Win81, CL::Win8,  M::indexAt4,     31,  kWin81Sizes, kWin81Order},
    {G::win10Index,   10, "win10idx",   R::index,     32,     IV::Win10, CL::Win8,  M::indexAt4,     32,  kWin10Sizes, kWin10Order},
    {G::unknownIndex, 5,  "",           R::none,      noKind, no,        no,        M::indexAt4,     any, {},          {}},
    {G::carving,      99, "bruteForce", R::carved,    99,     no,        no,        M::none,         any, {},          {}},
}};
// clang-format on

const GenerationRow& indexRow(IndexVersion version)
{
    // Each IndexVersion is carried by exactly one row, so the first match is the only one.
    for (const GenerationRow& row : kRows)
        if (row.indexLayout == version)
            return row;
    // Reached only for a value no row carries; the none row then gives kNoEntryKind, an empty size
    // table and an empty order.
    return kRows.front();
}

} // namespace

// The span views kRows, which has static storage, so it stays valid for the whole run.
std::span<const GenerationRow> generationTable()
{
    return kRows;
}

const GenerationRow& generationRow(FileGeneration generation)
{
    // The enum's value is the row's position, so kRows must list its rows in the enum's order; a
    // value past the end falls back to the none row.
    const auto at = static_cast<size_t>(generation);
    return at < kRows.size() ? kRows[at] : kRows.front();
}

FileGeneration generationOfHeader(HeaderMark mark, quint8 versionByte)
{
    // An exact version byte wins wherever it lies among the mark's rows; otherwise the result is
    // the first of the mark's kAnyOtherVersion rows. For the cache mark, byte 21 gives win7Cache
    // and byte 20 gives vistaCache; for the index mark at offset 4, byte 33 gives unknownIndex.
    const GenerationRow* other = nullptr;
    for (const GenerationRow& row : kRows) {
        if (row.mark != mark)
            continue;
        if (row.versionByte == versionByte)
            return row.generation;
        if (row.versionByte == kAnyOtherVersion && !other)
            other = &row;
    }
    // unknown comes back only for a mark that no row carries; HeaderMark::none picks the none row,
    // the first of its rows.
    return other ? other->generation : FileGeneration::unknown;
}

FileGeneration indexGeneration(IndexVersion version)
{
    return indexRow(version).generation;
}

FileGeneration generationOfTypeName(const QString& typeName)
{
    // Checked first because the none and unknown rows both have an empty type name.
    if (typeName.isEmpty())
        return FileGeneration::none;
    // The first match wins: Windows 8 and 8.1 indexes share "win8idx", and the win8Index row comes
    // first.
    for (const GenerationRow& row : kRows)
        if (typeName == QLatin1String(row.typeName))
            return row.generation;
    return FileGeneration::unknown;
}

int indexEntryKind(IndexVersion version)
{
    return indexRow(version).entryKind;
}

int cacheEntryKind(CacheLayout layout)
{
    // The role test keeps index rows out, because their cache layout names the files they point
    // into. Vista gives 9, and Win7 and Win8 both give 12.
    for (const GenerationRow& row : kRows)
        if (row.role == FileRole::cacheFile && row.cacheLayout == layout)
            return row.entryKind;
    return kNoEntryKind;
}

std::optional<IndexVersion> indexLayoutOfEntryKind(int entryKind)
{
    // The role test keeps cache rows out, so kind 12 gives none, while 10, 11, 30, 31 and 32 give
    // Vista, Win7, Win8, Win81 and Win10.
    for (const GenerationRow& row : kRows)
        if (row.role == FileRole::index && row.entryKind == entryKind)
            return row.indexLayout;
    return std::nullopt;
}

int carvedEntryKind()
{
    // 99, from the carving row.
    return generationRow(FileGeneration::carving).entryKind;
}

int xpEntryKind()
{
    return generationRow(FileGeneration::xpDatabase).entryKind;
}

std::span<const CacheSizeRow> sizeTable(IndexVersion version)
{
    return indexRow(version).sizeTable;
}

std::span<const int> idxDisplayOrder(IndexVersion version)
{
    return indexRow(version).displayOrder;
}

int sizeCount(IndexVersion version)
{
    return static_cast<int>(sizeTable(version).size());
}
