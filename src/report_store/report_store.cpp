#include "report_store/report_store.h"

#include "extract/unique_file_name.h"
#include "report_store/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_repair.h"
#include "report_store/thumbs_container.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace report_store {

namespace {

// Every row of one store file as the rows of its table.
template <class Row>
std::vector<Row> readRows(const QString& path, const std::vector<FieldDef>& fields)
{
    std::vector<Row> rows;
    readColumns(path, fields, [&rows](std::vector<FieldValue>& values) { rows.push_back(rowFromMoved<Row>(values)); });
    return rows;
}

// A change that must touch a row: none touched is an error that names the row.
StoreDone changedOrFail(int changed, const QString& what)
{
    if (changed == 0)
        throw RecordsetError(QStringLiteral("%1 is not in the store").arg(what));
    return {};
}

// Whether reports.zub at `reportsPath` holds a row of report `reportId`; only the Ids are read.
bool hasReportRow(const QString& reportsPath, int reportId)
{
    bool found = false;
    readColumns(reportsPath, {reportsFields().front()}, [&](const std::vector<FieldValue>& values) {
        found = found || rowFrom<ReportRow>(values).Id == reportId;
    });
    return found;
}

QString rowName(int reportId, int contentId)
{
    return QStringLiteral("thumbnail %1 of report %2").arg(contentId).arg(reportId);
}

QString reportName(int reportId)
{
    return QStringLiteral("report %1").arg(reportId);
}

// A row appended to a store file in a transaction of its own.
template <class Row>
void appendRow(const QString& path, const std::vector<FieldDef>& fields, const Row& row)
{
    const auto appender = RecordsetAppender::open(path, fields);
    appender->append(valuesOf(row));
    appender->commit();
}

// The servicer row of a report whose making has begun holds no next content Id yet (kReportBeingMade);
// `active` "D" says that it is to carry the default texts. Once the report is whole the row gives the
// next content Id of a new report, kFirstContentId, as every report made before held.
const QString kNamed = QStringLiteral("D");

void setNextContentId(const QString& servicerPath, int reportId, qint32 next)
{
    updateWhere(servicerPath, fields::servicer::kReport, reportId, {{fields::servicer::kMaxContentId, next}});
}

} // namespace

ReportStore::ReportStore(QString folder, QString previousFolder)
    : folder_(std::move(folder)), previousFolder_(std::move(previousFolder))
{}

ReportStore::~ReportStore() = default;

QString ReportStore::contentPath(int reportId) const
{
    return storePath(folder_, contentFileName(reportId));
}

QString ReportStore::thumbsPath(int reportId) const
{
    return storePath(folder_, thumbsFileName(reportId));
}

QString ReportStore::searchPath() const
{
    return storePath(folder_, searchFileName());
}

void ReportStore::step(StoreStep done)
{
    if (afterStep)
        afterStep(done);
}

