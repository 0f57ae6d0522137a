#include "core/reader_dispatch.h"

#include "core/errors.h"
#include "core/file_kind.h"
#include "core/log_sink.h"
#include "core/thumbCache.h"

// The XP reader (FindFirst14, ReadCatalog14, FindClose14) and the Vista to 10 readers (processVistaIdx,
// processWin7Idx, processWin8Idx, processWin10Idx, ReadVistaFile, ReadWin7File, ReadWin8File) are
// not part of this build yet: each kind is logged as having no reader and lists nothing.

namespace readers {
namespace {

void logAbsent(TthumbCache& cache, int line, const QString& reader)
{
    logError(cache.context().log,
             describeException(Exception(ErrorTag::badData, QStringLiteral("thumbCache"), line, reader,
                                         QStringLiteral("no reader for this kind of file in this build"))),
             LogCode::caught, cache.fileName());
}

QString cacheFileScanner(int fileTypeCode)
{
    switch (fileTypeCode) {
    case FileTypeCode::vistaCache: return QStringLiteral("ReadVistaFile");
    case FileTypeCode::win7Cache: return QStringLiteral("ReadWin7File");
    default: return QStringLiteral("ReadWin8File");
    }
}

QString indexReader(int fileTypeCode)
{
    switch (fileTypeCode) {
    case FileTypeCode::vistaIndex: return QStringLiteral("processVistaIdx");
    case FileTypeCode::win7Index: return QStringLiteral("processWin7Idx");
    case FileTypeCode::win8Index: return QStringLiteral("processWin8Idx");
    default: return QStringLiteral("processWin10Idx");
    }
}

} // namespace

int findFirst14(TthumbCache& cache, TcatalogState&, const QString&)
{
    logAbsent(cache, __LINE__, QStringLiteral("FindFirst14"));
    return -1;
}

void readCatalog14(TthumbCache& cache, TcatalogState&, const QString&)
{
    logAbsent(cache, __LINE__, QStringLiteral("ReadCatalog14"));
}

void findClose14(TcatalogState&) {}

void scanCacheFile(TthumbCache& cache, int fileTypeCode, const platform::ReadOnlyFile&)
{
    logAbsent(cache, __LINE__, cacheFileScanner(fileTypeCode));
}

void readIndexFile(TthumbCache& cache, int fileTypeCode, const QString&)
{
    logAbsent(cache, __LINE__, indexReader(fileTypeCode));
}

} // namespace readers
