/*
 * Forwards the open cache's requests to the format readers, handing over the cache's engine
 * context, file info and file name so that those readers write straight into the shared list and
 * header texts. The three XP functions only pass through; the two dispatchers turn a generation
 * into its layout and call the one reader of that layout.
 */
#include "opencache/reader_dispatch.h"

#include "opencache/thumbCache.h"
#include "platform/file_io.h"
#include "thumbcache/cache_file_scanner.h"
#include "thumbcache/index_reader.h"
#include "xp/thumbsDb14.h"

namespace readers {

int findFirst14(TthumbCache& cache, TcatalogState& state, const QString& fileName)
{
    return FindFirst14(cache.context(), state, fileName);
}

void readCatalog14(TthumbCache& cache, TcatalogState& state, const QString& fileName)
{
    ReadCatalog14(cache.context(), state, fileName);
}

void findClose14(TcatalogState& state)
{
    FindClose14(state);
}

void scanCacheFile(TthumbCache& cache, FileGeneration generation, const platform::ReadOnlyFile& file)
{
    if (!isCacheFile(generation))
        return;
    // A cache-file generation without a cache layout falls back to the Vista scanner rather than
    // being skipped.
    switch (cacheLayoutOf(generation).value_or(CacheLayout::Vista)) {
    case CacheLayout::Vista:
        ReadVistaFile(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    case CacheLayout::Win7:
        ReadWin7File(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    case CacheLayout::Win8:
        ReadWin8File(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    }
}

void readIndexFile(TthumbCache& cache, FileGeneration generation, const QString& fileName)
{
    // An empty optional means the generation is not an index, which ends the call before any
    // reader is chosen.
    const std::optional<IndexVersion> version = indexLayoutOf(generation);
    if (!version)
        return;
    switch (*version) {
    case IndexVersion::Vista:
        processVistaIdx(cache.context(), cache.fileInfo(), fileName);
        break;
    case IndexVersion::Win7:
        processWin7Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    case IndexVersion::Win8:
    // The Windows 8 and 8.1 index versions share a single reader.
    case IndexVersion::Win81:
        processWin8Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    case IndexVersion::Win10:
        processWin10Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    }
}

} // namespace readers