StoreResult<StartUp> ReportStore::openReportDatabases(const StartUpTexts& texts, const ImportProgress& progress)
{
    if (databasesOpened_)
        return StartUp{};
    auto started = storeCall([&] {
        StartUp result;
        start_up::settleJournals(folder_);
        StoreLedger::removeLeftTemporaries(folder_);
        start_up::removeLeftCopies(folder_);
        step(StoreStep::journalsSettled);
        StoreLedger ledger(folder_);
        if (ledger.importUnderWay())
            setAsideStoppedImport(ledger);
        step(StoreStep::stoppedWorkTakenUp);

        // Every shared file there must read, or be damage, before anything is made or added to the store.
        const QString servicerPath = storePath(folder_, servicerFileName());
        const QString reportsPath = storePath(folder_, reportsFileName());
        const QString fileInfoPath = storePath(folder_, fileInfoFileName());
        const StoreFileState servicerState = start_up::storeFileState(servicerPath, servicerFields());
        const StoreFileState reportsState = start_up::storeFileState(reportsPath, reportsFields());
        const StoreFileState fileInfoState = start_up::storeFileState(fileInfoPath, fileInfoFields());
        const auto rowsThere = [](const QString& path, StoreFileState state, const std::vector<FieldDef>& fields,
                                  auto row) {
            return state == StoreFileState::present ? readRows<decltype(row)>(path, fields)
                                                    : std::vector<decltype(row)>{};
        };
        auto givenIds = rowsThere(servicerPath, servicerState, servicerFields(), ServicerRow{});
        const auto reportRows = rowsThere(reportsPath, reportsState, reportsFields(), ReportRow{});
        const bool sourcesHeld = !rowsThere(fileInfoPath, fileInfoState, fileInfoFields(), SourceRow{}).empty();
        // A shared file missing or empty in a store that holds nothing else is a first start that stopped
        // while it made the shared files; in a store in use it was lost. Bytes that cannot be read may have
        // held anything.
        const bool damaged = servicerState == StoreFileState::unreadable || reportsState == StoreFileState::unreadable
            || fileInfoState == StoreFileState::unreadable;
        const bool inUse =
            damaged || !givenIds.empty() || !reportRows.empty() || sourcesHeld || !idsOfReportFiles(folder_).empty();

        makeSharedFile(
            servicerFileName(), servicerFields(), servicerState, inUse,
            [&] {
                givenIds = start_up::servicerRowsOf(folder_, reportRows);
                std::vector<std::vector<FieldValue>> values;
                for (const ServicerRow& row : givenIds)
                    values.push_back(valuesOf(row));
                return values;
            },
            StoreStep::servicerFileMade, ledger);
        // The rows of a lost fileinfo.zub are gone: the rows that named them name an unknown source, whose
        // Id no new source file takes (largestNamedSourceId).
        makeSharedFile(fileInfoFileName(), fileInfoFields(), fileInfoState, inUse, {}, StoreStep::fileInfoFileMade,
                       ledger);
        // A lost reports.zub's rows come back below, from the reports' files.
        makeSharedFile(reportsFileName(), reportsFields(), reportsState, inUse, {}, StoreStep::reportsFileMade, ledger);
        for (int reportId : std::vector<int>(ledger.deletions())) {
            try {
                finishDeletion(reportId, ledger);
            } catch (const std::exception& failure) {
                ledger.noteUnfinished(QStringLiteral("%1 could not be deleted whole: %2")
                                          .arg(reportName(reportId), QString::fromUtf8(failure.what())));
            }
        }

        // A store that has never given a report Id has never made a report: a start that stopped before
        // its first report is started again from here.
        result.firstStart = reportRows.empty() && givenIds.empty();
        if (result.firstStart) {
            ImportProgress framed = progress;
            framed.starting = [this, &progress, &ledger] {
                // Recorded before the import's first write: a start after a kill sets aside what it wrote
                // and runs it again.
                ledger.beginImport();
                closeThumbsFile();
                if (progress.starting)
                    progress.starting();
            };
            auto imported = importOldReports(folder_, previousFolder_, framed);
            if (imported)
                result.imported = std::move(*imported);
            ledger.endImport(result.imported, imported.errorText());
            step(StoreStep::previousStoreImported);
        }
        // Only an import adds servicer rows after the read above, and it never adds one to finish.
        finishHalfMadeReports(result.firstStart ? readRows<ServicerRow>(servicerPath, servicerFields()) : givenIds,
                              texts.defaultReport, result, ledger);
        restoreReportRows(texts.restoredName, ledger);
        restoreServicerRows(ledger);
        step(StoreStep::reportRowsRestored);
        if (result.firstStart && result.finished.empty() && readRows<ReportRow>(reportsPath, reportsFields()).empty()) {
            auto made = makeReport(texts.defaultReport);
            if (made)
                result.defaultReport = *made;
            else
                ledger.noteUnfinished(made.errorText());
        }
        // What is told is what the ledger holds: this start's findings and those of starts stopped before
        // anybody was told.
        result.findings = ledger.findings();
        return result;
    });
    databasesOpened_ = started.ok();
    return started;
}

