#include "thumbcache/cache_file_scanner.h"

#include "base/engine_context.h"
#include "base/errors.h"
#include "base/guarded.h"
#include "base/progress_ticker.h"
#include "base/records.h"
#include "base/text_format.h"
#include "base/thumb_list.h"
#include "platform/byte_source.h"
#include "thumbcache/file_info_texts.h"
#include "thumbcache/image_type.h"

#include <array>
#include <memory>

namespace {

const QString kSourceName = QStringLiteral("thumbCache");

QString scannerName(CacheLayout layout)
{
    switch (layout) {
    case CacheLayout::Vista:
        return QStringLiteral("ReadVistaFile");
    case CacheLayout::Win7:
        return QStringLiteral("ReadWin7File");
    case CacheLayout::Win8:
        return QStringLiteral("ReadWin8File");
    }
    return {};
}

void addCacheEntryItem(ThumbList& list, int runningNumber, const CacheEntryHeader& entry, const QString& identifier,
                       const ListedEntryData& data, const QString& extension, int entryKind)
{
    auto record = std::make_unique<TaList>();
    record->entryKind = entryKind;
    record->setNumber(runningNumber);
    record->setName(identifier);
    record->hash = entry.hash();
    record->dataPosition = data.position;
    record->endPosition = data.end;
    record->dataLength = data.length;
    record->entryPosition = entry.at;
    if (!extension.isEmpty())
        record->setExtensionText(extension);
    record->inStorage = 0;
    list.add(std::move(record), {identifier, QString(), int64ToText(data.position)});
}

} // namespace

int scanCacheFile(CacheLayout layout, EngineContext& context, TfileInfo& info, const platform::ByteSource& file,
                  const QString& fileName, CacheScanStats* stats)
{
    const QString functionName = scannerName(layout);
    const qint64 fileSize = file.size();
    if (layout != CacheLayout::Win8) {
        // A Vista or Windows 7 file must hold 6 bytes beyond the length its version field gives.
        const std::optional<qint32> length = readUIntLE(file, 2, CacheFileHeaderField::formatVersion);
        if (length && fileSize < 6 + static_cast<qint64>(*length))
            return 0;
    }

    ProgressTicker progress(context.progress);
    progress.start(fileSize);
    std::array<std::byte, CacheFileHeaderField::length> headerBytes{};
    if (!file.readExactAt(0, headerBytes)) {
        progress.finish();
        throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                        QStringLiteral("cache file header: %1 bytes at 0, the file holds %2")
                            .arg(CacheFileHeaderField::length)
                            .arg(fileSize));
    }
    if (layout == CacheLayout::Win8)
        fillWin8FileHeader(info, context.strings, headerBytes);
    else
        fillVistaFileHeader(info, context.strings, headerBytes);
    const CacheFileHeader header = *decodeCacheFileHeader(headerBytes, layout);

    const int entryKind = cacheEntryKind(layout);
    CacheEntryWalk walk(file, header);
    int listed = 0;
    int walked = 0;
    const HandlerSite site{context.log, fileName, kSourceName, __LINE__, functionName};
    guardedVoid(site, [&] {
        while (const std::optional<CacheEntryHeader> entry = walk.next()) {
            ++walked;
            const std::optional<ListedEntryData> data = entryDataRule(layout, *entry).listed;
            if (!data)
                continue;
            if (context.list.full())
                throw Exception(ErrorTag::badData, kSourceName, __LINE__, functionName,
                                context.list.fullText(QStringLiteral("entries"), QStringLiteral("entries"), entry->at));
            const ByteSpan identifierBytes = walk.identifierBytes();
            const QString identifier = utf16LeText(reinterpret_cast<const char*>(identifierBytes.data()),
                                                   static_cast<qsizetype>(identifierBytes.size()));
            QString extension;
            if (data->length >= 0) {
                std::array<std::byte, kImageSignatureLength> leading{};
                if (!file.readExactAt(data->position, leading))
                    throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                                    QStringLiteral("image bytes: %1 at %2 of entry at %3, the file holds %4")
                                        .arg(kImageSignatureLength)
                                        .arg(data->position)
                                        .arg(entry->at)
                                        .arg(fileSize));
                extension = imageExtFromSignature(leading);
            }
            ++listed;
            addCacheEntryItem(context.list, listed, *entry, identifier, *data, extension, entryKind);
            progress.tick(data->position);
        }
        if (walk.end() == CacheWalkEnd::ReadFailed)
            throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                            QStringLiteral("entry read failed, the file holds %1 bytes").arg(fileSize));
    });
    progress.finish();
    if (stats) {
        stats->walked = walked;
        stats->listed = listed;
        stats->end = walk.end();
    }
    return listed;
}

int ReadVistaFile(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                  CacheScanStats* stats)
{
    return scanCacheFile(CacheLayout::Vista, context, info, file, fileName, stats);
}

int ReadWin7File(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                 CacheScanStats* stats)
{
    return scanCacheFile(CacheLayout::Win7, context, info, file, fileName, stats);
}

int ReadWin8File(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                 CacheScanStats* stats)
{
    return scanCacheFile(CacheLayout::Win8, context, info, file, fileName, stats);
}
