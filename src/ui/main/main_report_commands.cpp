// The main window's report commands: the ticked thumbnails or one thumbnail into the reports the user
// chooses, and the search of every report for one thumbnail.
#include "ui/main/thumbsDbEngine1.h"

#include "base/busy_state.h"
#include "base/log_sink.h"
#include "base/text_ids.h"
#include "extract/item_bytes.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/md5.h"
#include "report_store/cache_item_adder.h"
#include "report_store/report_list.h"
#include "report_store/store_session.h"
#include "report_store/thumb_search.h"
#include "ui/main/batch_runner.h"
#include "ui/main/extraction_outcome.h"
#include "ui/main/wait_card.h"
#include "ui/options/popupInfo1.h"

#include <QAction>

namespace {

constexpr int kReportLogCode = 600;

} // namespace

void TForm1::setupReportCommands()
{
    MainActions& a = actions_;
    connect(a.actAddCheckedtoReport, &QAction::triggered, this, &TForm1::actAddCheckedtoReportExecute);
    // Run from anywhere but a cell these have no thumbnail, and say so as for an empty cell.
    connect(a.ActionAddSelectedtoReport, &QAction::triggered, this, [this] { ActionAddSelectedtoReportExecute(-1); });
    connect(a.ActionSearchSelectedThumbnail, &QAction::triggered, this,
            [this] { ActionSearchSelectedThumbnailExecute(-1); });
    const QList<QAction*> listed{actions_.actAddCheckedtoReport, actions_.ActionAddSelectedtoReport,
                                 actions_.ActionSearchSelectedThumbnail};
    for (QAction* action : listed)
        action->setEnabled(false);
    enableWhileListed(listed);
}

void TForm1::warnNoImage()
{
    seams_.dialogs.message(platform::MessageKind::Warning, strings_.S(Text::Warning),
                           strings_.S(Text::NoImage) + QLatin1Char('!'), {platform::Button::Ok});
}

report_store::StoreSession* TForm1::startReportStore()
{
    report_store::StoreSession* session = reportWindow_.startStore ? reportWindow_.startStore() : nullptr;
    if (!session)
        tellFatalError(seams_.dialogs, strings_);
    return session;
}

