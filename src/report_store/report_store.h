#pragma once

#include "report_store/import_old_reports.h"
#include "report_store/store_result.h"
#include "report_store/store_schema.h"
#include "report_store/store_start_up.h"
#include "report_store/thumb_writer.h"
#include "report_store/thumbs_container.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace report_store {

// The report store, the one way to it, reached by report id: its start-up, the making of reports, the
// folder's files and containers, read and changed one operation at a time, each change on the disk when
// its call returns. It keeps no report selected: which report is shown is the report window's business,
// and it asks for that report's rows and its container here.
class ReportStore {
public:
    // `previousFolder` holds the store of the previous layout, which a first start imports.
    explicit ReportStore(QString folder, QString previousFolder = QString());
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    const QString& folder() const { return folder_; }
    const QString& previousFolder() const { return previousFolder_; }
    QString contentPath(int reportId) const;
    QString thumbsPath(int reportId) const;
    QString searchPath() const;

    // The start-up, run once (later calls return at once with nothing done): settles what an
    // interrupted write left, makes each shared file that is missing or whose making never finished
    // (0 bytes, no table), finishes every report whose making was cut short, gives every report whose
    // files are in the folder its row back when it lost it (named `texts.restoredName` and its Id), and
    // on a first start (the store has no report row and has never given a report Id) imports the
    // previous store and, when that brings no report, makes the default report with its texts. A shared
    // file is made empty like that only while the store holds nothing else (no row in a shared file, no
    // content or container file): in a store in use it was lost, and is kept beside the store and made
    // again from what the store still holds (see StartUp::remade). A start-up stopped anywhere is
    // finished by the next one. An error (a shared file that exists but cannot be read is never
    // replaced) leaves it to be run again.
    StoreResult<StartUp> openReportDatabases(const StartUpTexts& texts, const ImportProgress& progress = {});
    bool databasesOpened() const { return databasesOpened_; }
    // The caller has told the user what the start-up found (startUpErrorLines): no later start tells it
    // again. Until then every start does, also after a kill.
    StoreStatus startUpTold();

    // Makes a report with these texts: its Id is used up first (also when the rest fails), then its
    // container (created exclusively: a file of that name is never cut), its content file and its row.
    // The new Id; an error when no Id is left or a file could not be made.
    StoreResult<int> makeReport(const ReportTexts& texts);

    // The container of report `reportId` opened for reading and writing (created empty when missing,
    // never cut) and kept open, closing the one open before; the store keeps one container open at a time,
    // and a report an add is writing to is shown from the add's container, never from a second handle.
    StoreResult<ThumbsContainer*> openThumbsFile(int reportId);
    // The open container when it is report `reportId`'s; null otherwise.
    ThumbsContainer* thumbsFile(int reportId) const;
    void closeThumbsFile();

    // reports.zub's fields as its file declares them (a file from elsewhere may give its texts other sizes).
    StoreResult<std::vector<FieldDef>> reportsFileFields() const;

    // Called after each step of the start-up and of making a report; empty but in tests.
    StoreStepSeam afterStep;

    // reports.zub's rows in stored order.
    StoreResult<std::vector<ReportRow>> reports() const;
    // The rows of report `reportId`, in stored order, read straight from its content file. With
    // `fields` (names, any case), only those fields are read and the others stay null: an export
    // reads what it writes.
    StoreResult<std::vector<ContentRow>> rows(int reportId, const QStringList& fields = {}) const;
    // fileinfo.zub's rows in stored order.
    StoreResult<std::vector<SourceRow>> sources() const;
    // Every row of every report that holds the bytes with this MD5 (case and blanks around it do not
    // matter), reports in Id order and rows in stored order. A content file that cannot be read is
    // left out and named in `skipped`.
    StoreResult<std::vector<SearchRow>> findByMd5(const QString& md5, QStringList* skipped = nullptr) const;

    // A batch of adds from one cache file (see ThumbnailAddBatch), the one way thumbnails come into the
    // store: nothing of it is in the store until its commit(). It must not outlive the store.
    std::unique_ptr<ThumbnailAddBatch> beginAdd(SourceRow source);

