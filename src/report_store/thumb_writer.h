#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class Recordset;
}

namespace report_store {

class StoreSession;

// The content row's own fields of one thumbnail (the rest is given by the writer).
struct ThumbContentFields {
    qint32 Number = 0;
    QString OriginalName;
    QDateTime ModifiedDate;
    QString FileName;
    QString FileExt;
    QString ExternalFileRef;
    QString InternalFileKey;
    QString ImageDimension;
    QString ExtractedFrom;
};

// The cache file a thumbnail came from, as fileinfo.zub describes it.
struct SourceCacheFile {
    QString FilePath; // its folder; stored ending in a separator
    QString FileName;
    double Size = 0;
    qint32 Thumbnails = 0;
    qint32 Version = 0;
    QString ImageDimension;
    QString WinType;
    QStringList FileHeaders; // up to thirty lines
};

// The fields of the current (appended or edited) content row that come from the thumbnail itself.
void setContentFields(platform::Recordset& content, const ThumbContentFields& fields);
// The fields of the current fileinfo row that describe the cache file; FilePath gets its separator.
void setSourceFields(platform::Recordset& fileInfo, const SourceCacheFile& source);

enum class AddOutcome { Added, AlreadyStored, Refused, Failed };

struct AddResult {
    AddOutcome outcome = AddOutcome::Failed;
    int contentId = 0; // the new row's Id, or the Id of the row that already holds these bytes
    QString error;
};

// Adds one thumbnail to report `reportId`:
// 1. refuses bytes over 2^31 - 1 and a report whose content file cannot be loaded;
// 2. skips bytes whose MD5 the report already holds;
// 3. appends the bytes at the container's end and flushes them;
// 4. writes the row: position as fileOffsetHigh/fileOffsetLow, ThumbLen, Id one above the largest,
//    hashMD5 the lower-case MD5 of the bytes;
// 5. reuses the fileinfo row of the same FilePath, FileName and Size, or appends one with the next Id;
// 6. saves fileinfo.zub, then the content file.
// When the report is the selected one its rows are those of report_contentADS: the row goes there and
// that dataset is saved. Bytes appended before a failed save stay in the container, unreferenced.
AddResult addThumbnail(StoreSession& session, int reportId, QByteArrayView bytes, const ThumbContentFields& fields,
                       const SourceCacheFile& source);

} // namespace report_store
