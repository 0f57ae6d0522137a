// The report window's PDF commands: the whole selected report, and one stored thumbnail (the current
// row, a gallery picture, or the one the single-thumbnail window shows). The folder, the set-up card
// and the maker are the main window's; the title and subject are preset from the selected report.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "base/text_ids.h"
#include "export/extraction_outcome.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"
#include "report_store/TDM1.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "reports/report_host.h"
#include "reports/stored_thumbnail.h"
#include "ui/options/popupInfo1.h"
#include "ui/widgets/progress_card.h"

#include <QAction>
#include <QLabel>

void TReporter1::connectExportCommands()
{
    connect(actions_->ActionCreatePDFfromReport, &QAction::triggered, this,
            [this] { ActionCreatePDFfromReportExecute(); });
    connect(actions_->RepContActionCreatePDF, &QAction::triggered, this, [this] { RepContActionCreatePDFExecute(); });
    connect(actions_->ActionCSVExportfromReport, &QAction::triggered, this,
            [this] { ActionCSVExportfromReportExecute(); });
}

ExportProgress TReporter1::exportProgress()
{
    ExportProgress progress;
    progress.showProgressCard = [this](const QString& title) {
        if (!title.isEmpty())
            progressCard_->setTitle(title);
        setActiveCard(QStringLiteral("progressCard"));
    };
    progress.show = [this](const QString& text, qint64 current, qint64 total) {
        progressCard_->report(text, current, total);
    };
    progress.showMainCard = [this] { setActiveCard(QStringLiteral("mainCard")); };
    return progress;
}

bool TReporter1::beginPdfOfSelectedReport(bool databaseMode)
{
    report_store::Recordset& reports = dm().reportsADS;
    return seams_.main.beginPdfCommand(databaseMode, reports.asText(report_store::fields::reports::kReportName),
                                       reports.asText(report_store::fields::reports::kReportComment));
}

void TReporter1::ActionCreatePDFfromReportExecute()
{
    ReportHost& main = seams_.main;
    if (!holdsRows(dm().report_contentADS))
        return;
    if (!beginPdfOfSelectedReport(true))
        return;
    // The card's caption names the work under way, not the export that ran before it.
    progressCard_->setTitle(actions_->ActionCreatePDFfromReport->text());
    std::optional<ReportRows> rows = shownReportRows();
    if (!rows)
        return;
    main.makeRowsPdf(*rows, exportProgress());
    if (seams_.options && wantsErrorDetails(seams_.dialogs, main.strings(), main.errorList())) {
        seams_.options->showErrors(main.strings().S(Text::ErrorsList), main.errorList());
        seams_.options->exec();
    }
}

void TReporter1::RepContActionCreatePDFExecute()
{
    report_store::Recordset& content = dm().report_contentADS;
    if (!holdsRows(content))
        return;
    if (!beginPdfOfSelectedReport(false))
        return;
    createPdfOfRow(&content);
}

void TReporter1::RepCreatePDFfromSelectedExecute(int contentId)
{
    report_store::Recordset& content = dm().report_contentADS;
    if (!holdsRows(content))
        return;
    // A copy on the row: the report window's own current row and grids stay where the user left them.
    report_store::Recordset row;
    row.cloneFrom(content);
    const bool found = row.locate(report_store::fields::content::kId, QString::number(contentId), false);
    if (!beginPdfOfSelectedReport(false))
        return;
    createPdfOfRow(found ? &row : nullptr);
}

void TReporter1::createPdfOfRow(report_store::Recordset* row)
{
    ReportHost& main = seams_.main;
    QImage picture;
    TsourceFileRec source;
    TcontentRec entry;
    QByteArray stored;
    if (row) {
        stored_thumbnail::ShowReportStream(picture, *row, store().thumbsHandle.get(), main.log(), logCode);
        const auto content = report_store::currentRowOf<report_store::ContentRow>(*row);
        stored = readStoredBytes(store().thumbsHandle.get(), content);
        readSourceById(dm().file_infoADS, content.originalThumbsDbId, source);
        readThumbRecord(entry, content);
    }
    main.makeOneThumbnailPdf(picture, source, entry, stored);
}
