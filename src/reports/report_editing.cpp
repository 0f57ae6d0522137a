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

// A delete question, with the Id and the name (when there is one) of what it would delete: a report or
// a thumbnail is named, not taken to be whichever the user last looked at.
bool confirmedDelete(platform::Dialogs& dialogs, const StringTable& strings, int question, int idLabel, int id,
                     int nameLabel, const QString& name)
{
    QString text =
        strings.S(question) + QLatin1Char('\n') + strings.S(idLabel) + QStringLiteral(": ") + QString::number(id);
    if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
        text += QStringLiteral(", ") + strings.S(nameLabel) + QStringLiteral(": ") + trimmed;
    return confirmed(dialogs, text);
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
    const report_store::ReportRow* shown = shownReportRow();
    if (!shown
        || !confirmedDelete(seams_.dialogs, seams_.main.strings(), Text::ConfirmDeleteOfThumbnailDatabase,
                            Text::DatabaseId, shown->Id, Text::NameOfThumbnailDatabase, shown->ReportName))
        return;
    const int id = shown->Id;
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
    if (!confirmedDelete(seams_.dialogs, seams_.main.strings(), Text::ConfirmDeleteOfThumbnail, Text::ThumbnailId, id,
                         Text::OriginalName, shown->OriginalName))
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
