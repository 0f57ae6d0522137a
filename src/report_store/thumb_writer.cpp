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

int largestId(Recordset& set)
{
    Recordset clone;
    clone.cloneFrom(set);
    int largest = 0;
    for (clone.first(); !clone.eof(); clone.next())
        largest = std::max(largest, clone.asInteger(QStringLiteral("Id")));
    return largest;
}

// The Id of the first row whose text field equals `value` ignoring case; 0 when none does.
int rowWith(Recordset& set, const QString& field, const QString& value)
{
    Recordset clone;
    clone.cloneFrom(set);
    for (clone.first(); !clone.eof(); clone.next())
        if (clone.asText(field).compare(value, Qt::CaseInsensitive) == 0)
            return clone.asInteger(QStringLiteral("Id"));
    return 0;
}

QString folderWithSeparator(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

int fileInfoRow(Recordset& fileInfo, const SourceCacheFile& source)
{
    const QString path = folderWithSeparator(source.FilePath);
    Recordset clone;
    clone.cloneFrom(fileInfo);
    for (clone.first(); !clone.eof(); clone.next()) {
        if (clone.asText(QStringLiteral("FilePath")) == path &&
            clone.asText(QStringLiteral("FileName")) == source.FileName &&
            clone.asDouble(QStringLiteral("Size")) == source.Size)
            return clone.asInteger(QStringLiteral("Id"));
    }
    const int id = largestId(fileInfo) + 1;
    fileInfo.append();
    fileInfo.setValue(QStringLiteral("Id"), qint32(id));
    setSourceFields(fileInfo, source);
    fileInfo.post();
    return id;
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

AddResult addThumbnail(StoreSession& session, int reportId, QByteArrayView bytes, const ThumbContentFields& fields,
                       const SourceCacheFile& source)
{
    TDM1& dm = session.DM1();
    AddResult result;
    if (bytes.size() > std::numeric_limits<qint32>::max()) {
        result.outcome = AddOutcome::Refused;
        result.error = QStringLiteral("a thumbnail of %1 bytes is larger than a report can hold").arg(bytes.size());
        return result;
    }
    const QString contentPath = storePath(session.dbDir, contentFileName(reportId));
    const QString thumbsPath = storePath(session.dbDir, thumbsFileName(reportId));
    try {
        // The selected report's rows live in report_contentADS; a save of a copy would be overwritten
        // by the next save of those rows.
        const bool selected = dm.report_contentADS.isOpen() &&
                              QFileInfo(session.contentPath) == QFileInfo(contentPath);
        Recordset scratch;
        Recordset& content = selected ? dm.report_contentADS : scratch;
        if (!selected) {
            try {
                platform::loadRecordset(scratch, contentPath);
            } catch (const std::exception& error) {
                result.outcome = AddOutcome::Refused;
                result.error = QString::fromUtf8(error.what());
                return result;
            }
        }
        const QString md5 = platform::md5Hex(bytes);
        if (const int existing = rowWith(content, QStringLiteral("hashMD5"), md5)) {
            result.outcome = AddOutcome::AlreadyStored;
            result.contentId = existing;
            return result;
        }

        QString error;
        const bool containerOpen = session.thumbsHandle && QFileInfo(session.thumbsHandle->path()) == QFileInfo(thumbsPath);
        std::unique_ptr<ThumbsContainer> own;
        if (!containerOpen) {
            own = ThumbsContainer::open(thumbsPath, &error);
            if (!own) {
                result.error = error;
                return result;
            }
        }
        ThumbsContainer& container = containerOpen ? *session.thumbsHandle : *own;
        const auto position = container.append(bytes, &error);
        if (!position) {
            result.error = error;
            return result;
        }

        Recordset scratchInfo;
        const bool infoLoaded = dm.file_infoADS.isOpen();
        Recordset& fileInfo = infoLoaded ? dm.file_infoADS : scratchInfo;
        if (!infoLoaded)
            platform::loadRecordset(scratchInfo, session.fileInfoPath);
        const int fileId = fileInfoRow(fileInfo, source);

        const SplitPosition split = splitPosition(*position);
        const int id = largestId(content) + 1;
        content.append();
        content.setValue(QStringLiteral("Id"), qint32(id));
        content.setValue(QStringLiteral("originalThumbsDbId"), qint32(fileId));
        content.setValue(QStringLiteral("fileOffsetHigh"), split.fileOffsetHigh);
        content.setValue(QStringLiteral("fileOffsetLow"), split.fileOffsetLow);
        content.setValue(QStringLiteral("ThumbLen"), static_cast<double>(bytes.size()));
        setContentFields(content, fields);
        content.setValue(QStringLiteral("hashMD5"), md5);
        content.post();

        dm.saveDataSet(fileInfo, session.fileInfoPath);
        dm.saveDataSet(content, contentPath);
        result.outcome = AddOutcome::Added;
        result.contentId = id;
    } catch (const std::exception& error) {
        result.outcome = AddOutcome::Failed;
        result.error = QString::fromUtf8(error.what());
    }
    return result;
}

} // namespace report_store