    // What an add reaches of the store (ThumbnailAddBatch). The container an add to report `reportId`
    // appends to: the open one when it is that report's and still the file at its path, else one opened
    // for the add (created empty when missing unless `mustExist`, never cut), which the store hands to
    // every later add or opening of that report while an add holds it. Either way its size is read anew.
    StoreResult<std::shared_ptr<ThumbsContainer>> containerForAdd(int reportId, bool mustExist);
    // The content Id servicer.zub keeps as report `reportId`'s next (its maxcontentId): a row deleted
    // since never gives its Id again. 0 when it keeps none (no row of the report, or a null there).
    StoreResult<qint32> nextContentId(int reportId) const;
    // Keeps `next` as report `reportId`'s next content Id, on the disk when the call returns.
    StoreStatus keepNextContentId(int reportId, qint32 next);

    // Edits, each written at once. A row or report that is not there is an error.
    StoreStatus setRowComment(int reportId, int contentId, const QString& comment);
    StoreStatus setReportTexts(int reportId, const QString& name, const QString& comment);
    StoreStatus deleteRow(int reportId, int contentId);
    // The report's row, its content file and its container (closed first when it is the open one),
    // recorded in the store's ledger before the first goes: a start after a kill finishes the deletion.
    // The row goes even when a file cannot be deleted; the files that stayed are named in the error, and
    // the next start tries again.
    StoreStatus deleteReport(int reportId);
    // Fills this store, while it holds nothing yet, with the reports of the previous store in
    // `oldFolder` (see importOldReports): what came over and what was left out, with why.
    StoreResult<ImportSummary> importPrevious(const QString& oldFolder, const ImportProgress& progress);

    // The rows search.zub holds: the results of the last search, in stored order; none when no
    // search has been saved.
    StoreResult<std::vector<SearchRow>> lastSearch() const;

private:
    void step(StoreStep done);
    // Makes or finishes report `reportId`, whose Id has been given: its container (an existing one is
    // kept, never cut, unless `newContainer`), its content file, its row, and the servicer's word that
    // it is whole.
    void completeReport(int reportId, const ReportTexts& texts, bool newContainer);
    // The Ids among `givenIds` (servicer.zub's rows) that an earlier start or add began to make and never
    // finished: finished, or named with why.
    void finishHalfMadeReports(const std::vector<ServicerRow>& givenIds, const ReportTexts& defaultTexts,
                               StartUp& started, StoreLedger& ledger);
    // Each shared file made when it is not `present`: empty in a store that holds nothing (`inUse` false)
    // unless its bytes cannot be read, else kept, noted in the ledger and made with `rows`, what the store
    // still holds.
    void makeSharedFile(const QString& name, const std::vector<FieldDef>& fields, StoreFileState state, bool inUse,
                        const std::function<std::vector<std::vector<FieldValue>>()>& rows, StoreStep made,
                        StoreLedger& ledger);
    // Every report whose content file or container is in the folder gets a row when it has none (and a
    // content file, when that was lost), noted in the ledger first.
    void restoreReportRows(const QString& restoredName, StoreLedger& ledger);
    // Every report the store knows gets its servicer row when it has none, noted in the ledger first.
    void restoreServicerRows(StoreLedger& ledger);
    // Removes what an import a kill stopped wrote, so that it runs again; or, without the previous store
    // to run it from, leaves it and notes why.
    void setAsideStoppedImport(StoreLedger& ledger);
    // The row and files of report `reportId`, whose deletion the ledger records; the record goes once
    // all of it is gone. Throws, naming the files that stayed.
    void finishDeletion(int reportId, StoreLedger& ledger);

    QString folder_;
    QString previousFolder_;
    bool databasesOpened_ = false;
    // The container the store holds open for report `reportId`, or for an add to it, when it is still
    // the file at its path; null otherwise.
    std::shared_ptr<ThumbsContainer> heldContainer(int reportId);

    int openReportId_ = 0;
    std::shared_ptr<ThumbsContainer> openThumbs_;
    // The containers adds hold, by report: handed out again rather than opened a second time.
    std::map<int, std::weak_ptr<ThumbsContainer>> addContainers_;
};

} // namespace report_store
