#pragma once

#include "base/records.h"
#include "report_store/store_result.h"
#include "report_store/store_schema.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class StringTable;

namespace report_store {
class ReportStore;
class ThumbsContainer;
} // namespace report_store

// What the report exports (the whole-report PDF documents and the CSV file) read of one report: its
// rows and the source rows they name, as values. The report window fills it from the store by the
// shown report's Id (reportRowsOf); tests fill it with rows and a picture function of their own.
struct ReportRows {
    std::vector<report_store::ContentRow> content; // the selected report's rows, in stored order
    std::vector<report_store::SourceRow> sources; // the rows of fileinfo.zub
    // The stored thumbnail of a row, decoded; a null image when it cannot be read.
    std::function<QImage(const report_store::ContentRow& row)> readPicture;
    // What an error line calls a row left out; empty: "Thumbnail # " and the row's number in the walk.
    std::function<QString(const report_store::ContentRow& row)> describeRow;
    // Why a row has no picture, for its error line; empty (or no function): the line gives no reason.
    std::function<QString(const report_store::ContentRow& row)> whyNoPicture = {};
    // The bytes readPicture decodes for the row, unturned, as stored; a PDF embeds a JPEG among them
    // unchanged. Empty (or no function): the picture is encoded anew.
    std::function<QByteArray(const report_store::ContentRow& row)> readStoredBytes = {};
    // Why the row's bytes are not there as they were stored (gone, outside the container, no longer
    // hashing to the row's MD5), without decoding them; empty when they are. No function: unchecked.
    std::function<QString(const report_store::ContentRow& row)> whyNoStoredBytes = {};

    // The rows in the order of one integer field, ascending; rows that tie keep their stored order.
    std::vector<const report_store::ContentRow*> walkBy(qint32 report_store::ContentRow::* field) const;
    // The first source row whose Id is `id`; null when there is none.
    const report_store::SourceRow* sourceById(int id) const;
};

// The first of `sources` whose Id is `id`; null when there is none.
const report_store::SourceRow* sourceById(const std::vector<report_store::SourceRow>& sources, int id);

// The rows of report `reportId` and the store's source rows, read from the store's files, with pictures
// read from `container` (null: every picture is null), which must outlive the rows' functions. With
// `fields`, only those fields of the rows are read (see ReportStore::rows). Its whyNoStoredBytes reads
// and hashes each range once for each MD5, however many rows share it.
report_store::StoreResult<ReportRows> reportRowsOf(const report_store::ReportStore& store, int reportId,
                                                   report_store::ThumbsContainer* container,
                                                   const QStringList& fields = {});

// The picture stored for the row: its range of the container, read and decoded. A null image when the
// range is unusable, does not lie in the container or does not decode.
QImage readStoredPicture(report_store::ThumbsContainer* container, const report_store::ContentRow& row);
// The bytes of that range; empty when there are none to read, or they do not hash to the row's MD5.
QByteArray readStoredBytes(report_store::ThumbsContainer* container, const report_store::ContentRow& row);
// Why the row's picture cannot be drawn from `container`; empty when it can.
QString whyNoStoredPicture(report_store::ThumbsContainer* container, const report_store::ContentRow& row);
// Why the row's bytes cannot be read from `container` as they were stored; empty when they can.
QString whyNoStoredBytes(report_store::ThumbsContainer* container, const report_store::ContentRow& row);

// The error-list line every report export gives a row whose stored thumbnail is missing or damaged:
// "<name>, <why> - No Image.", the row named by describeRow or else "Thumbnail # <place>" (its place in
// the export's walk, counted from 1); without ", <why>" when `why` is empty.
QString noImageLine(const ReportRows& rows, const report_store::ContentRow& row, int place, const QString& why,
                    const StringTable& strings);

// The six texts of source row `id`, trimmed; false, with every text emptied and the record marked lost,
// when there is no such row (a source block then says "Source Unknown" and a CSV cell stays empty: the
// previous row's source is never shown in its place).
bool readSourceById(const ReportRows& rows, int id, TsourceFileRec& source);

// The same, looked up among the rows of a fileinfo recordset, whose cursor and handlers stay alone.
bool readSourceById(report_store::Recordset& fileInfo, int id, TsourceFileRec& source);
