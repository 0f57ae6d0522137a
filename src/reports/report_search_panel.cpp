// The report window's search panel.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "report_store/report_store.h"
#include "report_store/store_schema.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"

#include <QAction>
#include <QEvent>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace {

// Runs `handler` on every double click on the watched widget, leaving the click to the widget too.
class DoubleClickWatch final : public QObject {
public:
    DoubleClickWatch(QWidget& watched, std::function<void()> handler) : QObject(&watched), handler_(std::move(handler))
    {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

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

void TReporter1::connectGridDoubleClicks()
{
    // A double click anywhere on the grid counts, below the last row and on an empty grid too: the grid's
    // own signal comes only from a row.
    const std::pair<QTableView*, void (TReporter1::*)()> grids[] = {
        {ReportsDBGrid, &TReporter1::ReportsDBGridDblClick},
        {serchedThDBGrid, &TReporter1::serchedThDBGridDblClick},
    };
    for (const auto& [grid, handler] : grids)
        new DoubleClickWatch(*grid->viewport(), [this, handler = handler] { (this->*handler)(); });
}

void TReporter1::serchedThDBGridDblClick()
{
    const QModelIndex current = serchedThDBGrid->currentIndex();
    if (current.isValid())
        searchHitChosen(current.row());
}

void TReporter1::ReportsDBGridDblClick()
{
    // The choice is made again: the shown report is read afresh from the store; with no report left,
    // nothing typed into the editors stays on show as if it belonged to one.
    if (reportsModel().rowCount() == 0) {
        showReport(0);
        showContentRow(nullptr);
        return;
    }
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
