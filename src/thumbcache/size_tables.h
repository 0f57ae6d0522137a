#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>

#include <span>

// The size tables themselves (sizeTable, idxDisplayOrder, sizeCount) are columns of the generation
// table. Three orders are not to be mixed up: the table order (size indexes, resolver work, chooser
// lines), the display order (largest picture first, tried when drawing), and the slot order of
// TaList::sizeOffsets.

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
