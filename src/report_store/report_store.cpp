#include "report_store/report_store.h"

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
        step(StoreStep::journalsSettled);
        // Every shared file there must read before anything is made or added to the store.
        const QString servicerPath = storePath(folder_, servicerFileName());
        const QString reportsPath = storePath(folder_, reportsFileName());
        const QString fileInfoPath = storePath(folder_, fileInfoFileName());
        const auto rowsThere = [](const QString& path, const std::vector<FieldDef>& fields, auto row) {
            return start_up::needsMaking(path) ? std::vector<decltype(row)>{} : readRows<decltype(row)>(path, fields);
        };
        auto givenIds = rowsThere(servicerPath, servicerFields(), ServicerRow{});
        const auto reportRows = rowsThere(reportsPath, reportsFields(), ReportRow{});
        const bool sourcesHeld = !rowsThere(fileInfoPath, fileInfoFields(), SourceRow{}).empty();
        // A shared file missing or empty in a store that holds nothing else is a first start that stopped
        // while it made the shared files; in a store in use it was lost.
        const bool inUse =
            !givenIds.empty() || !reportRows.empty() || sourcesHeld || !idsOfReportFiles(folder_).empty();

        makeSharedFile(
            servicerFileName(), servicerFields(), inUse,
            [&] {
                givenIds = start_up::servicerRowsOf(folder_, reportRows);
                std::vector<std::vector<FieldValue>> values;
                for (const ServicerRow& row : givenIds)
                    values.push_back(valuesOf(row));
                return values;
            },
            StoreStep::servicerFileMade, result);
        // The rows of a lost fileinfo.zub are gone: the rows that named them name an unknown source, whose
        // Id no new source file takes (largestNamedSourceId).
        makeSharedFile(fileInfoFileName(), fileInfoFields(), inUse, {}, StoreStep::fileInfoFileMade, result);
        // A lost reports.zub's rows come back below, from the reports' files.
        makeSharedFile(reportsFileName(), reportsFields(), inUse, {}, StoreStep::reportsFileMade, result);

        // A store that has never given a report Id has never made a report: a start that stopped before
        // its first report is started again from here.
        result.firstStart = reportRows.empty() && givenIds.empty();
        if (result.firstStart) {
            ImportProgress framed = progress;
            framed.starting = [this, &progress] {
                closeThumbsFile();
                if (progress.starting)
                    progress.starting();
            };
            auto imported = importOldReports(folder_, previousFolder_, framed);
            if (imported)
                result.imported = std::move(*imported);
            else
                result.importFailure = imported.errorText();
            step(StoreStep::previousStoreImported);
        }
        // Only an import adds servicer rows after the read above, and it never adds one to finish.
        finishHalfMadeReports(result.firstStart ? readRows<ServicerRow>(servicerPath, servicerFields()) : givenIds,
                              texts.defaultReport, result);
        restoreReportRows(texts.restoredName, result);
        step(StoreStep::reportRowsRestored);
        if (result.firstStart && result.finished.empty() && readRows<ReportRow>(reportsPath, reportsFields()).empty()) {
            auto made = makeReport(texts.defaultReport);
            if (made)
                result.defaultReport = *made;
            else
                result.unfinished << made.errorText();
        }
        return result;
    });
    databasesOpened_ = started.ok();
    return started;
}

void ReportStore::makeSharedFile(const QString& name, const std::vector<FieldDef>& fields, bool inUse,
                                 const std::function<std::vector<std::vector<FieldValue>>()>& rows, StoreStep made,
                                 StartUp& started)
{
    const QString path = storePath(folder_, name);
    const StoreFileState state = start_up::storeFileState(path);
    if (state != StoreFileState::present) {
        if (!inUse) {
            saveRecordset(fields, {}, path);
        } else {
            // Kept first: a start stopped before the file is made again keeps it once more, and no
            // start makes it again before it has been kept.
            RemadeFile remade{path, state,
                              state == StoreFileState::missing
                                  ? QString()
                                  : start_up::keepDamagedFile(path, QDateTime::currentDateTime())};
            saveRecordset(fields, rows ? rows() : std::vector<std::vector<FieldValue>>{}, path);
            started.remade.push_back(std::move(remade));
        }
    }
    step(made);
}

void ReportStore::restoreReportRows(const QString& restoredName, StartUp& started)
{
    const QString reportsPath = storePath(folder_, reportsFileName());
    const std::vector<int> without =
        start_up::reportIdsWithoutRow(folder_, readRows<ReportRow>(reportsPath, reportsFields()));
    if (without.empty())
        return;
    const auto appender = RecordsetAppender::open(reportsPath, reportsFields());
    for (int id : without) {
        ReportRow row;
        row.Id = id;
        row.ReportName = restoredName.isEmpty() ? QString() : restoredName + QLatin1Char(' ') + QString::number(id);
        appender->append(valuesOf(row));
    }
    appender->commit();
    started.restored.insert(started.restored.end(), without.begin(), without.end());
}

void ReportStore::finishHalfMadeReports(const std::vector<ServicerRow>& givenIds, const ReportTexts& defaultTexts,
                                        StartUp& started)
{
    const QString servicer = storePath(folder_, servicerFileName());
    for (const ServicerRow& given : givenIds) {
        if (given.report <= 0 || given.maxcontentId != kReportBeingMade)
            continue;
        try {
            completeReport(given.report, given.active == kNamed ? defaultTexts : ReportTexts{}, false);
            started.finished.push_back(given.report);
        } catch (const std::exception& failure) {
            // Given up: the Id stays used, and no later start tries again.
            setNextContentId(servicer, given.report, kFirstContentId);
            started.unfinished << QStringLiteral("%1 could not be finished: %2")
                                      .arg(reportName(given.report), QString::fromUtf8(failure.what()));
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
    bool hasRow = false;
    readColumns(reportsPath, {reportsFields().front()}, [&](const std::vector<FieldValue>& values) {
        hasRow = hasRow || rowFrom<ReportRow>(values).Id == reportId;
    });
    if (!hasRow) {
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
        changedOrFail(deleteWhere(storePath(folder_, reportsFileName()), fields::reports::kId, reportId),
                      reportName(reportId));
        QStringList kept;
        for (const QString& name : {contentFileName(reportId), thumbsFileName(reportId)}) {
            const QString path = storePath(folder_, name);
            if ((QFileInfo::exists(path) || QFileInfo(path).isSymLink()) && !QFile::remove(path))
                kept << path;
        }
        if (!kept.isEmpty())
            throw RecordsetError(QStringLiteral("%1 could not be deleted").arg(kept.join(QStringLiteral(", "))));
        return StoreDone{};
    });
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
