// The main window's report commands: the ticked thumbnails or one thumbnail into the reports the user
// chooses, and the search of every report for one thumbnail.
#include "ui/main/thumbsDbEngine1.h"

#include "base/batch_runner.h"
#include "base/busy_state.h"
#include "base/log_sink.h"
#include "base/text_ids.h"
#include "export/extraction_outcome.h"
#include "extract/item_bytes.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/md5.h"
#include "report_store/cache_item_adder.h"
#include "report_store/report_list.h"
#include "report_store/store_session.h"
#include "report_store/thumb_search.h"
#include "ui/main/wait_card.h"
#include "ui/options/popupInfo1.h"

#include <QAction>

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
    if (!options_)
        return std::nullopt;
    QList<ReportChoice> choices;
    try {
        for (const report_store::ReportEntry& report : report_store::reportsInIdOrder(session))
            choices.append({report.id, report.name, false});
    } catch (const std::exception& failure) {
        logError(log_, QString::fromUtf8(failure.what()), report_store::kReportLogCode, session.reportsPath);
    }
    ReportMaker makeReport;
    if (reportWindow_.createReport)
        makeReport = [this]() -> std::optional<ReportChoice> {
            const int id = reportWindow_.createReport();
            if (id == 0)
                return std::nullopt;
            return ReportChoice{id, QString(), true};
        };
    options_->showReportChooser(choices, std::move(makeReport));
    if (options_->exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<int> ticked = options_->chosenReports();
    if (ticked.isEmpty())
        return std::nullopt;
    return ticked;
}

void TForm1::addItemToReports(report_store::CacheItemBatch& batch, int itemIndex)
{
    using report_store::AddOutcome;
    const TaList* record = thumbList_.record(itemIndex);
    QString entry =
        strings_.S(Text::Number) + QStringLiteral(": ") + QString::number(record ? record->number() : itemIndex + 1);
    if (record && !report_store::entryIdentity(*record).isEmpty())
        entry += QStringLiteral(", ") + report_store::entryIdentity(*record);
    for (const auto& [report, added] : batch.add(itemIndex)) {
        if (added.outcome == AddOutcome::Added || added.outcome == AddOutcome::AlreadyStored)
            continue;
        ExtractionOutcome failed;
        // An entry that holds no picture is expected in a cache: it is named, not called a failure.
        failed.noImage = added.outcome == AddOutcome::NoImage;
        failed.reason = report == 0
            ? added.error
            : QStringLiteral("%1 (%2 %3)").arg(added.error, strings_.S(Text::CustomThumbnailDatabase)).arg(report);
        if (!failed.noImage)
            logError(log_, failed.reason, report_store::kReportLogCode, openCache_->fileName());
        errorList_.append(extractionErrorLine(entry, failed, strings_));
    }
}

void TForm1::finishReportAdd(report_store::CacheItemBatch& batch)
{
    for (const QString& failure : batch.commit()) {
        ExtractionOutcome failed;
        failed.reason = failure;
        logError(log_, failure, report_store::kReportLogCode, openCache_ ? openCache_->fileName() : QString());
        errorList_.append(extractionErrorLine(strings_.S(Text::CustomThumbnailDatabase), failed, strings_));
    }
    if (reportWindow_.refreshSelectedReport)
        reportWindow_.refreshSelectedReport();
    // Items that could not be stored never end as if the whole command had succeeded.
    if (!errorList_.isEmpty()) {
        if (wantsErrorDetails(seams_.dialogs, strings_, errorList_))
            showErrorsCard();
        return;
    }
    QString summary = strings_.S(Text::OperationComplete);
    if (batch.alreadyStored() > 0)
        summary += QLatin1Char('\n') + strings_.S(Text::AlreadyInTheCustomThumbnailDatabase) + QStringLiteral(": ")
            + QString::number(batch.alreadyStored());
    seams_.dialogs.message(platform::MessageKind::Information, strings_.S(Text::Pellucid), summary,
                           {platform::Button::Ok});
}

void TForm1::actAddCheckedtoReportExecute()
{
    if (!startCheckedCommand())
        return;

    // The "folder" of this batch is the choice of reports: asked once, only when something is ticked.
    std::unique_ptr<report_store::CacheItemBatch> batch;
    const auto chooseReportsOnce = [&]() -> std::optional<QString> {
        report_store::StoreSession* session = startReportStore();
        std::optional<QList<int>> reports;
        if (session)
            reports = chooseReports(*session);
        if (!reports)
            return std::nullopt;
        batch = std::make_unique<report_store::CacheItemBatch>(*session, *openCache_, *reports);
        return QString();
    };
    class Adding final : public BatchStep {
    public:
        Adding(TForm1& window, std::unique_ptr<report_store::CacheItemBatch>& batch) : window_(window), batch_(batch) {}
        std::optional<WrittenFile> run(int item, const QString&) override
        {
            window_.addItemToReports(*batch_, item);
            return std::nullopt; // nothing is written to a folder: the summary follows the batch
        }
        void finish(const QString&, const std::vector<WrittenFile>&) override {}

    private:
        TForm1& window_;
        std::unique_ptr<report_store::CacheItemBatch>& batch_;
    };

    errorList_.clear();
    Adding adding(*this, batch);
    runCheckedBatch(chooseReportsOnce, adding);
    // A batch stopped part way keeps what it added so far.
    if (batch)
        finishReportAdd(*batch);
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
    report_store::CacheItemBatch batch(*session, *openCache_, *reports);
    {
        const BusyScope busy;
        addItemToReports(batch, itemIndex);
    }
    finishReportAdd(batch);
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
    report_store::StoreResult<int> searched = report_store::StoreError{};
    {
        const BusyScope busy;
        searched = report_store::searchThumbnails(*session, md5);
    }
    platform::Dialogs& dialogs = seams_.dialogs;
    if (!searched) {
        logError(log_, searched.errorText(), report_store::kReportLogCode, session->searchPath);
        tellFatalError(dialogs, strings_);
        return;
    }
    const int found = *searched;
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