std::optional<QList<int>> TForm1::chooseReports(report_store::StoreSession& session)
{
    if (!popupInfo1)
        return std::nullopt;
    QList<ReportChoice> choices;
    try {
        for (const report_store::ReportEntry& report : report_store::reportsInIdOrder(session))
            choices.append({report.id, report.name, false});
    } catch (const std::exception& failure) {
        logError(log_, QString::fromUtf8(failure.what()), kReportLogCode, session.reportsPath);
    }
    ReportMaker makeReport;
    if (reportWindow_.createReport)
        makeReport = [this]() -> std::optional<ReportChoice> {
            const int id = reportWindow_.createReport();
            if (id == 0)
                return std::nullopt;
            return ReportChoice{id, QString(), true};
        };
    popupInfo1->showReportChooser(choices, std::move(makeReport));
    if (popupInfo1->exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<int> ticked = popupInfo1->chosenReports();
    if (ticked.isEmpty())
        return std::nullopt;
    return ticked;
}

void TForm1::addItemsToReports(report_store::StoreSession& session, const QList<int>& reports, int itemIndex)
{
    for (const int report : reports) {
        const report_store::AddResult added = report_store::addCacheItem(session, report, *openCache_, itemIndex);
        if (added.outcome == report_store::AddOutcome::Added || added.outcome == report_store::AddOutcome::AlreadyStored)
            continue;
        ExtractionOutcome failed;
        failed.reason = QStringLiteral("%1 (%2 %3)").arg(added.error, strings_.S(Text::CustomThumbnailDatabase)).arg(report);
        logError(log_, failed.reason, kReportLogCode, openCache_->fileName());
        errorList_.append(extractionErrorLine(itemDescription(itemIndex), failed, strings_));
    }
}

void TForm1::finishReportAdd()
{
    if (reportWindow_.refreshSelectedReport)
        reportWindow_.refreshSelectedReport();
    // Items that could not be stored never end as if the whole command had succeeded.
    if (!errorList_.isEmpty()) {
        if (wantsErrorDetails(seams_.dialogs, strings_, errorList_))
            showErrorsCard();
        return;
    }
    seams_.dialogs.message(platform::MessageKind::Information, strings_.S(Text::Pellucid),
                           strings_.S(Text::OperationComplete), {platform::Button::Ok});
}

void TForm1::actAddCheckedtoReportExecute()
{
    if (!startCheckedCommand())
        return;

    // The "folder" of this batch is the choice of reports: asked once, only when something is ticked.
    report_store::StoreSession* session = nullptr;
    std::optional<QList<int>> reports;
    const auto chooseReportsOnce = [&]() -> std::optional<QString> {
        session = startReportStore();
        if (session)
            reports = chooseReports(*session);
        if (!reports)
            return std::nullopt;
        return QString();
    };
    class Adding final : public BatchStep {
    public:
        Adding(TForm1& window, report_store::StoreSession*& session, std::optional<QList<int>>& reports)
            : window_(window), session_(session), reports_(reports)
        {
        }
        std::optional<WrittenFile> run(int item, const QString&) override
        {
            window_.addItemsToReports(*session_, *reports_, item);
            return std::nullopt; // nothing is written to a folder: the summary follows the batch
        }
        void finish(const QString&, const std::vector<WrittenFile>&) override {}

    private:
        TForm1& window_;
        report_store::StoreSession*& session_;
        std::optional<QList<int>>& reports_;
    };

    errorList_.clear();
    Adding adding(*this, session, reports);
    const BatchResult result = runCheckedBatch(chooseReportsOnce, adding);
    if (result.outcome == BatchOutcome::Ran)
        finishReportAdd();
}

void TForm1::ActionAddSelectedtoReportExecute(int itemIndex)
{
    stopPageShow();
    if (isBusy() || !openCache_)
        return;
    if (!thumbList_.record(itemIndex)) {
        warnNoImage();
        return;
    }
    report_store::StoreSession* session = startReportStore();
    if (!session)
        return;
    const std::optional<QList<int>> reports = chooseReports(*session);
    if (!reports)
        return;
    errorList_.clear();
    {
        const BusyScope busy;
        addItemsToReports(*session, *reports, itemIndex);
    }
    finishReportAdd();
}

void TForm1::ActionSearchSelectedThumbnailExecute(int itemIndex)
{
    stopPageShow();
    if (isBusy() || !openCache_)
        return;
    // The bytes an add would store, so that a thumbnail is found in every report it was added to.
    std::optional<extract::ItemBytes> item;
    if (thumbList_.record(itemIndex)) {
        const BusyScope busy;
        item = extract::extractListItemBytes(*openCache_, itemIndex);
    }
    if (!item) {
        warnNoImage();
        return;
    }
    const QString md5 = platform::md5Hex(item->bytes);
    report_store::StoreSession* session = startReportStore();
    if (!session)
        return;
    QString error;
    int found = 0;
    {
        const BusyScope busy;
        found = report_store::searchThumbnails(*session, md5, &error);
    }
    platform::Dialogs& dialogs = seams_.dialogs;
    if (found < 0) {
        logError(log_, error, kReportLogCode, session->searchPath);
        tellFatalError(dialogs, strings_);
        return;
    }
    // No hits leave no results to show: the window offers none.
    if (reportWindow_.setSearchFlag)
        reportWindow_.setSearchFlag(found > 0 ? 1 : 0);
    dialogs.message(platform::MessageKind::Information, strings_.S(Text::Pellucid),
                    strings_.S(Text::ThumbnailsFound) + QStringLiteral(": ") + QString::number(found),
                    {platform::Button::Ok});
    if (found > 0 && reportWindow_.showSearchResults
        && dialogs.message(platform::MessageKind::Question, strings_.S(Text::Pellucid),
                           strings_.S(Text::WantToSeeTheSearchResults), {platform::Button::Yes, platform::Button::No})
               == platform::Button::Yes)
        reportWindow_.showSearchResults();
}
