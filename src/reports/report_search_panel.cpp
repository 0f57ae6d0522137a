// The report window's search panel and its progress card.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "reports/recordset_model.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>

#include <cmath>

void TReporter1::sizeSearchColumns()
{
    setGridColumnWidths(serchedThDBGrid, {0.05, 0.3, 0.05, 0.2, 0.2, 0.2}, scrollBarWidth());
}

void TReporter1::setSearchFlag(int flag)
{
    showSearchToolButton->setProperty("Tag", flag);
    showSearchBigButton->setProperty("Tag", flag);
    searchModel().reload();
    applyLanguage();
    updateSearchButtons();
}

void TReporter1::ActionShowSearchExecute()
{
    mainPanel1->show();
    showSearchToolButton->setDefaultAction(actions_->ActionHideSearch);
    showSearchBigButton->setDefaultAction(actions_->ActionHideSearch);
    report_store::Recordset& hits = dm().searchThumbsADS;
    if (hits.isOpen() && hits.afterScroll)
        hits.afterScroll(hits);
    sizeSearchColumns();
}

void TReporter1::ActionHideSearchExecute()
{
    mainPanel1->hide();
    showSearchToolButton->setDefaultAction(actions_->ActionShowSearch);
    showSearchBigButton->setDefaultAction(actions_->ActionShowSearch);
}

void TReporter1::serchedThDBGridDblClick()
{
    report_store::Recordset& hits = dm().searchThumbsADS;
    if (hits.isOpen() && hits.afterScroll)
        hits.afterScroll(hits);
}

void TReporter1::ReportsDBGridDblClick()
{
    report_store::Recordset& reports = dm().reportsADS;
    if (reports.isOpen() && reports.afterScroll)
        reports.afterScroll(reports);
}

void TReporter1::searchHitChosen(report_store::Recordset& hits)
{
    if (!holdsRows(hits))
        return;
    // The results were saved when the search ran; a report deleted since then must not make the
    // thumbnail of the same number in whatever report is selected look like the hit.
    report_store::Recordset reports;
    if (dm().reportsADS.isOpen())
        reports.cloneFrom(dm().reportsADS);
    const QString reportId = QString::number(hits.asInteger(report_store::fields::search::kReportId));
    if (!reports.isOpen() || !reports.locate(report_store::fields::reports::kId, reportId, false)) {
        gallery().highlightGalleryImage(0);
        followCurrentRow(serchedThDBGrid, searchModel());
        return;
    }
    dm().searchThumbsADSAfterScroll(hits);
    followCurrentRow(serchedThDBGrid, searchModel());
}
