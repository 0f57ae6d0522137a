#pragma once

#include <QString>

class TthumbCache;
struct TcatalogState;
namespace platform { class ReadOnlyFile; }

// The one place where the open-cache object meets the format readers of xp/ and thumbcache/.
namespace readers {

// XP thumbnail database: open (0 = success), walk the Catalog into the list, close.
int findFirst14(TthumbCache& cache, TcatalogState& state, const QString& fileName);
void readCatalog14(TthumbCache& cache, TcatalogState& state, const QString& fileName);
void findClose14(TcatalogState& state);

// A single cache file of file type code 2 (Vista), 5 (Windows 7) or 6 (Windows 8 to 10), already open.
// Lists its entries and fills its header texts. Failures are logged inside.
void scanCacheFile(TthumbCache& cache, int fileTypeCode, const platform::ReadOnlyFile& file);

// An index file of file type code 3, 4, 8 or 10. Lists its entries and fills its header and size texts.
void readIndexFile(TthumbCache& cache, int fileTypeCode, const QString& fileName);

} // namespace readers
