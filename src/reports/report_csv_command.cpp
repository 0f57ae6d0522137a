// The report window's CSV export: the folder (shared with the PDF commands), the columns and encoding
// from the options window's CSV card, the file written while the progress card stands in front, and
// the error list of the rows whose stored thumbnails are gone or damaged.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "export/csv/csv_export.h"
#include "export/report_rows.h"
#include "report_store/store_schema.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"
#include "ui/options/popupInfo1.h"

void TReporter1::ActionCSVExportfromReportExecute()
{
    ReportHost& main = seams_.main;
    const std::optional<QString> folder = main.choosePdfFolder();
    if (!folder)
        return;
    update();
    if (contentModel().rowCount() == 0 || !seams_.options)
        return;
    seams_.options->showCsvExport(report_store::contentFields());
    if (seams_.options->exec() != QDialog::Accepted)
        return;
    csv_export::CsvOptions options;
    options.columns = seams_.options->csvColumns();
    if (options.columns.isEmpty())
        return;
    options.byteOrderMark = seams_.options->csvByteOrderMark();
    std::optional<ReportRows> rows = shownReportRows(csv_export::fieldsRead(options));
    if (!rows)
        return;
    QStringList errorLines;
    csv_export::CreateCSVExportFileFromReport(*folder, *rows, options, {main.strings(), seams_.dialogs, main.log()},
                                              errorLines, exportProgress());
    // The rows whose stored thumbnails are gone or damaged are offered as the whole-report PDF offers
    // the ones it leaves out.
    offerErrorList(errorLines);
}
