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
#include "report_store/report_log_code.h"
#include "report_store/report_store.h"
#include "report_store/thumb_search.h"
#include "ui/main/wait_card.h"
#include "ui/options/popupInfo1.h"

#include <QAction>

#include <map>

namespace {

// A report's name as the summary shows it: on one line, and a name longer than the report window lets
// one type (a store from elsewhere may hold any length) cut in the middle, its start and end kept around
// "…", so that no name pushes the counts out of the box.
QString summaryName(QString name)
{
    for (QChar& c : name)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    const qsizetype most =
        report_store::fieldSize(report_store::reportsFields(), report_store::fields::reports::kReportName);
    // A cut needs room for "…" and a character either side of it.
    if (name.size() <= most || most < 3)
        return name;
    // A character outside the basic plane is two code units: the cut never parts them.
    qsizetype head = (most - 1) / 2;
    qsizetype tail = most - 1 - head;
    if (name[head - 1].isHighSurrogate())
        --head;
    if (name[name.size() - tail].isLowSurrogate())
        --tail;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

// "Operation Complete" (or "Fatal Error" when a thumbnail could not be stored), the entries the command
// took (`entriesText` names them) and how many of them had no picture and had one, then under each
// report's name how many of those with a picture it stored now, held already and did not store: the three
// add up to the entries with a picture, so that the summary can be checked.
QString addSummary(const report_store::CacheItemBatch& batch, const report_store::ReportStore& store,
                   const StringTable& strings, int entriesText)
{
    std::map<int, QString> names;
    if (const auto reports = store.reports())
        for (const report_store::ReportRow& row : *reports)
            names.try_emplace(row.Id, row.ReportName.trimmed());
    const auto line = [&strings](int text, int count, const QString& indent = QString()) {
        return QLatin1Char('\n') + indent + strings.S(text) + QStringLiteral(": ") + QString::number(count);
    };
    // A thumbnail that could not be stored never ends in "Operation Complete"; one without a picture may.
    QString summary = strings.S(batch.notStored() == 0 ? Text::OperationComplete : Text::FatalError);
    summary += line(entriesText, batch.entries());
    summary += line(Text::WithoutAPicture, batch.withoutPicture());
    summary += line(Text::WithAPicture, batch.entries() - batch.withoutPicture());
    const QString indent(4, QLatin1Char(' '));
    for (const int id : batch.reports()) {
        const QString name = summaryName(names[id]);
        summary += QLatin1Char('\n') + strings.S(Text::CustomThumbnailDatabase) + QStringLiteral(": ")
            + (name.isEmpty() ? QString::number(id) : QStringLiteral("%1 (%2)").arg(name).arg(id));
        const report_store::CacheItemBatch::ReportCounts& counts = batch.countsOf(id);
        summary += line(Text::NewlyStored, counts.added, indent);
        summary += line(Text::AlreadyStored, counts.alreadyStored, indent);
        summary += line(Text::NotStored, counts.notStored, indent);
    }
    return summary;
}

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

report_store::ReportStore* TForm1::startReportStore()
{
    report_store::ReportStore* store = reportWindow_.startStore ? reportWindow_.startStore() : nullptr;
    if (!store)
        tellFatalError(seams_.dialogs, strings_);
    return store;
}

std::optional<QList<int>> TForm1::chooseReports(const report_store::ReportStore& store)
{
    if (!options_)
        return std::nullopt;
    QList<ReportChoice> choices;
    if (const auto reports = report_store::reportsInIdOrder(store); reports) {
        for (const report_store::ReportEntry& report : *reports)
            choices.append({report.id, report.name, false});
    } else {
        logError(log_, reports.errorText(), report_store::kReportLogCode, store.folder());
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
    for (const auto& [report, added] : batch.add(itemIndex)) {
        if (added.outcome == AddOutcome::Added || added.outcome == AddOutcome::AlreadyStored || !record)
            continue;
        // The extraction's own lines: the entry, why it holds no picture, or what kept it out of a report.
        ExtractionOutcome failed;
        failed.noImage = added.outcome == AddOutcome::NoImage;
        if (!failed.noImage) {
            failed.reason = report == 0
                ? added.error
                : QStringLiteral("%1 (%2 %3)").arg(added.error, strings_.S(Text::CustomThumbnailDatabase)).arg(report);
            logError(log_, failed.reason, report_store::kReportLogCode, openCache_->fileName());
        }
        errorList_.append(listItemErrorLine(*record, itemDescription(itemIndex), failed, strings_));
    }
}

void TForm1::finishReportAdd(report_store::CacheItemBatch& batch, const report_store::ReportStore& store, int command,
                             int entriesText)
{
    for (const QString& failure : batch.commit()) {
        ExtractionOutcome failed;
        failed.reason = failure;
        logError(log_, failure, report_store::kReportLogCode, openCache_ ? openCache_->fileName() : QString());
        errorList_.append(extractionErrorLine(strings_.S(Text::CustomThumbnailDatabase), failed, strings_));
    }
    if (reportWindow_.refreshSelectedReport)
        reportWindow_.refreshSelectedReport();
    // What was stored is said after every add; the lines of what was not follow on request.
    seams_.dialogs.message(batch.notStored() == 0 ? platform::MessageKind::Information : platform::MessageKind::Warning,
                           strings_.S(Text::Pellucid), addSummary(batch, store, strings_, entriesText),
                           {platform::Button::Ok});
    if (wantsErrorDetails(seams_.dialogs, strings_, errorList_))
        showErrorsCard(command);
}

void TForm1::actAddCheckedtoReportExecute()
{
    if (!startCheckedCommand())
        return;

    // The "folder" of this batch is the choice of reports: asked once, only when something is ticked.
    std::unique_ptr<report_store::CacheItemBatch> batch;
    report_store::ReportStore* store = nullptr;
    const auto chooseReportsOnce = [&]() -> std::optional<QString> {
        store = startReportStore();
        std::optional<QList<int>> reports;
        if (store)
            reports = chooseReports(*store);
        if (!reports)
            return std::nullopt;
        batch = std::make_unique<report_store::CacheItemBatch>(*store, *openCache_, *reports);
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
        finishReportAdd(*batch, *store, Text::AddSelectedThumbnailsToCustomDatabase, Text::TickedThumbnails);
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
    report_store::ReportStore* store = startReportStore();
    if (!store)
        return;
    const std::optional<QList<int>> reports = chooseReports(*store);
    if (!reports)
        return;
    errorList_.clear();
    report_store::CacheItemBatch batch(*store, *openCache_, *reports);
    {
        const BusyScope busy;
        addItemToReports(batch, itemIndex);
    }
    finishReportAdd(batch, *store, Text::AddCurrentThumbnailToCustomDatabase, Text::Thumbnails);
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
    const report_store::ReportStore* store = startReportStore();
    if (!store)
        return;
    report_store::StoreResult<int> searched = report_store::StoreError{};
    {
        const BusyScope busy;
        searched = report_store::searchThumbnails(*store, md5, log_);
    }
    platform::Dialogs& dialogs = seams_.dialogs;
    if (!searched) {
        logError(log_, searched.errorText(), report_store::kReportLogCode, store->searchPath());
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
