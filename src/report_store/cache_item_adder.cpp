/*
 * Reads thumbnails listed in an open thumbnail cache and adds them to one or more reports of the
 * report store. readCacheItem extracts one list item's bytes and builds its content-row fields
 * from the list record, the extraction status and the decoded picture. CacheItemBatch begins a
 * single store add batch with the cache's description from sourceCacheFileOf, passes every
 * readable item to each chosen report and tallies outcomes per report. Its commit() must come
 * after the add() calls; it finishes the store batch and corrects the tallies of reports whose
 * rows were lost. addCacheItems and addCacheItem wrap one batch for a list of items or for a
 * single item.
 */
#include "report_store/cache_item_adder.h"

#include "base/file_info_groups.h"
#include "base/thumb_list.h"
#include "extract/extraction_batch.h"
#include "extract/extraction_status.h"
#include "extract/item_bytes.h"
#include "opencache/thumbCache.h"
#include "platform/image_decoder.h"

#include "report_store/report_store.h"

#include <QFileInfo>

namespace report_store {

namespace {

// A FILETIME (100 ns steps since 1601) as local time; invalid for 0 or a value out of range.
QDateTime fromFileTime(const QString& text)
{
    // Text that is not a number, and any count of zero or below, gives an invalid QDateTime.
    bool ok = false;
    const qint64 ticks = text.toLongLong(&ok);
    constexpr qint64 kUnixEpochTicks = 116444736000000000LL;
    if (!ok || ticks <= 0)
        return {};
    // Dividing by 10000 turns 100 ns steps into milliseconds; ticks equal to kUnixEpochTicks give
    // 0 ms.
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpochTicks) / 10000).toLocalTime();
}

} // namespace

SourceRow sourceCacheFileOf(TthumbCache& cache)
{
    const QFileInfo file(cache.fileName());
    SourceRow source;
    source.FilePath = file.absolutePath();
    source.FileName = file.fileName();
    // Version falls back to 0 when shownVersion has no value.
    source.Size = static_cast<double>(getFileSize64(cache.fileName()));
    source.Thumbnails = cache.context().list.count();
    source.Version = static_cast<qint32>(shownVersion(cache.generation(), cache.fileInfo()).value_or(0));
    source.WinType = cache.typeName();
    // An XP database's thumbnails share one picture size; the caches of later systems hold many.
    if (infoFamilyOf(cache.generation()) == InfoFamily::xpDatabase)
        source.ImageDimension = QString(cache.fileInfo().text(InfoSlot::xpPictureSize)).remove(QLatin1Char(' '));
    // Only the first 30 header lines are kept.
    source.FileHeaders = fileHeaderLines(cache.generation(), cache.fileInfo()).mid(0, 30);
    return source;
}

std::optional<CacheItem> readCacheItem(TthumbCache& cache, int itemIndex, QString* why, extract::ExtractionBatch* batch)
{
    // The reason is written only when the caller passed `why`; std::nullopt converts to the empty
    // optional result.
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // A null record means the index is outside the list, so nothing is extracted.
    const TaList* record = cache.context().list.record(itemIndex);
    if (!record)
        return refuse(QStringLiteral("no item %1 in the list").arg(itemIndex));
    auto item = extract::extractListItemBytes(cache, itemIndex, extract::kAutomaticSize, batch);
    const TcontentRec& status = cache.extractionStatus();
    // The reason comes from the extraction status text, with a fixed text when the status gives
    // none.
    if (!item) {
        const QString reason = ExtractionStatus::field(status, ExtractionStatus::statusText);
        return refuse(reason.isEmpty() ? QStringLiteral("the item holds no image data") : reason);
    }
    CacheItem result;
    result.bytes = std::move(item->bytes);
    ContentRow& fields = result.fields;
    fields.Number = record->number();
    // Index entries carry no name: they are known by their identifier, or failing that their hash.
    fields.OriginalName = record->name();
    if (fields.OriginalName.isEmpty())
        fields.OriginalName = ExtractionStatus::field(status, ExtractionStatus::externalFileRef);
    // The hash is written as 16 zero-padded hex digits, e.g. 0xAB gives "00000000000000ab".
    if (fields.OriginalName.isEmpty() && record->hash != 0)
        fields.OriginalName = QStringLiteral("%1").arg(record->hash, 16, 16, QLatin1Char('0'));
    fields.ModifiedDate = fromFileTime(record->fileTimeText());
    // For inStorage 1 only the last suffix is dropped ("a.b.jpg" gives "a.b"); otherwise the whole
    // name is kept.
    fields.FileName = record->inStorage == 1 ? QFileInfo(record->name()).completeBaseName() : record->name();
    const QString extension = ExtractionStatus::field(status, ExtractionStatus::fileExt);
    fields.FileExt = extension.isEmpty() ? item->extension : extension;
    fields.ExternalFileRef = ExtractionStatus::field(status, ExtractionStatus::externalFileRef);
    fields.InternalFileKey = ExtractionStatus::field(status, ExtractionStatus::internalFileKey);
    // As the window and the documents show a stored thumbnail: the picture's own size.
    const QSize size = platform::ImageDecoder(result.bytes).size();
    // The decoded size wins; the record's size is used only when both sides are positive, e.g.
    // "96x96"; with neither, ImageDimension stays empty.
    if (size.isValid() && !size.isEmpty())
        fields.ImageDimension = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    else if (record->pictureWidth() > 0 && record->pictureHeight() > 0)
        fields.ImageDimension = QStringLiteral("%1x%2").arg(record->pictureWidth()).arg(record->pictureHeight());
    fields.ExtractedFrom = ExtractionStatus::field(status, ExtractionStatus::sourceFile);
    return result;
}

