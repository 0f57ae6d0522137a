// Renaming and commenting reports and stored thumbnails, and deleting them. Each change goes to the
// store by the report's Id and is on the disk when the call returns; the window then updates the rows
// it shows.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "base/text_format.h"
#include "base/text_ids.h"
#include "platform/dialogs.h"
#include "report_store/report_store.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"
#include "ui/widgets/system_beep.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

bool confirmed(platform::Dialogs& dialogs, const QString& question)
{
    return dialogs.message(platform::MessageKind::Question, QString(), question,
                           {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes;
}

// What the question names of the thumbnail to delete.
QString rowIdentity(const report_store::ContentRow& row, const StringTable& strings)
{
    QString identity = strings.S(Text::ThumbnailId) + QStringLiteral(": ") + QString::number(row.Id);
    const QString name = row.OriginalName.trimmed();
    if (!name.isEmpty())
        identity += QStringLiteral(", ") + strings.S(Text::OriginalName) + QStringLiteral(": ") + name;
    return identity;
}

} // namespace

bool TReporter1::writeReportTexts(const QString& name, const QString& comment)
{
    const report_store::ReportRow* shown = shownReportRow();
    if (!shown)
        return false;
    const report_store::StoreStatus written = store().setReportTexts(shownReportId_, name, comment);
    if (!written) {
        seams_.beeper.beep();
        showStoreError(written.errorText());
        return false;
    }
    report_store::ReportRow row = *shown;
    row.ReportName = name;
    row.ReportComment = comment;
    reportsModel().replaceRow(reportsModel().rowOfId(shownReportId_), std::move(row));
    followCurrentReport();
    return true;
}

// One text of the shown report from its editor; the other keeps what the store holds. The editors are
// not filled again; the text's update action goes off.
void TReporter1::ActionUpdateReportNameExecute()
{
    const report_store::ReportRow* shown = shownReportRow();
    if (shown && writeReportTexts(trimBlanksAndControls(ReportTitleEdit->text()), shown->ReportComment))
        actions_->ActionUpdateReportName->setEnabled(false);
}

void TReporter1::ActionUpdateReportCommentExecute()
{
    const report_store::ReportRow* shown = shownReportRow();
    if (shown && writeReportTexts(shown->ReportName, trimBlanksAndControls(ReportCommentMemo->toPlainText())))
        actions_->ActionUpdateReportComment->setEnabled(false);
}

void TReporter1::ActionUpdateReportExecute()
{
    // The editors then show what was stored.
    if (writeReportTexts(trimBlanksAndControls(ReportTitleEdit->text()),
                         trimBlanksAndControls(ReportCommentMemo->toPlainText())))
        showReportTexts(shownReportRow());
}

void TReporter1::ActionUpdateCommentExecute()
{
    const report_store::ContentRow* shown = currentContentRow();
    if (shown && shownReportId_ != 0) {
        report_store::ContentRow row = *shown;
        row.ContentComment = trimBlanksAndControls(ContentCommentMemo->toPlainText());
        const report_store::StoreStatus written = store().setRowComment(shownReportId_, row.Id, row.ContentComment);
        if (written) {
            contentModel().replaceRow(contentModel().rowOfId(row.Id), row);
            // The comment shows as stored; a freshly shown comment has nothing to save.
            showContentRow(currentContentRow());
        } else {
            seams_.beeper.beep();
            showStoreError(written.errorText());
        }
    }
    actions_->ActionUpdateComment->setEnabled(false);
}

void TReporter1::ActionDeleteReportExecute()
{
    const int id = shownReportId_;
    if (id == 0 || !confirmed(seams_.dialogs, seams_.main.strings().S(Text::ConfirmDeleteOfThumbnailDatabase)))
        return;
    const report_store::StoreStatus deleted = store().deleteReport(id);
    if (!deleted) {
        seams_.beeper.beep();
        showStoreError(seams_.main.strings().S(Text::SomeFilesNotDeleted) + QStringLiteral(": ") + deleted.errorText());
    }
    showReports(0);
    ReportsDBGrid->setFocus();
}

void TReporter1::ActionDeleteCommentExecute()
{
    const report_store::ContentRow* shown = currentContentRow();
    if (!shown || shownReportId_ == 0)
        return;
    const int id = shown->Id;
    if (!confirmed(seams_.dialogs,
                   seams_.main.strings().S(Text::ConfirmDeleteOfThumbnail) + QLatin1Char('\n')
                       + rowIdentity(*shown, seams_.main.strings())))
        return;
    const report_store::StoreStatus deleted = store().deleteRow(shownReportId_, id);
    if (!deleted) {
        seams_.beeper.beep();
        showStoreError(deleted.errorText());
        return;
    }
    // The row after it becomes the chosen one, the row before it when it was the last; its bytes stay
    // in the container, and only its cell goes blank.
    const int at = contentModel().rowOfId(id);
    contentModel().removeRowAt(at);
    gallery().clearSlot(id);
    const int rows = contentModel().rowCount();
    showContentRow(rows == 0 ? nullptr : &contentModel().rowAt(std::min(at, rows - 1)));
    ReportContentDBGrid->setFocus();
}
