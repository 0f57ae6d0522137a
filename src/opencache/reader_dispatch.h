#pragma once

#include "base/generation.h"

#include <QString>

class TthumbCache;
struct TcatalogState;
namespace platform {
class ReadOnlyFile;
}

// The one place where the open-cache object meets the format readers of xp/ and thumbcache/.
namespace readers {

// XP thumbnail database: open (0 = success), walk the Catalog into the list, close.
int findFirst14(TthumbCache& cache, TcatalogState& state, const QString& fileName);
void readCatalog14(TthumbCache& cache, TcatalogState& state, const QString& fileName);
void findClose14(TcatalogState& state);

// A single cache file of a cache-file generation, already open: its cache layout picks the scanner.
// Lists its entries and fills its header texts. Failures are logged inside; other generations do nothing.
void scanCacheFile(TthumbCache& cache, FileGeneration generation, const platform::ReadOnlyFile& file);

// An index file of an index generation: its index layout picks the reader. Lists its entries and
// fills its header and size texts; other generations do nothing.
void readIndexFile(TthumbCache& cache, FileGeneration generation, const QString& fileName);

} // namespace readers
