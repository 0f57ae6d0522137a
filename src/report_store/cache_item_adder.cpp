#include "report_store/cache_item_adder.h"

#include "opencache/thumbCache.h"
#include "base/file_info_groups.h"
#include "base/thumb_list.h"
#include "extract/extraction_status.h"
#include "extract/item_bytes.h"

#include <QFileInfo>

namespace report_store {

namespace {

// A FILETIME (100 ns steps since 1601) as local time; invalid for 0 or a value out of range.
QDateTime fromFileTime(const QString& text)
{
    bool ok = false;
    const qint64 ticks = text.toLongLong(&ok);
    constexpr qint64 kUnixEpochTicks = 116444736000000000LL;
    if (!ok || ticks <= 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpochTicks) / 10000).toLocalTime();
}

} // namespace

SourceCacheFile sourceCacheFileOf(TthumbCache& cache)
{
    const QFileInfo file(cache.fileName());
    SourceCacheFile source;
    source.FilePath = file.absolutePath();
    source.FileName = file.fileName();
    source.Size = static_cast<double>(getFileSize64(cache.fileName()));
    source.Thumbnails = cache.context().list.count();
    source.Version = cache.versionByte();
    source.WinType = cache.typeName();
    // An XP database's thumbnails share one picture size; the caches of later systems hold many.
    if (infoFamilyOf(cache.generation()) == InfoFamily::xpDatabase)
        source.ImageDimension = QString(cache.fileInfo().text(InfoSlot::xpPictureSize)).remove(QLatin1Char(' '));
    source.FileHeaders = fileHeaderLines(cache.generation(), cache.fileInfo()).mid(0, 30);
    return source;
}

std::optional<CacheItem> readCacheItem(TthumbCache& cache, int itemIndex, QString* why)
{
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const TaList* record = cache.context().list.record(itemIndex);
    if (!record)
        return refuse(QStringLiteral("no item %1 in the list").arg(itemIndex));
    auto item = extract::extractListItemBytes(cache, itemIndex);
    const TcontentRec& status = cache.extractionStatus();
    if (!item) {
        const QString reason = ExtractionStatus::field(status, ExtractionStatus::statusText);
        return refuse(reason.isEmpty() ? QStringLiteral("the item holds no image data") : reason);
    }
    CacheItem result;
    result.bytes = std::move(item->bytes);
    ThumbContentFields& fields = result.fields;
    fields.Number = record->number();
    // Index entries carry no name: they are known by their identifier, or failing that their hash.
    fields.OriginalName = record->name();
    if (fields.OriginalName.isEmpty())
        fields.OriginalName = ExtractionStatus::field(status, ExtractionStatus::externalFileRef);
    if (fields.OriginalName.isEmpty() && record->hash != 0)
        fields.OriginalName = QStringLiteral("%1").arg(record->hash, 16, 16, QLatin1Char('0'));
    fields.ModifiedDate = fromFileTime(record->fileTimeText());
    fields.FileName = record->inStorage == 1 ? QFileInfo(record->name()).completeBaseName() : record->name();
    const QString extension = ExtractionStatus::field(status, ExtractionStatus::fileExt);
    fields.FileExt = extension.isEmpty() ? item->extension : extension;
    fields.ExternalFileRef = ExtractionStatus::field(status, ExtractionStatus::externalFileRef);
    fields.InternalFileKey = ExtractionStatus::field(status, ExtractionStatus::internalFileKey);
    if (record->pictureWidth() > 0 && record->pictureHeight() > 0)
        fields.ImageDimension = QStringLiteral("%1x%2").arg(record->pictureWidth()).arg(record->pictureHeight());
    fields.ExtractedFrom = ExtractionStatus::field(status, ExtractionStatus::sourceFile);
    return result;
}

AddResult addCacheItem(StoreSession& session, int reportId, TthumbCache& cache, int itemIndex)
{
    QString why;
    const std::optional<CacheItem> item = readCacheItem(cache, itemIndex, &why);
    if (!item)
        return {AddOutcome::Refused, 0, why};
    return addThumbnail(session, reportId, item->bytes, item->fields, sourceCacheFileOf(cache));
}

} // namespace report_store