StoreStatus ReportStore::startUpTold()
{
    return storeCall([&] {
        StoreLedger(folder_).findingsTold();
        return StoreDone{};
    });
}

void ReportStore::setAsideStoppedImport(StoreLedger& ledger)
{
    const QString previousReports = storePath(previousFolder_, reportsFileName());
    // Without the previous store nothing can be copied again: what the import copied whole is all there
    // is, and only a container's unfinished copy goes.
    if (!extract::fileNameTaken(previousReports)) {
        for (const QString& path : start_up::filesAnImportWrites(folder_))
            if (path.contains(QStringLiteral(".zub.new")))
                QFile::remove(path);
        ledger.giveUpImport(previousReports);
        return;
    }
    // The import only ever ran into a store that held nothing: all that is here, it wrote, and the
    // previous store still holds all of it.
    for (const QString& path : start_up::filesAnImportWrites(folder_))
        if (!QFile::remove(path) && QFileInfo::exists(path))
            throw RecordsetError(
                QStringLiteral("%1 was left by an import that was stopped, and could not be removed").arg(path));
}

void ReportStore::makeSharedFile(const QString& name, const std::vector<FieldDef>& fields, StoreFileState state,
                                 bool inUse, const std::function<std::vector<std::vector<FieldValue>>()>& rows,
                                 StoreStep made, StoreLedger& ledger)
{
    const QString path = storePath(folder_, name);
    if (state == StoreFileState::present) {
        step(made);
        return;
    }
    if (!inUse) {
        saveRecordset(fields, {}, path);
        step(made);
        return;
    }
    // A file this start's own making left missing, empty or without its table was found so by an earlier
    // start, whose finding is the one to tell; bytes that cannot be read are never of its making, and are
    // kept again unless that start kept these very bytes already.
    const RemadeFile* earlier = ledger.findings().remadeFinding(path);
    const bool foundBefore = earlier
        && (state != StoreFileState::unreadable
            || (!earlier->keptAs.isEmpty() && start_up::sameBytes(path, earlier->keptAs)));
    if (!foundBefore) {
        // Kept, and noted, first: a start stopped before the file is made again keeps it once more, and no
        // start makes it again before it has been kept and what was found is on the disk.
        ledger.noteRemade({path, state,
                           state == StoreFileState::missing
                               ? QString()
                               : start_up::keepDamagedFile(path, QDateTime::currentDateTime())});
    }
    // Nothing is written into a damaged file: it goes, kept, and a new one takes its name.
    if (state != StoreFileState::missing && !QFile::remove(path))
        throw RecordsetError(QStringLiteral("%1 is damaged and could not be removed after it was kept").arg(path));
    saveRecordset(fields, rows ? rows() : std::vector<std::vector<FieldValue>>{}, path);
    step(made);
}

void ReportStore::restoreReportRows(const QString& restoredName, StoreLedger& ledger)
{
    const QString reportsPath = storePath(folder_, reportsFileName());
    std::vector<int> without =
        start_up::reportIdsWithoutRow(folder_, readRows<ReportRow>(reportsPath, reportsFields()));
    // A report whose deletion is still to be finished is on its way out, not lost.
    std::erase_if(without, [&ledger](int id) {
        return std::find(ledger.deletions().begin(), ledger.deletions().end(), id) != ledger.deletions().end();
    });
    if (without.empty())
        return;
    ledger.noteRestored(without);
    // A report given back is one the user can read, export and add to: a content file lost beside its
    // container is made again, empty.
    for (int id : without)
        if (start_up::needsMaking(contentPath(id)))
            saveRecordset(contentFields(), {}, contentPath(id));
    const auto appender = RecordsetAppender::open(reportsPath, reportsFields());
    for (int id : without) {
        ReportRow row;
        row.Id = id;
        row.ReportName = restoredName.isEmpty() ? QString() : restoredName + QLatin1Char(' ') + QString::number(id);
        appender->append(valuesOf(row));
    }
    appender->commit();
}

