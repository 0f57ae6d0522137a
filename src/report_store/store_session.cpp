/*
 * Drives the report store for one window: the constructor derives each shared file's path from the
 * store folder and gives the data module callbacks that read dbDir, record the selected report's
 * paths and open or close the container. openReportDatabases creates and loads the shared files
 * once, imports the previous store when reports.zub is new, and then may make a default report.
 * ActionAddReportExecute writes the servicer row, the container, the content file and the reports
 * row, in that order. The std::function members let the window show progress and error lines, and
 * by default they do nothing.
 */
#include "report_store/store_session.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "platform/dialogs.h"
#include "report_store/import_old_reports.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"

#include <QFileInfo>

namespace report_store {

namespace {

constexpr int kFatalError = 35;
const QString kSourceName = QStringLiteral("Reporter");
constexpr int kDefaultReportName = 124;
constexpr int kDefaultReportComment = 130;

// Appends '/' unless the folder already ends in one or is empty: "store" gives "store/", while
// "store/" and "" stay as they are, so a file name can be joined on directly.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.isEmpty() ? folder : folder + QLatin1Char('/');
}

} // namespace

StoreSession::StoreSession(const QString& storeFolder, const QString& previousStoreFolder, platform::Dialogs& dialogs,
                           const StringTable& strings, LogSink& log)
    : dbDir(withSeparator(storeFolder)), oldDbDir(withSeparator(previousStoreFolder)), dialogs_(dialogs),
      strings_(strings), log_(log)
{
    reportsPath = storePath(dbDir, reportsFileName());
    fileInfoPath = storePath(dbDir, fileInfoFileName());
    servicerPath = storePath(dbDir, servicerFileName());
    searchPath = storePath(dbDir, searchFileName());
    ReporterCallbacks callbacks;
    // The lambdas capture this, so they must not outlive the session; the data module that holds
    // them is owned by dm_ and goes with it.
    callbacks.dbDir = [this] { return dbDir; };
    callbacks.setReportPaths = [this](const QString& content, const QString& thumbs) {
        contentPath = content;
        thumbsPath = thumbs;
    };
    callbacks.closeThumbsFile = [this] { closeThumbsFile(); };
    callbacks.openThumbsFile = [this](const QString& path, const QString& mode) { return openThumbsFile(path, mode); };
    dm_ = std::make_unique<TDM1>(dialogs, strings, std::move(callbacks));
}

StoreSession::~StoreSession() = default;

void StoreSession::closeThumbsFile()
{
    thumbsHandle.reset();
}

bool StoreSession::openThumbsFile(const QString& path, const QString& mode)
{
    // Only the exact strings "create" and "open" select a container; anything else leaves the
    // current container untouched.
    const bool create = mode == QLatin1String("create");
    if (!create && mode != QLatin1String("open"))
        return true;
    // Closing first means a failure below leaves thumbsHandle null rather than holding the
    // previous report's container.
    closeThumbsFile();
    auto opened = create ? ThumbsContainer::createNew(path) : ThumbsContainer::open(path);
    if (opened) {
        thumbsHandle = std::move(*opened);
        return true;
    }
    dialogs_.message(platform::MessageKind::Error, QString(), strings_.S(kFatalError), {platform::Button::Ok});
    return false;
}

void StoreSession::openReportDatabases()
{
    if (databasesOpened)
        return;
    TDM1& dm = *dm_;
    // Tested before the files are created, because only a reports.zub made in this call leads to
    // the import and the default report.
    const bool reportsFileNew = !QFileInfo::exists(reportsPath);
    if (reportsFileNew)
        dm.createReportsFile(reportsPath);
    if (!QFileInfo::exists(fileInfoPath))
        dm.createFileInfoFile(fileInfoPath);
    if (!QFileInfo::exists(servicerPath))
        dm.createServicerFile(servicerPath);
    dm.loadDataSetFromFile(dm.file_infoADS, fileInfoPath);
    dm.loadDataSetFromFile(dm.reportsADS, reportsPath);
    dm.loadDataSetFromFile(dm.servicerADS, servicerPath);
    if (reportsFileNew) {
        importOldReports();
        // The default report is made only when, after the import, the reports dataset is open and
        // holds no rows; an import that brought reports over skips it.
        if (dm.reportsADS.isOpen() && dm.reportsADS.recordCount() == 0)
            ActionAddReportExecute(true);
    }
    databasesOpened = true;
}

