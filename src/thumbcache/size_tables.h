#pragma once

#include "base/records.h"
#include "thumbcache/index_version.h"

#include <QString>

#include <optional>
#include <span>

// Per index version, the sizes an index entry can point into. A size index is a position in the
// version's table (table order: pixel sizes ascending, then the special sizes). Each row ties it to
// its per-size cache file, its line in the size chooser, its piece of an entry's sizes text, the
// record slot that keeps the entry's offset, and the file-information text that counts it.
//
// Three orders are not to be mixed up: the table order (size indexes, resolver work, chooser lines),
// the display order (largest picture first, tried when drawing), and the slot order of
// TaList::sizeOffsets.
struct CacheSizeRow {
    const char* fileName;  // Vista and Windows 7: the whole name; the others: the part after the prefix
    const char* caption;   // the chooser line's value: "32x32", "SR", "WIDE ALT", ...
    const char* fragment;  // its piece of the sizes text, starting with a blank
    CacheSize slot;
    int countText;         // TfileInfo text of its count row
};

std::span<const CacheSizeRow> sizeTable(IndexVersion version);
// The index version whose entries are of this entry kind; empty for records of no index.
std::optional<IndexVersion> indexVersionOfEntryKind(int entryKind);

// An index entry's sizes text: the piece of each size whose bit is set in `sizeMask` (bit i for size
// index i), in table order; `noImageText` when none is.
QString sizesText(IndexVersion version, quint32 sizeMask, const QString& noImageText);
// The same for a listed record from its offsets; empty for a record of no index.
QString sizesText(const TaList& record, const QString& noImageText);

// The size index of `size` in the version's table; -1 when the version has no such size.
int sizeIndexOf(IndexVersion version, CacheSize size);
// The offset a record of `version` keeps for `size`; throws std::out_of_range for a size the version lacks.
quint32& sizeOffsetOf(TaList& record, IndexVersion version, CacheSize size);
quint32 sizeOffsetOf(const TaList& record, IndexVersion version, CacheSize size);
// The offset a listed index entry keeps for `size`, by the entry's own version; 0 for none.
quint32 sizeOffsetOf(const TaList& record, CacheSize size);

// 5, 5, 9, 11 or 14.
int sizeCount(IndexVersion version);

// Size indexes, the largest picture first. Every size index of the version occurs once.
std::span<const int> idxDisplayOrder(IndexVersion version);

// Size indexes of an opened file's index kind's size table, largest size first; empty for other codes.
std::span<const int> displayOrderFor(int fileTypeCode, quint8 versionByte = 0);

// "2=256x256": the size index in decimal, "=" and the caption; empty for an index outside the table.
QString sizeListLine(IndexVersion version, int sizeIndex);

// The per-size cache file names. The folder is joined unchanged (callers pass it with its trailing
// separator). Windows 8 to 10 files take the prefix that the index file's own name gives:
// "thumbcache_" for "thumbcache_idx.db", "iconcache_" for "iconcache_idx.db", compared exactly; any
// other name gives no prefix and so no file name. An index outside the table gives the empty text.
QString vistaCacheFileName(const QString& folder, int sizeIndex);
QString win8CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName);
QString win81CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName);
QString win10CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName);
QString cacheFileName(IndexVersion version, const QString& folder, int sizeIndex, const QString& indexFileName);

// "thumbcache_", "iconcache_" or empty, from the file-name part of an index file's path.
QString cacheFilePrefix(const QString& indexFileName);
// The folder part of a path with its trailing separator; empty when the path names no folder.
QString folderOfFile(const QString& path);