void ReportStore::restoreServicerRows(StoreLedger& ledger)
{
    const QString servicerPath = storePath(folder_, servicerFileName());
    const std::vector<int> without = start_up::reportIdsWithoutServicerRow(
        folder_, readRows<ReportRow>(storePath(folder_, reportsFileName()), reportsFields()),
        readRows<ServicerRow>(servicerPath, servicerFields()));
    if (without.empty())
        return;
    ledger.noteServicerRowsGivenBack(without);
    const auto appender = RecordsetAppender::open(servicerPath, servicerFields());
    for (int id : without)
        appender->append(valuesOf(start_up::servicerRowOf(folder_, id)));
    appender->commit();
}

void ReportStore::finishHalfMadeReports(const std::vector<ServicerRow>& givenIds, const ReportTexts& defaultTexts,
                                        StartUp& started, StoreLedger& ledger)
{
    const QString servicer = storePath(folder_, servicerFileName());
    for (const ServicerRow& given : givenIds) {
        if (given.report <= 0 || given.maxcontentId != kReportBeingMade)
            continue;
        try {
            completeReport(given.report, given.active == kNamed ? defaultTexts : ReportTexts{}, false);
            started.finished.push_back(given.report);
        } catch (const std::exception& failure) {
            // Given up, and said before: the Id stays used, and no later start tries again.
            ledger.noteUnfinished(QStringLiteral("%1 could not be finished: %2")
                                      .arg(reportName(given.report), QString::fromUtf8(failure.what())));
            setNextContentId(servicer, given.report, kFirstContentId);
        }
    }
}

void ReportStore::completeReport(int reportId, const ReportTexts& texts, bool newContainer)
{
    {
        auto container = newContainer ? ThumbsContainer::createNew(thumbsPath(reportId))
                                      : ThumbsContainer::open(thumbsPath(reportId));
        if (!container)
            throw RecordsetError(container.errorText());
    }
    step(StoreStep::containerMade);
    const QString content = contentPath(reportId);
    if (start_up::needsMaking(content))
        saveRecordset(contentFields(), {}, content);
    else
        readColumns(content, {contentFields().front()}, [](const std::vector<FieldValue>&) {});
    step(StoreStep::contentFileMade);
    const QString reportsPath = storePath(folder_, reportsFileName());
    if (!hasReportRow(reportsPath, reportId)) {
        ReportRow row;
        row.Id = reportId;
        row.ReportName = texts.name;
        row.ReportComment = texts.comment;
        appendRow(reportsPath, reportsFields(), row);
    }
    step(StoreStep::reportRowWritten);
    setNextContentId(storePath(folder_, servicerFileName()), reportId, kFirstContentId);
    step(StoreStep::reportMade);
}

StoreResult<int> ReportStore::makeReport(const ReportTexts& texts)
{
    return storeCall([&] {
        const QString servicer = storePath(folder_, servicerFileName());
        const int id =
            nextReportId(readRows<ServicerRow>(servicer, servicerFields()),
                         readRows<ReportRow>(storePath(folder_, reportsFileName()), reportsFields()), folder_);
        if (id == 0)
            throw RecordsetError(
                QStringLiteral("%1 holds a report with the Id 2147483647; no further report Id can be given")
                    .arg(folder_));
        ServicerRow given;
        given.report = id;
        given.maxcontentId = kReportBeingMade;
        if (!texts.name.isNull() || !texts.comment.isNull())
            given.active = kNamed;
        appendRow(servicer, servicerFields(), given);
        step(StoreStep::reportIdGiven);
        try {
            completeReport(id, texts, true);
        } catch (const std::exception&) {
            // The Id stays used; what was made of the report stays as it is, and no start finishes it.
            setNextContentId(servicer, id, kFirstContentId);
            throw;
        }
        return id;
    });
}

StoreResult<ThumbsContainer*> ReportStore::openThumbsFile(int reportId)
{
    closeThumbsFile();
    std::shared_ptr<ThumbsContainer> container = heldContainer(reportId);
    if (!container) {
        auto opened = ThumbsContainer::open(thumbsPath(reportId));
        if (!opened)
            return StoreError{opened.errorText()};
        container = std::move(*opened);
    }
    openThumbs_ = std::move(container);
    openReportId_ = reportId;
    return openThumbs_.get();
}