CacheItemBatch::CacheItemBatch(ReportStore& store, TthumbCache& cache, QList<int> reports)
    : cache_(cache), reports_(std::move(reports)), batch_(store.beginAdd(sourceCacheFileOf(cache))),
      extraction_(std::make_unique<extract::ExtractionBatch>())
{
    // counts_[report] creates a zeroed entry for each report, so reports with no results still
    // appear in countsOf and the sums; a repeated report id shares one entry.
    for (const int report : reports_)
        counts_[report];
}

CacheItemBatch::~CacheItemBatch() = default;

std::vector<std::pair<int, AddResult>> CacheItemBatch::add(int itemIndex)
{
    // Every call counts, whether or not the item could be read.
    ++entries_;
    QString why;
    const std::optional<CacheItem> item = readCacheItem(cache_, itemIndex, &why, extraction_.get());
    if (!item) {
        // The extraction says why an entry holds no picture, and an index entry that points into no
        // cache file has none; otherwise the read failed, and no report got the picture.
        const TaList* record = cache_.context().list.record(itemIndex);
        // This reads the status left by the extraction just attempted for this item.
        const bool empty = !ExtractionStatus::field(cache_.extractionStatus(), ExtractionStatus::statusText).isEmpty()
            || (record && record->pointsIntoNoCacheFile());
        if (empty)
            ++withoutPicture_;
        else
            for (auto& [report, counts] : counts_)
                ++counts.notStored;
        // A single result under report 0 stands for all reports.
        return {{0, AddResult{empty ? AddOutcome::NoImage : AddOutcome::Failed, 0, why}}};
    }
    std::vector<std::pair<int, AddResult>> results;
    for (const int report : reports_) {
        // Each report gets the same bytes and fields. A report listed twice is added twice and
        // both outcomes fall into its one entry.
        AddResult result = batch_->add(report, item->bytes, item->fields);
        ReportCounts& counts = counts_[report];
        ++(result.outcome == AddOutcome::Added               ? counts.added
               : result.outcome == AddOutcome::AlreadyStored ? counts.alreadyStored
                                                             : counts.notStored);
        results.emplace_back(report, std::move(result));
    }
    return results;
}

QStringList CacheItemBatch::commit()
{
    // Example: a lost report with added 5 and notStored 1 ends with added 0 and notStored 6.
    QStringList failures = batch_->commit();
    // What a lost report's rows held is not in the store; no count may say otherwise.
    for (const int report : batch_->reportsLost()) {
        ReportCounts& counts = counts_[report];
        counts.notStored += counts.added;
        counts.added = 0;
    }
    return failures;
}

const CacheItemBatch::ReportCounts& CacheItemBatch::countsOf(int reportId) const
{
    // The static entry lets an unknown report id return a reference to all-zero counts.
    static const ReportCounts none;
    const auto found = counts_.find(reportId);
    return found == counts_.end() ? none : found->second;
}

namespace {

// The pointer to member picks which counter is summed over all reports.
int sumOf(const std::map<int, CacheItemBatch::ReportCounts>& counts, int CacheItemBatch::ReportCounts::* count)
{
    int sum = 0;
    for (const auto& [report, each] : counts)
        sum += each.*count;
    return sum;
}

} // namespace

int CacheItemBatch::added() const
{
    return sumOf(counts_, &ReportCounts::added);
}

int CacheItemBatch::alreadyStored() const
{
    return sumOf(counts_, &ReportCounts::alreadyStored);
}

int CacheItemBatch::notStored() const
{
    return sumOf(counts_, &ReportCounts::notStored);
}

AddSummary addCacheItems(ReportStore& store, TthumbCache& cache, const QList<int>& reports,
                         const std::vector<int>& itemIndexes)
{
    CacheItemBatch batch(store, cache, reports);
    AddSummary summary;
    for (const int itemIndex : itemIndexes)
        for (const auto& [report, result] : batch.add(itemIndex))
            if (result.outcome != AddOutcome::Added && result.outcome != AddOutcome::AlreadyStored)
                summary.errors << result.error;
    // Commit failures follow the per-item errors, and added is read after the commit so lost
    // reports no longer count.
    summary.errors << batch.commit();
    summary.added = batch.added();
    summary.alreadyStored = batch.alreadyStored();
    return summary;
}

AddResult addCacheItem(ReportStore& store, int reportId, TthumbCache& cache, int itemIndex)
{
    CacheItemBatch batch(store, cache, {reportId});
    // add() always yields one pair here: either the item failure or the one report's result.
    AddResult result = batch.add(itemIndex).front().second;
    const QStringList failures = batch.commit();
    // Only an Added result is turned into Failed, with the failure lines joined by newlines; other
    // outcomes stay as they are.
    if (!failures.isEmpty() && result.outcome == AddOutcome::Added)
        result = {AddOutcome::Failed, 0, failures.join(QLatin1Char('\n'))};
    return result;
}

} // namespace report_store
