#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>

#include <span>

// The size tables themselves (sizeTable, idxDisplayOrder, sizeCount) are columns of the generation
// table. Three orders are not to be mixed up: the table order (size indexes, resolver work, chooser
// lines), the display order (largest picture first, tried when drawing), and the slot order of
// TaList::sizeOffset.

// An index entry's sizes text: the piece of each size whose bit is set in `sizeMask` (bit i for size
// index i), in table order; `noImageText` when none is.
QString sizesText(IndexVersion version, quint32 sizeMask, const QString& noImageText);
// The same for a listed record from its offsets; empty for a record of no index.
QString sizesText(const TaList& record, const QString& noImageText);

// The size index of `size` in the version's table; -1 when the version has no such size.
int sizeIndexOf(IndexVersion version, CacheSize size);
// The offset a record of `version` keeps for `size`; throws std::out_of_range for a size the version lacks.
quint32& sizeOffsetOf(TaList& record, IndexVersion version, CacheSize size);
// The offset a listed index entry keeps for `size`, by the entry's own version; 0 for none.
quint32 sizeOffsetOf(const TaList& record, CacheSize size);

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
