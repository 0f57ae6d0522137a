#pragma once

#include "base/records.h"
#include "platform/recordset.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace report_store {
class StoreSession;
class ThumbsContainer;
} // namespace report_store

// What the report exports (the whole-report PDF documents and the CSV file) read of the selected
// report. The report window fills it from its data module (reportRowsOf does so from a StoreSession);
// tests fill it with bare recordsets and a picture function of their own.
struct ReportRows {
    platform::Recordset& content;  // report_contentADS, open on the selected report
    platform::Recordset& clone;    // cloneADS: remade for each export and walked; left open on the sorted clone
    platform::Recordset& fileInfo; // file_infoADS: looked up through a clone of its own, so its cursor stays
    // The stored thumbnail of the clone's current row, decoded; a null image when it cannot be read.
    std::function<QImage(platform::Recordset& row)> readPicture;
    // What an error line calls a row left out; empty: "Thumbnail # " and the row's number in the walk.
    std::function<QString(platform::Recordset& row)> describeRow;
    // The bytes readPicture decodes for the row, unturned, as stored; a PDF embeds a JPEG among them
    // unchanged. Empty (or no function): the picture is encoded anew.
    std::function<QByteArray(platform::Recordset& row)> readStoredBytes = {};

    // Makes the clone anew on the content rows with this sort ("originalThumbsDbId ASC", "Id ASC") and
    // goes to its first row. False, touching nothing, when the content set is closed or has no rows.
    bool startWalk(const QString& sort);
};

// The session's datasets, with pictures read from its open container (none open: every picture is null).
ReportRows reportRowsOf(report_store::StoreSession& session);

// The picture stored for the row: its range of the container, read and decoded. A null image when the
// range is unusable, does not lie in the container or does not decode.
QImage readStoredPicture(report_store::ThumbsContainer* container, platform::Recordset& row);
// The bytes of that range; empty when there are none to read.
QByteArray readStoredBytes(report_store::ThumbsContainer* container, platform::Recordset& row);

// The six texts of the fileinfo row whose Id is `id`, trimmed; false, with every text emptied, when
// there is no such row (a source block then shows its heading only and a CSV cell stays empty: the
// previous row's source is never shown in its place). `fileInfo`'s cursor and handlers are left alone.
bool readSourceById(platform::Recordset& fileInfo, int id, TsourceFileRec& source);
