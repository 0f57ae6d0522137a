// The report window's PDF commands: the whole selected report, and one stored thumbnail (the current
// row, a gallery picture, or the one the single-thumbnail window shows). The folder, the set-up card
// and the maker are the main window's; the title and subject are preset from the selected report.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "base/text_ids.h"
#include "export/extraction_outcome.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"
#include "report_store/store_schema.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"
#include "reports/stored_thumbnail.h"
#include "ui/options/popupInfo1.h"
#include "ui/widgets/progress_card.h"

#include <QAction>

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
        setActiveCard(ReportCard::progressCard);
    };
    progress.show = [this](const QString& text, qint64 current, qint64 total) {
        progressCard_->report(text, current, total);
    };
    progress.showMainCard = [this] { setActiveCard(ReportCard::mainCard); };
    return progress;
}

bool TReporter1::beginPdfOfSelectedReport(bool databaseMode)
{
    const report_store::ReportRow* shown = shownReportRow();
    return seams_.main.beginPdfCommand(databaseMode, shown ? shown->ReportName : QString(),
                                       shown ? shown->ReportComment : QString());
}

void TReporter1::ActionCreatePDFfromReportExecute()
{
    ReportHost& main = seams_.main;
    if (contentModel().rowCount() == 0)
        return;
    if (!beginPdfOfSelectedReport(true))
        return;
    // The card's caption names the work under way, not the export that ran before it.
    progressCard_->setTitle(actions_->ActionCreatePDFfromReport->text());
    std::optional<ReportRows> rows = shownReportRows();
    if (!rows)
        return;
    main.makeRowsPdf(*rows, exportProgress());
    offerErrorList(main.errorList());
}

void TReporter1::offerErrorList(const QStringList& lines)
{
    const StringTable& strings = seams_.main.strings();
    if (seams_.options && wantsErrorDetails(seams_.dialogs, strings, lines)) {
        seams_.options->showErrors(strings.S(Text::ErrorsList), lines);
        seams_.options->exec();
    }
}

void TReporter1::RepContActionCreatePDFExecute()
{
    const report_store::ContentRow* row = currentContentRow();
    if (!row)
        return;
    const report_store::ContentRow chosen = *row;
    if (!beginPdfOfSelectedReport(false))
        return;
    createPdfOfRow(&chosen);
}

void TReporter1::RepCreatePDFfromSelectedExecute(int contentId)
{
    if (contentModel().rowCount() == 0)
        return;
    // The report window's own chosen row and grids stay where the user left them.
    const report_store::ContentRow* row = contentRow(contentId);
    const std::optional<report_store::ContentRow> found = row ? std::optional(*row) : std::nullopt;
    if (!beginPdfOfSelectedReport(false))
        return;
    createPdfOfRow(found ? &*found : nullptr);
}

void TReporter1::createPdfOfRow(const report_store::ContentRow* row)
{
    ReportHost& main = seams_.main;
    QImage picture;
    TsourceFileRec source;
    TcontentRec entry;
    QByteArray stored;
    if (row) {
        stored_thumbnail::ShowReportStream(picture, *row, store().thumbsFile(shownReportId_), main.log(), logCode);
        stored = readStoredBytes(store().thumbsFile(shownReportId_), *row);
        if (const report_store::SourceRow* found = sourceById(sources_, row->originalThumbsDbId))
            readSourceFileRecord(source, *found);
        else
            source.lost = true;
        readThumbRecord(entry, *row);
    }
    main.makeOneThumbnailPdf(picture, source, entry, stored);
}