void StoreSession::importOldReports()
{
    TDM1& dm = *dm_;
    bool started = false;
    qint64 total = 0;
    ImportProgress progress;
    // Called by the import before it writes: the datasets and the container are closed so their
    // files can be replaced, and started records that they must be loaded again.
    progress.starting = [&] {
        started = true;
        dm.file_infoADS.close();
        dm.reportsADS.close();
        dm.servicerADS.close();
        closeThumbsFile();
    };
    progress.overall = [&](qint64 current, qint64 count) {
        total = count;
        setOverallProgress(current, count);
    };
    // Copies the callback as it is now, so assigning setStepProgress later does not reach this
    // import.
    progress.step = setStepProgress;
    const auto summary = ReportStore(dbDir).importPrevious(oldDbDir, progress);
    if (!summary)
        dm.showFailure(RecordsetError(summary.errorText()));
    else
        for (const SkippedImport& skipped : summary->skipped)
            tellSkipped(skipped);
    // When the import never began, the datasets were never closed and stay as they were loaded.
    if (!started)
        return;
    showMainCard();
    dm.loadDataSetFromFile(dm.file_infoADS, fileInfoPath);
    dm.loadDataSetFromFile(dm.servicerADS, servicerPath);
    dm.loadDataSetFromFile(dm.reportsADS, reportsPath);
    // total is the count from the last overall report, so the card ends full; it stays 0 when no
    // overall progress was reported.
    setOverallProgress(total, total);
}

void StoreSession::tellSkipped(const SkippedImport& skipped)
{
    if (skipped.failedCopy) {
        logError(log_,
                 QStringLiteral("Exception: ")
                     + formatErrorMessage(ErrorTag::ioFailure, kSourceName, __LINE__, QStringLiteral("zubCopyFile"))
                     + QStringLiteral(" ") + skipped.failedCopy->error,
                 kReportLogCode, skipped.failedCopy->source);
        addErrorLine(strings_.S(kFatalError));
    }
    // A skipped report is named by the text and its Id, so Id 7 gives that text, a space and 7; a
    // file with no report Id is named by its previous path.
    const QString what = skipped.reportId != 0
        ? strings_.S(Text::CustomThumbnailDatabase) + QLatin1Char(' ') + QString::number(skipped.reportId)
        : skipped.previousFile;
    const QString line = what + QStringLiteral(": ") + skipped.reason;
    logError(log_, line, kReportLogCode, oldDbDir);
    addErrorLine(line);
}

int StoreSession::ActionAddReportExecute(bool defaultReport)
{
    TDM1& dm = *dm_;
    const int id = nextReportId(dm.servicerADS, dm.reportsADS, dbDir);
    if (id == 0) {
        dm.showFailure(report_store::RecordsetError(
            QStringLiteral("%1 holds a report with the Id 2147483647; no further report Id can be given").arg(dbDir)));
        return 0;
    }
    dm.servicerADS.append();
    dm.servicerADS.setValue(fields::servicer::kReport, qint32(id));
    dm.servicerADS.setValue(fields::servicer::kMaxContentId, qint32(1));
    dm.postRecord(dm.servicerADS);
    dm.saveDataSet(dm.servicerADS, servicerPath);

    // Both paths are set before the container is made, so they name the new report even when
    // creating it fails and 0 is returned.
    contentPath = storePath(dbDir, contentFileName(id));
    thumbsPath = storePath(dbDir, thumbsFileName(id));
    if (!openThumbsFile(thumbsPath, QStringLiteral("create")))
        return 0;
    // An existing content file for this Id is kept and loaded, not made again.
    if (!QFileInfo::exists(contentPath))
        dm.createContentFile(contentPath);
    dm.loadDataSetFromFile(dm.report_contentADS, contentPath);
    {
        // The block ends the scope of detached once the row is posted and saved; afterScroll, when
        // set, is then called once by hand on the reports dataset.
        report_store::ScrollHandlersDetached detached(dm.reportsADS);
        dm.reportsADS.append();
        dm.reportsADS.setValue(fields::reports::kId, qint32(id));
        if (defaultReport) {
            dm.reportsADS.setValue(fields::reports::kReportName, strings_.S(kDefaultReportName));
            dm.reportsADS.setValue(fields::reports::kReportComment, strings_.S(kDefaultReportComment));
        }
        dm.postRecord(dm.reportsADS);
        dm.saveDataSet(dm.reportsADS, reportsPath);
    }
    if (dm.reportsADS.afterScroll)
        dm.reportsADS.afterScroll(dm.reportsADS);
    return id;
}

} // namespace report_store
