#pragma once

#include "export/export_progress.h"
#include "report_store/recordset.h"
#include "report_store/store_schema.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

class LogSink;
class StringTable;
struct ReportRows;

namespace platform {
class Dialogs;
}

// The CSV file of a report's contents: "content_report" + five digits + ".csv" in the chosen folder,
// UTF-8 with an optional byte order mark, values separated by ";", lines ended by LF alone.
namespace csv_export {

// The field whose column holds the source cache file's path and name instead of its number.
inline constexpr QLatin1StringView kSourceColumn = report_store::fields::content::kOriginalThumbsDbId;

// One row of the CSV card's column list.
struct ExportField {
    QString fieldName; // the content field, and the column's name in the file
    int captionString; // the string-table number of the caption shown beside it
    bool ticked;
};

// The column list the CSV card offers (its fillExportFields): the content fields Id, OriginalName,
// ModifiedDate, FileExt, ExternalFileRef, InternalFileKey, ImageDimension and hashMD5 that the content
// file has, in its field order and ticked, then originalThumbsDbId, not ticked. The card numbers the
// rows from 1 and shows S(captionString) beside each.
std::vector<ExportField> exportFields(const std::vector<report_store::FieldDef>& contentFields);

// A text a spreadsheet would run as a formula gets an apostrophe in front and goes in double quotes.
// A text with a double quote: every double quote doubled, the whole in double quotes. A text with
// ";", CR or LF: in double quotes. Any other text unchanged.
QString quoteCsvField(const QString& text);

struct CsvOptions {
    QStringList columns; // the ticked fields, in list order
    bool byteOrderMark = true; // the encoding choice: true for "UTF-8-BOM"
    QLocale locale = QLocale(); // the text form of dates and numbers
};

// The content fields a CSV file of these options is made from: its columns, the Id its rows are
// ordered by, and the range and MD5 each row's stored bytes are checked by. A report's rows need be
// read with no more.
QStringList fieldsRead(const CsvOptions& options);

struct CsvServices {
    const StringTable& strings;
    platform::Dialogs& dialogs;
    LogSink& log;
};

// The name the folder's next export gets as things stand (shown while the card is open); empty when
// every number from 00001 to 99999 is taken.
QString freeCsvFileName(const QString& folder);

// Writes the report's rows in ascending Id order under the first free number, created at this
// moment, and shows "File Successfully Created:" with its path. No column, or a report closed or
// without rows: nothing is written or shown. A failure (the folder, a write, a field the content file
// lacks, every number taken) is logged and shown as "Unable to Create: " + the name, and leaves no
// file. The progress card runs over the rows, titled "Save to CSV", and is closed before any message.
// Every row is written as it stands; one whose stored bytes are gone or damaged
// (rows.whyNoStoredBytes) also gives its noImageLine in `errorList` (cleared first), its place being
// its line among the file's rows. Returns the path written, or empty.
QString CreateCSVExportFileFromReport(const QString& folder, ReportRows& rows, const CsvOptions& options,
                                      const CsvServices& services, QStringList& errorList,
                                      const ExportProgress& progress = {});

} // namespace csv_export
