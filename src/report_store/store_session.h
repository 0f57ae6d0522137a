#pragma once

#include "report_store/TDM1.h"
#include "report_store/report_log_code.h"
#include "report_store/thumbs_container.h"

#include <QString>

#include <functional>
#include <memory>

class LogSink;
class StringTable;

namespace platform {
class Dialogs;
}

namespace report_store {

struct SkippedImport;

// The report store as the report window drives it: the folders and paths (dbDir, reportsPath,
// contentPath, thumbsPath ...), the open container (thumbsHandle), the data module DM1, and the
// store's steps of the window's start-up (openReportDatabases), of making a report
// (ActionAddReportExecute) and of opening the container (openThumbsFile). The window keeps one and
// adds its own share through DM1's callbacks; tests and the store tool use it bare.
class StoreSession {
public:
    StoreSession(const QString& storeFolder, const QString& previousStoreFolder, platform::Dialogs& dialogs,
                 const StringTable& strings, LogSink& log);
    ~StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    TDM1& DM1() { return *dm_; }
    LogSink& log() { return log_; }

    QString dbDir; // the store folder, ending in a separator
    QString oldDbDir; // the previous store's folder, ending in a separator
    QString reportsPath;
    QString fileInfoPath;
    QString servicerPath;
    QString searchPath;
    QString contentPath; // the selected report's content file
    QString thumbsPath; // and its container
    std::unique_ptr<ThumbsContainer> thumbsHandle; // the open container; null when none is open
    bool databasesOpened = false;

    // The main window's progress card (current, total), used by the import and its copies.
    std::function<void(qint64 current, qint64 total)> setOverallProgress = [](qint64, qint64) {};
    std::function<void(qint64 current, qint64 total)> setStepProgress = [](qint64, qint64) {};
    // A line for the main window's error list.
    std::function<void(const QString& line)> addErrorLine = [](const QString&) {};
    // Makes the report window's main card the active one again after the import.
    std::function<void()> showMainCard = [] {};

    // Mode "create": a new, empty container created exclusively (an existing file is never cut);
    // mode "open": the container opened for reading and writing, created empty when missing; any other
    // mode does nothing and returns true. The open container is closed first. A failure shows "Fatal
    // Error" (string 35) and leaves no container open.
    bool openThumbsFile(const QString& path, const QString& mode);
    void closeThumbsFile();

    // The store's start-up: creates the missing shared files, loads fileinfo, reports and servicer
    // (the reports load selects the first report), imports the previous store and makes the default
    // report when reports.zub had to be created. Runs once; later calls return at once. Throws what the
    // creation of a missing file throws (databasesOpened stays false, so it runs again next time).
    void openReportDatabases();

    // Makes a report: a servicer row first (its Id is then used up, also when the rest fails), the
    // container, the content file and the reports row; the new report becomes the selected one.
    // A default report is named and commented with strings 124 and 130, another one is left blank.
    // The new Id, or 0 when no Id is left or the container could not be created (the dialog has been shown).
    int ActionAddReportExecute(bool defaultReport);

private:
    // The import of the previous store into this one (ReportStore::importPrevious), framed as the
    // window sees it: the progress card, one error-list line per report or file left out, and the
    // datasets taken up again. Always finishes.
    void importOldReports();
    // A report or file the import left out, in the log and the error list.
    void tellSkipped(const SkippedImport& skipped);

    std::unique_ptr<TDM1> dm_;
    platform::Dialogs& dialogs_;
    const StringTable& strings_;
    LogSink& log_;
};

} // namespace report_store
