#include "report_store/thumb_writer.h"

#include "platform/md5.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/thumbs_container.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

namespace report_store {

namespace {

QString folderWithSeparator(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace

ContentRow storedContentRow(const ContentRow& fields)
{
    ContentRow row;
    row.Number = fields.Number;
    row.OriginalName = fields.OriginalName;
    row.ModifiedDate = fields.ModifiedDate;
    row.FileName = fields.FileName;
    row.FileExt = fields.FileExt;
    row.ExternalFileRef = fields.ExternalFileRef;
    row.InternalFileKey = fields.InternalFileKey;
    row.ImageDimension = fields.ImageDimension;
    row.ExtractedFrom = fields.ExtractedFrom;
    return row;
}

SourceRow storedSourceRow(const SourceRow& source)
{
    SourceRow row = source;
    row.FilePath = folderWithSeparator(source.FilePath);
    row.FileHeaders = source.FileHeaders.mid(0, qsizetype(fields::source::kFileHeader.size()));
    return row;
}

namespace {

// What makes an entry the same entry of its source file: its key, else its number in the file (from
// 1). Empty for a thumbnail that has neither, which is never taken for another.
QString entryKey(qint32 sourceId, const QString& key, qint32 number)
{
    if (!key.isEmpty())
        return QString::number(sourceId) + QLatin1Char(':') + key;
    return number > 0 ? QString::number(sourceId) + QLatin1Char('#') + QString::number(number) : QString();
}

QString sourceKey(const QString& folder, const QString& name, double size)
{
    return folderWithSeparator(folder) + QLatin1Char('\n') + name + QLatin1Char('\n') + QString::number(size, 'f', 0);
}

constexpr qint32 kLargestId = std::numeric_limits<qint32>::max();

// The first row read for a key is the one that stands for it.
template <class Value>
void keepFirst(QHash<QString, Value>& hash, const QString& key, const Value& value)
{
    if (!hash.contains(key))
        hash.insert(key, value);
}

} // namespace

// The row of fileinfo.zub for the batch's one source file: the first that describes it, or one appended.
class ThumbnailAddBatch::SourceRows {
public:
    SourceRows(const QString& storeFolder, const SourceRow& source) : storeFolder_(storeFolder), source_(source)
    {
        const QString key = sourceKey(source.FilePath, source.FileName, source.Size);
        file_ = report_store::RecordsetAppender::open(storePath(storeFolder, fileInfoFileName()), fileInfoFields());
        file_->forEachRow([this, &key](const std::vector<FieldValue>& values) {
            const auto row = rowFrom<SourceRow>(values);
            largestId_ = std::max(largestId_, row.Id);
            if (!id_ && sourceKey(row.FilePath, row.FileName, row.Size) == key)
                id_ = row.Id;
        });
    }

    // The Id of the source's row, appended at the first ask when there is none; an error when no Id is
    // left to give.
    StoreResult<qint32> id()
    {
        if (id_)
            return *id_;
        // Rows whose source row was lost still name its Id: a new source file takes one above theirs too.
        largestId_ = std::max(largestId_, largestNamedSourceId(storeFolder_));
        if (largestId_ >= kLargestId)
            return StoreError{QStringLiteral("the store names a source file with the Id %1; no further Id can be given")
                                  .arg(largestId_)};
        SourceRow row = storedSourceRow(source_);
        row.Id = ++largestId_;
        file_->append(valuesOf(row));
        id_ = largestId_;
        return *id_;
    }

    void commit() { file_->commit(); }

private:
    QString storeFolder_;
    const SourceRow& source_;
    std::unique_ptr<report_store::RecordsetAppender> file_;
    std::optional<qint32> id_;
    qint32 largestId_ = 0;
};

namespace {

// Where the rows of a report say their bytes lie: each range's end, and the first and the furthest range
// with the MD5 their bytes were stored with.
class StoredBytes {
public:
    void note(qint32 rowId, const ContainerRange& range, const QString& md5)
    {
        const qint64 end = range.end();
        ends_.push_back(end);
        if (ends_.size() == 1)
            first_ = {rowId, range, md5};
        if (end > furthest_.range.end())
            furthest_ = {rowId, range, md5};
    }
    qint64 furthestEnd() const { return furthest_.range.end(); }
    // How many rows name bytes past `size`.
    qsizetype rowsPast(qint64 size) const
    {
        return std::count_if(ends_.begin(), ends_.end(), [size](qint64 end) { return end > size; });
    }
    // The bytes of the first and the furthest row, hashed: a container replaced by another file, or
    // changed, fails here (one read each, whatever the report's size). The refusal, naming the row whose
    // bytes are not there and the way on; empty when they match.
    QString mismatch(ThumbsContainer& container) const
    {
        for (const Named* named : {&first_, &furthest_}) {
            if (named->md5.isEmpty() || named->range.length == 0)
                continue;
            if (const auto bytes = container.readNamed(named->range, named->md5); !bytes)
                return QStringLiteral("%1: the stored thumbnail with the Id %2 no longer finds its bytes there (%3). "
                                      "Delete that thumbnail, or add into another report; nothing was added")
                    .arg(container.path())
                    .arg(named->rowId)
                    .arg(bytes.errorText());
        }
        return {};
    }

private:
    struct Named {
        qint32 rowId = 0;
        ContainerRange range;
        QString md5;
    };
    std::vector<qint64> ends_;
    Named first_;
    Named furthest_;
};

// The report's container, taken for the add only when it still holds every byte its rows name: one
// that is missing, shorter than its rows or replaced would have the add write new thumbnails where old
// rows say theirs lie. Throws the refusal, which names the container and what its rows would lose.
std::shared_ptr<ThumbsContainer> containerHolding(ReportStore& store, int reportId, const StoredBytes& stored)
{
    const QString path = store.thumbsPath(reportId);
    const qint64 needed = stored.furthestEnd();
    auto container = store.containerForAdd(reportId, needed > 0);
    if (!container && needed == 0)
        throw report_store::RecordsetError(container.errorText());
    if (!container)
        throw report_store::RecordsetError(
            QStringLiteral("%1 is gone or cannot be opened (%2), and %3 rows of the report name bytes in it; "
                           "nothing was added")
                .arg(path, container.errorText())
                .arg(stored.rowsPast(0)));
    const qint64 size = (*container)->size();
    if (size < needed)
        throw report_store::RecordsetError(
            QStringLiteral("%1 holds %2 bytes, but %3 rows of the report name bytes up to byte %4: they would "
                           "lose their bytes to what is added; nothing was added")
                .arg(path)
                .arg(size)
                .arg(stored.rowsPast(size))
                .arg(needed));
    if (const QString mismatch = stored.mismatch(**container); !mismatch.isEmpty())
        throw report_store::RecordsetError(mismatch);
    return std::move(*container);
}

// A range of the container that rows with one MD5 share. `checked`: its bytes are known to hash to it,
// read back in this batch or appended by it.
struct SharedRange {
    ContainerRange range;
    bool checked = false;
};

} // namespace

// One report of the batch: its content file and its container.
class ThumbnailAddBatch::Report {
public:
    Report(ReportStore& store, int reportId) : store_(store), reportId_(reportId)
    {
        const StoreResult<qint32> storedNext = store.nextContentId(reportId);
        if (!storedNext)
            throw report_store::RecordsetError(storedNext.errorText());
        storedNext_ = *storedNext;
        content_ = report_store::RecordsetAppender::open(store.contentPath(reportId), contentFields());
        StoredBytes stored;
        content_->forEachRow([this, &stored](const std::vector<FieldValue>& values) {
            const auto row = rowFrom<ContentRow>(values);
            largestId_ = std::max(largestId_, row.Id);
            keepFirst(entries_, entryKey(row.originalThumbsDbId, row.InternalFileKey, row.Number), row.Id);
            if (const auto range = rangeOfRow(row.fileOffsetHigh, row.fileOffsetLow, row.ThumbLen)) {
                keepFirst(ranges_, row.hashMD5.toLower(), SharedRange{*range, false});
                stored.note(row.Id, *range, row.hashMD5);
            }
        });
        // A row deleted since keeps its Id used: the next one starts above what was ever given.
        largestId_ = std::max(largestId_, storedNext_ - 1);
        givenBefore_ = largestId_;
        container_ = containerHolding(store, reportId, stored);
    }

    // Why no row can be added, when no Id is left to give.
    QString idRefusal() const
    {
        if (storedNext_ >= kLargestId)
            return QStringLiteral("servicer.zub gives the report the content Id %1 next; no further Id can be given")
                .arg(storedNext_);
        return largestId_ >= kLargestId
            ? QStringLiteral("the report holds a thumbnail with the Id %1; no further Id can be given").arg(largestId_)
            : QString();
    }

    AddResult add(QByteArrayView bytes, const ContentRow& fields, qint32 sourceId)
    {
        const QString key = entryKey(sourceId, fields.InternalFileKey, fields.Number);
        if (const auto found = entries_.constFind(key); !key.isEmpty() && found != entries_.constEnd())
            return {AddOutcome::AlreadyStored, *found, {}};
        const QString md5 = platform::md5Hex(bytes);
        // Equal bytes are stored once and named by every row that holds them; a stored range only while
        // it still holds them, or the new rows would show the damage as their own picture.
        auto shared = ranges_.find(md5);
        if (shared != ranges_.end() && shared->range.length == bytes.size() && !shared->checked)
            shared->checked = container_->readNamed(shared->range, md5).ok();
        if (shared == ranges_.end() || shared->range.length != bytes.size() || !shared->checked) {
            const auto position = container_->append(bytes);
            if (!position)
                return {AddOutcome::Failed, 0, position.errorText()};
            shared = ranges_.insert(md5, SharedRange{ContainerRange{*position, bytes.size()}, true});
        }
        const SplitPosition split = splitPosition(shared->range.position);
        ContentRow row = storedContentRow(fields);
        row.Id = ++largestId_;
        row.originalThumbsDbId = sourceId;
        row.fileOffsetHigh = split.fileOffsetHigh;
        row.fileOffsetLow = split.fileOffsetLow;
        row.ThumbLen = static_cast<double>(bytes.size());
        row.hashMD5 = md5;
        content_->append(valuesOf(row));
        if (!key.isEmpty())
            entries_.insert(key, largestId_);
        return {AddOutcome::Added, largestId_, {}};
    }

    void syncContainer()
    {
        if (const StoreStatus synced = container_->sync(); !synced)
            throw report_store::RecordsetError(synced.errorText());
    }
    // The next Id first: a kill between the two commits leaves Ids unused, never given twice.
    void commit()
    {
        if (largestId_ > givenBefore_)
            if (const StoreStatus kept =
                    store_.keepNextContentId(reportId_, qint32(std::min(largestId_, kLargestId - 1) + 1));
                !kept)
                throw report_store::RecordsetError(kept.errorText());
        content_->commit();
    }

private:
    ReportStore& store_;
    int reportId_;
    qint32 storedNext_ = 0; // the store's next content Id of the report
    qint32 givenBefore_ = 0; // the largest Id used before the batch
    std::unique_ptr<report_store::RecordsetAppender> content_;
    std::shared_ptr<ThumbsContainer> container_;
    QHash<QString, qint32> entries_;
    QHash<QString, SharedRange> ranges_;
    qint32 largestId_ = 0;
};

ThumbnailAddBatch::ThumbnailAddBatch(ReportStore& store, SourceRow source) : store_(store), source_(std::move(source))
{}

ThumbnailAddBatch::~ThumbnailAddBatch() = default;

StoreResult<ThumbnailAddBatch::Report*> ThumbnailAddBatch::reportFor(int reportId)
{
    if (const auto refused = refusedReports_.find(reportId); refused != refusedReports_.end())
        return StoreError{refused->second};
    auto& report = reports_[reportId];
    if (!report) {
        auto opened = storeCall([&] { return std::make_unique<Report>(store_, reportId); });
        if (!opened) {
            reports_.erase(reportId);
            refusedReports_.emplace(reportId, opened.errorText());
            return StoreError{opened.errorText()};
        }
        report = std::move(*opened);
    }
    return report.get();
}

AddResult ThumbnailAddBatch::add(int reportId, QByteArrayView bytes, const ContentRow& fields)
{
    if (bytes.size() > std::numeric_limits<qint32>::max())
        return {AddOutcome::Refused, 0,
                QStringLiteral("a thumbnail of %1 bytes is larger than a report can hold").arg(bytes.size())};
    try {
        const StoreResult<Report*> report = reportFor(reportId);
        if (!report)
            return {AddOutcome::Refused, 0, report.errorText()};
        if (const QString refusal = (*report)->idRefusal(); !refusal.isEmpty())
            return {AddOutcome::Refused, 0, refusal};
        // Every thumbnail of the batch comes from the one source file: its row is looked up once.
        if (!sourceRows_)
            sourceRows_ = std::make_unique<SourceRows>(store_.folder(), source_);
        const StoreResult<qint32> sourceId = sourceRows_->id();
        if (!sourceId)
            return {AddOutcome::Refused, 0, sourceId.errorText()};
        return (*report)->add(bytes, fields, *sourceId);
    } catch (const std::exception& failure) {
        return {AddOutcome::Failed, 0, QString::fromUtf8(failure.what())};
    }
}

QStringList ThumbnailAddBatch::commit()
{
    QStringList failures;
    const auto lose = [&](int reportId, const std::exception& failure) {
        failures << QString::fromUtf8(failure.what());
        reportsLost_ << reportId;
    };
    // The bytes first: a committed row never names a byte that is not on the disk.
    for (auto it = reports_.begin(); it != reports_.end();) {
        try {
            it->second->syncContainer();
            ++it;
        } catch (const std::exception& failure) {
            lose(it->first, failure);
            it = reports_.erase(it);
        }
    }
    try {
        if (sourceRows_)
            sourceRows_->commit();
    } catch (const std::exception& failure) {
        // Without their source rows the content rows would name nothing.
        failures << QString::fromUtf8(failure.what());
        for (const auto& [id, report] : reports_)
            reportsLost_ << id;
        reports_.clear();
    }
    for (auto& [id, report] : reports_) {
        try {
            report->commit();
        } catch (const std::exception& failure) {
            lose(id, failure);
        }
    }
    reports_.clear();
    sourceRows_.reset();
    return failures;
}

AddResult addThumbnail(ReportStore& store, int reportId, QByteArrayView bytes, const ContentRow& fields,
                       const SourceRow& source)
{
    const std::unique_ptr<ThumbnailAddBatch> batch = store.beginAdd(source);
    AddResult result = batch->add(reportId, bytes, fields);
    const QStringList failures = batch->commit();
    if (!failures.isEmpty() && result.outcome == AddOutcome::Added)
        result = {AddOutcome::Failed, 0, failures.join(QLatin1Char('\n'))};
    return result;
}

} // namespace report_store