std::shared_ptr<ThumbsContainer> ReportStore::heldContainer(int reportId)
{
    std::erase_if(addContainers_, [](const auto& held) { return held.second.expired(); });
    const auto adding = addContainers_.find(reportId);
    for (const std::shared_ptr<ThumbsContainer>& held :
         {reportId != 0 && reportId == openReportId_ ? openThumbs_ : nullptr,
          adding != addContainers_.end() ? adding->second.lock() : nullptr})
        if (held && held->isStillAtItsPath())
            return held;
    return nullptr;
}

StoreResult<std::shared_ptr<ThumbsContainer>> ReportStore::containerForAdd(int reportId, bool mustExist)
{
    std::shared_ptr<ThumbsContainer> container = heldContainer(reportId);
    if (!container) {
        auto opened = mustExist ? ThumbsContainer::openExisting(thumbsPath(reportId))
                                : ThumbsContainer::open(thumbsPath(reportId));
        if (!opened)
            return StoreError{opened.errorText()};
        container = std::move(*opened);
        // A shown container that is no longer the file at its path gives way: the window shows what the add writes.
        if (reportId == openReportId_)
            openThumbs_ = container;
    }
    addContainers_[reportId] = container;
    if (StoreStatus refreshed = container->refreshSize(); !refreshed)
        return StoreError{refreshed.errorText()};
    return container;
}

StoreResult<qint32> ReportStore::nextContentId(int reportId) const
{
    return storeCall([&] {
        qint32 next = 0;
        readColumns(storePath(folder_, servicerFileName()), servicerFields(),
                    [&](const std::vector<FieldValue>& values) {
                        const auto row = rowFrom<ServicerRow>(values);
                        if (row.report == reportId)
                            next = std::max(next, row.maxcontentId);
                    });
        return next;
    });
}

StoreStatus ReportStore::keepNextContentId(int reportId, qint32 next)
{
    return storeCall([&] {
        setNextContentId(storePath(folder_, servicerFileName()), reportId, next);
        return StoreDone{};
    });
}

ThumbsContainer* ReportStore::thumbsFile(int reportId) const
{
    return reportId != 0 && reportId == openReportId_ ? openThumbs_.get() : nullptr;
}

void ReportStore::closeThumbsFile()
{
    openThumbs_.reset();
    openReportId_ = 0;
}

StoreResult<std::vector<FieldDef>> ReportStore::reportsFileFields() const
{
    return storeCall([&] { return storedFields(storePath(folder_, reportsFileName())); });
}

StoreResult<std::vector<ReportRow>> ReportStore::reports() const
{
    return storeCall([&] { return readRows<ReportRow>(storePath(folder_, reportsFileName()), reportsFields()); });
}

StoreResult<std::vector<ContentRow>> ReportStore::rows(int reportId, const QStringList& fields) const
{
    return storeCall([&] {
        std::vector<FieldDef> wanted;
        std::vector<size_t> places;
        for (size_t i = 0; i < contentFields().size(); ++i) {
            if (fields.isEmpty() || fields.contains(contentFields()[i].name, Qt::CaseInsensitive)) {
                wanted.push_back(contentFields()[i]);
                places.push_back(i);
            }
        }
        std::vector<ContentRow> rows;
        std::vector<FieldValue> values(contentFields().size());
        readColumns(contentPath(reportId), wanted, [&](std::vector<FieldValue>& read) {
            for (size_t k = 0; k < places.size(); ++k)
                values[places[k]] = std::move(read[k]);
            rows.push_back(rowFromMoved<ContentRow>(values));
        });
        return rows;
    });
}

StoreResult<std::vector<SourceRow>> ReportStore::sources() const
{
    return storeCall([&] { return readRows<SourceRow>(storePath(folder_, fileInfoFileName()), fileInfoFields()); });
}

