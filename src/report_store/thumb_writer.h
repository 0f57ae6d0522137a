#pragma once

#include "report_store/store_result.h"
#include "report_store/store_schema.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace report_store {

class ReportStore;

// The content row of a thumbnail as an add stores it, before the writer gives it its Id, source,
// range and MD5: only the fields that come from the thumbnail itself (Number, OriginalName,
// ModifiedDate, FileName, FileExt, ExternalFileRef, InternalFileKey, ImageDimension, ExtractedFrom).
ContentRow storedContentRow(const ContentRow& fields);
// The source row as stored: FilePath ends in a separator, and the card keeps at most thirty lines.
SourceRow storedSourceRow(const SourceRow& source);

enum class AddOutcome {
    Added,
    AlreadyStored, // the report holds this entry of this source file already
    NoImage, // the entry holds no picture: nothing to add, and nothing went wrong
    Refused,
    Failed
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Failed;
    int contentId = 0; // the new row's Id, or the Id of the row that holds the entry already
    QString error;
};

// A batch of adds to one or more reports, begun by the store (ReportStore::beginAdd), which is the one
// way into it: one transaction per store file touched (fileinfo.zub and the content file of each
// report), committed by commit(), so that a batch killed or failed leaves every file as it was before
// it; the container bytes it appended then stay unnamed, which the container allows.
//
// Each listed entry with data gets its own row. An entry counts as already in a report when a row of
// the report came from the same source file (FilePath, FileName, Size) and holds the same entry (its
// key, else its number): adding it again adds nothing. Entries with equal bytes share one range of the
// container; a range stored before the batch is shared only once its bytes, read back, still hash to
// their MD5 (read once per picture and batch). One that no longer holds them stays with the rows that
// name it, and the new bytes are appended for the new rows to share. A report's container is the
// store's (ReportStore::containerForAdd): the one the store holds open when it is that report's, never
// a second handle on it. Before a report's first add the batch makes sure that the container still
// holds every byte its rows name (it is there, no shorter than their furthest end, and the first and
// the furthest row's bytes hash to their MD5): otherwise the report refuses the batch, saying why, and
// nothing is written to it. A source Id is one above the largest in fileinfo.zub and any content row
// names (a source row lost leaves its Id unknown, never given to another file). A content Id is one above the
// largest of the report's rows and of every Id given before: the store keeps the next one
// (ReportStore::nextContentId), raised by the commit just before the rows, so a row deleted since never
// gives its Id again. A file whose largest Id is already 2^31 - 1 refuses the batch before anything is
// written. The batch must not outlive the store that began it.
class ThumbnailAddBatch {
public:
    ~ThumbnailAddBatch();
    ThumbnailAddBatch(const ThumbnailAddBatch&) = delete;
    ThumbnailAddBatch& operator=(const ThumbnailAddBatch&) = delete;

    AddResult add(int reportId, QByteArrayView bytes, const ContentRow& fields);
    // Puts the containers on the disk, then commits fileinfo.zub and the content files. Empty on
    // success, else one line per file that could not be committed.
    QStringList commit();
    // The reports the commit could keep none of the batch's rows of.
    const QList<int>& reportsLost() const { return reportsLost_; }

private:
    friend class ReportStore;
    // `source` describes the cache file every thumbnail of the batch comes from.
    ThumbnailAddBatch(ReportStore& store, SourceRow source);

    class Report;
    class SourceRows;
    StoreResult<Report*> reportFor(int reportId);

    ReportStore& store_;
    SourceRow source_;
    std::unique_ptr<SourceRows> sourceRows_;
    std::map<int, std::unique_ptr<Report>> reports_;
    std::map<int, QString> refusedReports_;
    QList<int> reportsLost_;
};

// Adds one thumbnail to report `reportId` as a batch of one (see ThumbnailAddBatch).
AddResult addThumbnail(ReportStore& store, int reportId, QByteArrayView bytes, const ContentRow& fields,
                       const SourceRow& source);

} // namespace report_store
