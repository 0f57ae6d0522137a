#include "report_store/thumb_writer.h"

#include "platform/md5.h"
#include "platform/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"
#include "report_store/thumbs_container.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace report_store {

using platform::Recordset;

namespace {

QString folderWithSeparator(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace

void setSourceFields(Recordset& fileInfo, const SourceCacheFile& source)
{
    fileInfo.setValue(QStringLiteral("FileName"), source.FileName);
    fileInfo.setValue(QStringLiteral("FilePath"), folderWithSeparator(source.FilePath));
    fileInfo.setValue(QStringLiteral("Size"), source.Size);
    fileInfo.setValue(QStringLiteral("Thumbnails"), source.Thumbnails);
    fileInfo.setValue(QStringLiteral("Version"), source.Version);
    fileInfo.setValue(QStringLiteral("ImageDimension"), source.ImageDimension);
    fileInfo.setValue(QStringLiteral("WinType"), source.WinType);
    for (int i = 0; i < std::min<qsizetype>(source.FileHeaders.size(), 30); ++i)
        fileInfo.setValue(QStringLiteral("FileHeader%1").arg(i + 1), source.FileHeaders[i]);
}

void setContentFields(Recordset& content, const ThumbContentFields& fields)
{
    content.setValue(QStringLiteral("Number"), fields.Number);
    content.setValue(QStringLiteral("OriginalName"), fields.OriginalName);
    if (fields.ModifiedDate.isValid())
        content.setValue(QStringLiteral("ModifiedDate"), fields.ModifiedDate);
    content.setValue(QStringLiteral("FileName"), fields.FileName);
    content.setValue(QStringLiteral("FileExt"), fields.FileExt);
    content.setValue(QStringLiteral("ExternalFileRef"), fields.ExternalFileRef);
    content.setValue(QStringLiteral("InternalFileKey"), fields.InternalFileKey);
    content.setValue(QStringLiteral("ImageDimension"), fields.ImageDimension);
    content.setValue(QStringLiteral("ExtractedFrom"), fields.ExtractedFrom);
}

namespace {

using platform::FieldDef;
using platform::FieldValue;

size_t indexOf(const std::vector<FieldDef>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    throw platform::RecordsetError(QStringLiteral("the store has no field %1").arg(name));
}

// Reads and writes rows of one layout by field name.
class RowAccess {
public:
    explicit RowAccess(const std::vector<FieldDef>& fields) : fields_(fields) {}
    const FieldValue& get(const std::vector<FieldValue>& row, const char* name) const
    {
        return row[indexOf(fields_, QString::fromLatin1(name))];
    }
    qint32 integer(const std::vector<FieldValue>& row, const char* name) const
    {
        const auto* value = std::get_if<qint32>(&get(row, name));
        return value ? *value : 0;
    }
    double number(const std::vector<FieldValue>& row, const char* name) const
    {
        const auto* value = std::get_if<double>(&get(row, name));
        return value ? *value : 0;
    }
    QString text(const std::vector<FieldValue>& row, const char* name) const
    {
        const auto* value = std::get_if<QString>(&get(row, name));
        return value ? *value : QString();
    }
    void set(std::vector<FieldValue>& row, const QString& name, FieldValue value) const
    {
        row[indexOf(fields_, name)] = std::move(value);
    }
    void set(std::vector<FieldValue>& row, const char* name, FieldValue value) const
    {
        set(row, QString::fromLatin1(name), std::move(value));
    }
    std::vector<FieldValue> emptyRow() const { return std::vector<FieldValue>(fields_.size()); }

private:
    const std::vector<FieldDef>& fields_;
};

// What makes an entry the same entry of its source file: its key, else its number in the file (from
// 1). Empty for a thumbnail that has neither, which is never taken for another.
QString entryKey(qint32 sourceId, const QString& key, qint32 number)
{
    if (!key.isEmpty())
        return QStringLiteral("%1:%2").arg(sourceId).arg(key);
    return number > 0 ? QStringLiteral("%1#%2").arg(sourceId).arg(number) : QString();
}

QString sourceKey(const QString& folder, const QString& name, double size)
{
    return folderWithSeparator(folder) + QLatin1Char('\n') + name + QLatin1Char('\n') + QString::number(size, 'f', 0);
}

constexpr qint32 kLargestId = std::numeric_limits<qint32>::max();

} // namespace

// The rows of fileinfo.zub for the batch: the source row of its cache file, found or appended.
class ThumbnailAddBatch::SourceRows {
public:
    explicit SourceRows(const QString& path) : rows_(fileInfoFields())
    {
        file_ = platform::RecordsetAppender::open(path, fileInfoFields());
        file_->forEachRow([this](const std::vector<FieldValue>& row) {
            const qint32 id = rows_.integer(row, "Id");
            largestId_ = std::max(largestId_, id);
            known_.try_emplace(sourceKey(rows_.text(row, "FilePath"), rows_.text(row, "FileName"), rows_.number(row, "Size")), id);
        });
    }

    // The Id of the source row describing `source`, appended when there is none; 0 with `error` when
    // no Id is left to give.
    qint32 rowFor(const SourceCacheFile& source, QString* error)
    {
        const QString key = sourceKey(source.FilePath, source.FileName, source.Size);
        if (const auto found = known_.find(key); found != known_.end())
            return found->second;
        if (largestId_ >= kLargestId) {
            *error = QStringLiteral("fileinfo.zub holds a source file with the Id %1; no further Id can be given").arg(largestId_);
            return 0;
        }
        std::vector<FieldValue> row = rows_.emptyRow();
        rows_.set(row, "Id", ++largestId_);
        rows_.set(row, "FileName", source.FileName);
        rows_.set(row, "FilePath", folderWithSeparator(source.FilePath));
        rows_.set(row, "Size", source.Size);
        rows_.set(row, "Thumbnails", source.Thumbnails);
        rows_.set(row, "Version", source.Version);
        rows_.set(row, "ImageDimension", source.ImageDimension);
        rows_.set(row, "WinType", source.WinType);
        for (int i = 0; i < std::min<qsizetype>(source.FileHeaders.size(), 30); ++i)
            rows_.set(row, QStringLiteral("FileHeader%1").arg(i + 1), source.FileHeaders[i]);
        file_->append(row);
        known_.emplace(key, largestId_);
        return largestId_;
    }

    void commit() { file_->commit(); }

private:
    RowAccess rows_;
    std::unique_ptr<platform::RecordsetAppender> file_;
    std::map<QString, qint32> known_;
    qint32 largestId_ = 0;
};

// One report of the batch: its content file and its container.
class ThumbnailAddBatch::Report {
public:
    Report(const QString& storeFolder, int reportId) : rows_(contentFields())
    {
        content_ = platform::RecordsetAppender::open(storePath(storeFolder, contentFileName(reportId)), contentFields());
        content_->forEachRow([this](const std::vector<FieldValue>& row) {
            const qint32 id = rows_.integer(row, "Id");
            largestId_ = std::max(largestId_, id);
            entries_.try_emplace(entryKey(rows_.integer(row, "originalThumbsDbId"), rows_.text(row, "InternalFileKey"),
                                          rows_.integer(row, "Number")),
                                 id);
            const auto range = rangeOfRow(rows_.number(row, "fileOffsetHigh"), rows_.number(row, "fileOffsetLow"),
                                          rows_.number(row, "ThumbLen"));
            if (range)
                ranges_.try_emplace(rows_.text(row, "hashMD5").toLower(), *range);
        });
        QString error;
        container_ = ThumbsContainer::open(storePath(storeFolder, thumbsFileName(reportId)), &error);
        if (!container_)
            throw platform::RecordsetError(error);
    }

    // Why no row can be added, when no Id is left to give.
    QString idRefusal() const
    {
        return largestId_ >= kLargestId
                   ? QStringLiteral("the report holds a thumbnail with the Id %1; no further Id can be given").arg(largestId_)
                   : QString();
    }

    AddResult add(QByteArrayView bytes, const ThumbContentFields& fields, qint32 sourceId)
    {
        const QString key = entryKey(sourceId, fields.InternalFileKey, fields.Number);
        if (const auto found = entries_.find(key); !key.isEmpty() && found != entries_.end())
            return {AddOutcome::AlreadyStored, found->second, {}};
        const QString md5 = platform::md5Hex(bytes);
        // Equal bytes are stored once and named by every row that holds them.
        auto range = ranges_.find(md5);
        if (range == ranges_.end() || range->second.length != bytes.size()) {
            QString error;
            const auto position = container_->append(bytes, &error);
            if (!position)
                return {AddOutcome::Failed, 0, error};
            range = ranges_.insert_or_assign(md5, ContainerRange{*position, bytes.size()}).first;
        }
        const SplitPosition split = splitPosition(range->second.position);
        std::vector<FieldValue> row = rows_.emptyRow();
        rows_.set(row, "Id", ++largestId_);
        rows_.set(row, "originalThumbsDbId", sourceId);
        rows_.set(row, "fileOffsetHigh", split.fileOffsetHigh);
        rows_.set(row, "fileOffsetLow", split.fileOffsetLow);
        rows_.set(row, "ThumbLen", static_cast<double>(bytes.size()));
        rows_.set(row, "Number", fields.Number);
        rows_.set(row, "OriginalName", fields.OriginalName);
        if (fields.ModifiedDate.isValid())
            rows_.set(row, "ModifiedDate", fields.ModifiedDate);
        rows_.set(row, "FileName", fields.FileName);
        rows_.set(row, "FileExt", fields.FileExt);
        rows_.set(row, "ExternalFileRef", fields.ExternalFileRef);
        rows_.set(row, "InternalFileKey", fields.InternalFileKey);
        rows_.set(row, "ImageDimension", fields.ImageDimension);
        rows_.set(row, "ExtractedFrom", fields.ExtractedFrom);
        rows_.set(row, "hashMD5", md5);
        content_->append(row);
        if (!key.isEmpty())
            entries_.emplace(key, largestId_);
        return {AddOutcome::Added, largestId_, {}};
    }

    void syncContainer()
    {
        QString error;
        if (!container_->sync(&error))
            throw platform::RecordsetError(error);
    }
    void commit() { content_->commit(); }

private:
    RowAccess rows_;
    std::unique_ptr<platform::RecordsetAppender> content_;
    std::unique_ptr<ThumbsContainer> container_;
    std::map<QString, qint32> entries_;
    std::map<QString, ContainerRange> ranges_;
    qint32 largestId_ = 0;
};

ThumbnailAddBatch::ThumbnailAddBatch(const QString& storeFolder, SourceCacheFile source)
    : storeFolder_(storeFolder), source_(std::move(source))
{
}

ThumbnailAddBatch::~ThumbnailAddBatch() = default;

ThumbnailAddBatch::Report* ThumbnailAddBatch::reportFor(int reportId, QString* error)
{
    if (const auto refused = refusedReports_.find(reportId); refused != refusedReports_.end()) {
        *error = refused->second;
        return nullptr;
    }
    auto& report = reports_[reportId];
    if (!report) {
        try {
            report = std::make_unique<Report>(storeFolder_, reportId);
        } catch (const std::exception& failure) {
            reports_.erase(reportId);
            *error = QString::fromUtf8(failure.what());
            refusedReports_.emplace(reportId, *error);
            return nullptr;
        }
    }
    return report.get();
}

AddResult ThumbnailAddBatch::add(int reportId, QByteArrayView bytes, const ThumbContentFields& fields)
{
    if (bytes.size() > std::numeric_limits<qint32>::max())
        return {AddOutcome::Refused, 0,
                QStringLiteral("a thumbnail of %1 bytes is larger than a report can hold").arg(bytes.size())};
    try {
        QString error;
        Report* report = reportFor(reportId, &error);
        if (!report)
            return {AddOutcome::Refused, 0, error};
        if (const QString refusal = report->idRefusal(); !refusal.isEmpty())
            return {AddOutcome::Refused, 0, refusal};
        if (!sourceRows_)
            sourceRows_ = std::make_unique<SourceRows>(storePath(storeFolder_, fileInfoFileName()));
        const qint32 sourceId = sourceRows_->rowFor(source_, &error);
        if (sourceId == 0)
            return {AddOutcome::Refused, 0, error};
        return report->add(bytes, fields, sourceId);
    } catch (const std::exception& failure) {
        return {AddOutcome::Failed, 0, QString::fromUtf8(failure.what())};
    }
}

QStringList ThumbnailAddBatch::commit()
{
    QStringList failures;
    // The bytes first: a committed row never names a byte that is not on the disk.
    for (auto it = reports_.begin(); it != reports_.end();) {
        try {
            it->second->syncContainer();
            ++it;
        } catch (const std::exception& failure) {
            failures << QString::fromUtf8(failure.what());
            it = reports_.erase(it);
        }
    }
    try {
        if (sourceRows_)
            sourceRows_->commit();
    } catch (const std::exception& failure) {
        // Without their source rows the content rows would name nothing.
        failures << QString::fromUtf8(failure.what());
        reports_.clear();
    }
    for (auto& [id, report] : reports_) {
        try {
            report->commit();
        } catch (const std::exception& failure) {
            failures << QString::fromUtf8(failure.what());
        }
    }
    reports_.clear();
    sourceRows_.reset();
    return failures;
}

AddResult addThumbnail(StoreSession& session, int reportId, QByteArrayView bytes, const ThumbContentFields& fields,
                       const SourceCacheFile& source)
{
    ThumbnailAddBatch batch(session.dbDir, source);
    AddResult result = batch.add(reportId, bytes, fields);
    const QStringList failures = batch.commit();
    if (!failures.isEmpty() && result.outcome == AddOutcome::Added)
        result = {AddOutcome::Failed, 0, failures.join(QLatin1Char('\n'))};
    session.showAddedRows(reportId);
    return result;
}

} // namespace report_store
