#pragma once

#include "report_store/import_old_reports.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class LogSink;
class StringTable;

namespace report_store {

// The steps of the store's start-up and of making a report, each of which ends with what it did on the
// disk. A start-up that stops after any of them (a kill, a power cut) leaves a store that the next
// start-up finishes.
enum class StoreStep {
    journalsSettled, // every journal a write left behind rolled back and gone
    servicerFileMade, // servicer.zub there with its table (made when missing or empty, see RemadeFile)
    fileInfoFileMade, // fileinfo.zub likewise
    reportsFileMade, // reports.zub likewise
    previousStoreImported, // the previous store came over (a first start only)
    reportRowsRestored, // every report whose files are in the folder has its row in reports.zub
    reportIdGiven, // a report's servicer row written: its Id is used up and its making begun
    containerMade, // its container there
    contentFileMade, // its content file there
    reportRowWritten, // its row in reports.zub
    reportMade, // its servicer row says the report is whole
};

// Called after each step; a test stops the work there by throwing.
using StoreStepSeam = std::function<void(StoreStep step)>;

// A report's name and comment as it is made: the default report's texts, or none.
struct ReportTexts {
    QString name;
    QString comment;
};

// The texts a start-up writes into the rows it makes.
struct StartUpTexts {
    ReportTexts defaultReport; // the default report of a first start
    QString restoredName; // a report given back its lost row: this, a blank and its Id
};

// What a start-up finds at a store file's name.
enum class StoreFileState {
    present, // a file to be read (one that cannot be read stops the start-up, and is never replaced)
    missing,
    empty, // 0 bytes
    withoutTable, // a database that holds no table at all
};

// A shared file that was missing, or empty or without its table, in a store that held something
// else: kept beside the store when there was one, and made again from what the store still holds.
struct RemadeFile {
    QString path;
    StoreFileState found = StoreFileState::missing;
    QString keptAs; // the damaged file's copy; empty when the file was missing
};

// What a start-up came to.
struct StartUp {
    bool firstStart = false; // the store held no report yet: the previous store was offered
    ImportSummary imported; // ran() when the import changed the store
    QString importFailure; // the previous reports.zub could not be read (nothing was imported)
    int defaultReport = 0; // the default report made, 0 for none
    std::vector<int> finished; // reports an earlier start or add left half made, finished now
    QStringList unfinished; // reports whose making could not be finished, each with why
    std::vector<RemadeFile> remade; // shared files lost from a store in use, in the order made again
    std::vector<int> restored; // reports whose files were there without their row: given a row back
};

// The lines a start-up leaves for the main window's error list: each report or file the import left
// out (its copy failure logged with the copy's own line), an import that could not read the previous
// store, each report that could not be finished, each shared file made again (what was found, where it
// was kept, what it costs) and each report given back its row. Each is written to `log` as well.
QStringList startUpErrorLines(const StartUp& started, const QString& previousFolder, const StringTable& strings,
                              LogSink& log);

namespace start_up {

// Every "<name>-journal" in `folder`: its store file is opened, which rolls an interrupted write back,
// and a journal that still stands once nobody writes is removed; a journal without its file goes.
void settleJournals(const QString& folder);

// What is at `path`: nothing, a file whose making never finished or that lost everything (0 bytes, or
// a database that holds no table), or a file to be read (also a link or anything else that is no
// regular file, which reading then refuses).
StoreFileState storeFileState(const QString& path);
// True when storeFileState(path) is not `present`: the file is to be made (again) in place.
bool needsMaking(const QString& path);

} // namespace start_up

} // namespace report_store