StoreResult<std::vector<SearchRow>> ReportStore::findByMd5(const QString& md5, QStringList* skipped) const
{
    auto reportRows = reports();
    if (!reportRows)
        return StoreError{reportRows.errorText()};
    std::vector<ReportRow> ordered = *reportRows;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.Id < b.Id; });
    const QString wanted = md5.trimmed();
    std::vector<SearchRow> found;
    for (const ReportRow& report : ordered) {
        // The row of Id 0 is no report.
        if (report.Id == 0)
            continue;
        const auto content = rows(report.Id);
        if (!content) {
            if (skipped)
                *skipped << content.errorText();
            continue;
        }
        for (const ContentRow& row : *content)
            if (row.hashMD5.compare(wanted, Qt::CaseInsensitive) == 0)
                found.push_back(
                    {report.Id, report.ReportName, row.Id, row.OriginalName, row.ModifiedDate, row.hashMD5});
    }
    return found;
}

std::unique_ptr<ThumbnailAddBatch> ReportStore::beginAdd(SourceRow source)
{
    // The batch's constructor is the store's alone: no add reaches the files another way.
    return std::unique_ptr<ThumbnailAddBatch>(new ThumbnailAddBatch(*this, std::move(source)));
}

StoreStatus ReportStore::setRowComment(int reportId, int contentId, const QString& comment)
{
    namespace f = fields::content;
    return storeCall([&] {
        return changedOrFail(updateWhere(storePath(folder_, contentFileName(reportId)), f::kId, contentId,
                                         {{f::kContentComment, comment}}),
                             rowName(reportId, contentId));
    });
}

StoreStatus ReportStore::setReportTexts(int reportId, const QString& name, const QString& comment)
{
    namespace f = fields::reports;
    return storeCall([&] {
        return changedOrFail(updateWhere(storePath(folder_, reportsFileName()), f::kId, reportId,
                                         {{f::kReportName, name}, {f::kReportComment, comment}}),
                             reportName(reportId));
    });
}

StoreStatus ReportStore::deleteRow(int reportId, int contentId)
{
    return storeCall([&] {
        return changedOrFail(
            deleteWhere(storePath(folder_, contentFileName(reportId)), fields::content::kId, contentId),
            rowName(reportId, contentId));
    });
}

StoreStatus ReportStore::deleteReport(int reportId)
{
    if (openReportId_ == reportId)
        closeThumbsFile();
    return storeCall([&] {
        changedOrFail(hasReportRow(storePath(folder_, reportsFileName()), reportId) ? 1 : 0, reportName(reportId));
        // Recorded before the row goes: a start after a kill at any later point finishes the deletion,
        // and a report is never left half deleted.
        StoreLedger ledger(folder_);
        ledger.beginDeletion(reportId);
        finishDeletion(reportId, ledger);
        return StoreDone{};
    });
}

void ReportStore::finishDeletion(int reportId, StoreLedger& ledger)
{
    deleteWhere(storePath(folder_, reportsFileName()), fields::reports::kId, reportId);
    QStringList kept;
    for (const QString& path : {contentPath(reportId), thumbsPath(reportId)})
        if (extract::fileNameTaken(path) && !QFile::remove(path))
            kept << path;
    // A file that stayed keeps the deletion recorded: the next start tries again.
    if (!kept.isEmpty())
        throw RecordsetError(QStringLiteral("%1 could not be deleted").arg(kept.join(QStringLiteral(", "))));
    ledger.endDeletion(reportId);
}

StoreResult<ImportSummary> ReportStore::importPrevious(const QString& oldFolder, const ImportProgress& progress)
{
    return importOldReports(folder_, oldFolder, progress);
}

StoreResult<std::vector<SearchRow>> ReportStore::lastSearch() const
{
    const QString path = storePath(folder_, searchFileName());
    if (!QFileInfo::exists(path))
        return std::vector<SearchRow>{};
    return storeCall([&] { return readRows<SearchRow>(path, searchFields()); });
}

} // namespace report_store
