// Renaming and commenting reports and stored thumbnails, and deleting them. Every change is saved at
// once: the save writes the changed rows and fields into the file in place.
#include "reports/TReporter1.h"

#include "base/text_format.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "reports/recordset_model.h"
#include "reports/report_gallery.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

// One field of the selected report from its editor, posted directly (the selection is not shown
// again) and saved; the field's update action goes off.
void TReporter1::updateReportField(const QString& field, const QString& text, QAction* updateAction)
{
    report_store::Recordset& reports = dm().reportsADS;
    if (!holdsRows(reports))
        return;
    try {
        reports.edit();
        reports.setValue(field, trimBlanksAndControls(text));
        reports.post();
        dm().saveDataSet(reports, store().reportsPath);
    } catch (const std::exception& error) {
        if (reports.state() != report_store::Recordset::State::Browse)
            reports.cancel();
        dm().showFailure(error);
        return;
    }
    reportsModel().reload();
    updateAction->setEnabled(false);
}

void TReporter1::ActionUpdateReportNameExecute()
{
    updateReportField(report_store::fields::reports::kReportName, ReportTitleEdit->text(),
                      actions_->ActionUpdateReportName);
}

void TReporter1::ActionUpdateReportCommentExecute()
{
    updateReportField(report_store::fields::reports::kReportComment, ReportCommentMemo->toPlainText(),
                      actions_->ActionUpdateReportComment);
}

void TReporter1::ActionUpdateReportExecute()
{
    report_store::Recordset& reports = dm().reportsADS;
    if (!holdsRows(reports))
        return;
    try {
        reports.edit();
        reports.setValue(report_store::fields::reports::kReportName, trimBlanksAndControls(ReportTitleEdit->text()));
        reports.setValue(report_store::fields::reports::kReportComment,
                         trimBlanksAndControls(ReportCommentMemo->toPlainText()));
        if (dm().postRecord(reports))
            dm().saveDataSet(reports, store().reportsPath);
        else
            reports.cancel();
    } catch (const std::exception& error) {
        dm().showFailure(error);
    }
}

void TReporter1::ActionUpdateCommentExecute()
{
    report_store::Recordset& content = dm().report_contentADS;
    if (!holdsRows(content))
        return;
    try {
        content.edit();
        content.setValue(report_store::fields::content::kContentComment,
                         trimBlanksAndControls(ContentCommentMemo->toPlainText()));
        if (dm().postRecord(content))
            dm().saveDataSet(content, store().contentPath);
        else
            content.cancel();
    } catch (const std::exception& error) {
        dm().showFailure(error);
    }
    actions_->ActionUpdateComment->setEnabled(false);
}

void TReporter1::ActionDeleteReportExecute()
{
    report_store::Recordset& reports = dm().reportsADS;
    if (!holdsRows(reports))
        return;
    {
        report_store::ScrollHandlersDetached detached(reports);
        dm().deleteReport(reports);
        try {
            dm().saveDataSet(reports, store().reportsPath);
        } catch (const std::exception& error) {
            dm().showFailure(error);
        }
    }
    if (reports.afterScroll)
        reports.afterScroll(reports);
    if (!holdsRows(reports)) {
        // No report is left: nothing of the deleted one may stay on show.
        contentModel().reload();
        gallery().initGalleryPages(dm().report_contentADS);
    }
    updateContentActions();
    ReportsDBGrid->setFocus();
}

void TReporter1::ActionDeleteCommentExecute()
{
    report_store::Recordset& content = dm().report_contentADS;
    if (!holdsRows(content))
        return;
    const int id = content.asInteger(report_store::fields::content::kId);
    int answer = 0;
    {
        report_store::ScrollHandlersDetached detached(content);
        answer = dm().deleteCurrentRecord(content);
        if (answer == 6) {
            try {
                dm().saveDataSet(content, store().contentPath);
            } catch (const std::exception& error) {
                dm().showFailure(error);
            }
            clearGallerySlot(id);
        }
    }
    if (answer == 6) {
        contentModel().reload();
        if (content.afterScroll)
            content.afterScroll(content);
    }
    ReportContentDBGrid->setFocus();
}

void TReporter1::clearGallerySlot(int contentId)
{
    gallery().clearSlot(contentId);
}
