#include "opencache/reader_dispatch.h"

#include "base/file_kind.h"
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

void scanCacheFile(TthumbCache& cache, int fileTypeCode, const platform::ReadOnlyFile& file)
{
    switch (fileTypeCode) {
    case FileTypeCode::vistaCache:
        ReadVistaFile(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    case FileTypeCode::win7Cache:
        ReadWin7File(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    case FileTypeCode::win8Cache:
        ReadWin8File(cache.context(), cache.fileInfo(), file, cache.fileName());
        break;
    default:
        break;
    }
}

void readIndexFile(TthumbCache& cache, int fileTypeCode, const QString& fileName)
{
    switch (fileTypeCode) {
    case FileTypeCode::vistaIndex:
        processVistaIdx(cache.context(), cache.fileInfo(), fileName);
        break;
    case FileTypeCode::win7Index:
        processWin7Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    case FileTypeCode::win8Index:
        processWin8Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    case FileTypeCode::win10Index:
        processWin10Idx(cache.context(), cache.fileInfo(), fileName);
        break;
    default:
        break;
    }
}

} // namespace readers
