// The report window's search panel.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "report_store/report_store.h"
#include "report_store/store_schema.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>

void TReporter1::sizeSearchColumns()
{
    setGridColumnWidths(serchedThDBGrid, {0.05, 0.3, 0.05, 0.2, 0.2, 0.2}, scrollBarWidth());
}

void TReporter1::setSearchFlag(int flag)
{
    showSearchToolButton->setProperty("Tag", flag);
    showSearchBigButton->setProperty("Tag", flag);
    auto hits = store().lastSearch();
    if (!hits) {
        showStoreError(hits.errorText());
        hits = std::vector<report_store::SearchRow>{};
    }
    currentHit_ = -1;
    searchModel().setRows(std::move(*hits));
    applyLanguage();
    updateSearchButtons();
}

void TReporter1::ActionShowSearchExecute()
{
    mainPanel1->show();
    showSearchToolButton->setDefaultAction(actions_->ActionHideSearch);
    showSearchBigButton->setDefaultAction(actions_->ActionHideSearch);
    // The hit chosen before, else the first, is chosen again.
    if (searchModel().rowCount() > 0)
        searchHitChosen(currentHit_ >= 0 ? searchModel().modelRowOf(currentHit_) : 0);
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
    const QModelIndex current = serchedThDBGrid->currentIndex();
    if (current.isValid())
        searchHitChosen(current.row());
}

void TReporter1::ReportsDBGridDblClick()
{
    if (shownReportId_ != 0)
        showReport(shownReportId_);
}

void TReporter1::searchHitChosen(int searchRow)
{
    if (searchRow < 0 || searchRow >= searchModel().rowCount())
        return;
    currentHit_ = searchModel().storedIndexAt(searchRow);
    const report_store::SearchRow hit = searchModel().rowAt(searchRow);
    // The results were saved when the search ran; a report deleted since then must not make the
    // thumbnail of the same number in whatever report is shown look like the hit.
    if (reportsModel().rowOfId(hit.reportId) < 0) {
        gallery().highlightGalleryImage(0);
        followCurrentRow(serchedThDBGrid, searchRow);
        return;
    }
    showReport(hit.reportId);
    if (const report_store::ContentRow* row = contentRow(hit.contentId))
        showContentRow(row);
    gallery().highlightGalleryImage(hit.contentId);
    followCurrentRow(serchedThDBGrid, searchModel().modelRowOf(currentHit_));
}
