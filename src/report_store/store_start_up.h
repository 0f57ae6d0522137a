#pragma once

#include "report_store/import_old_reports.h"
#include "report_store/store_ledger.h"
#include "report_store/store_schema.h"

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
    stoppedWorkTakenUp, // an import a kill stopped set aside, and every deletion a kill stopped finished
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

// What a start-up came to.
struct StartUp {
    bool firstStart = false; // the store held no report yet: the previous store was offered
    ImportSummary imported; // ran() when the import changed the store
    int defaultReport = 0; // the default report made, 0 for none
    std::vector<int> finished; // reports an earlier start or add left half made, finished now
    // What this start and earlier ones that were stopped before anybody was told found and did: each is
    // said until the caller tells the store that it has been said (ReportStore::startUpTold).
    StoreFindings findings;
};

// The lines a start-up leaves for the main window's error list: each report or file the import left
// out (its copy failure logged with the copy's own line), an import that could not read the previous
// store, each report that could not be finished, each shared file made again (what was found, where it
// was kept, what it costs), each report given back its row in reports.zub or servicer.zub, an import a
// kill stopped that could not be run again, and a ledger that could not be read. Each is written to
// `log` as well.
QStringList startUpErrorLines(const StartUp& started, const QString& storeFolder, const QString& previousFolder,
                              const StringTable& strings, LogSink& log);

namespace start_up {

// Every "<name>-journal" in `folder`: its store file is opened, which rolls an interrupted write back,
// and a journal that still stands once nobody writes is removed; a journal without its file goes.
void settleJournals(const QString& folder);

// What is at the shared file `path`, whose table has `fields`: nothing, a file whose making never
// finished or that lost everything (0 bytes, or a database that holds no table), bytes that cannot be
// read as its table, or a file that reads (also a link or anything else that is no regular file, which
// reading then refuses). Throws RecordsetError, naming the cause, for a file out of reach for now
// (locked, refused, an I/O failure), which is never taken for damage.
StoreFileState storeFileState(const QString& path, const std::vector<FieldDef>& fields);
// True when `path` is missing, 0 bytes or a database without a table: a file whose making never
// finished, to be made (again) in place.
bool needsMaking(const QString& path);

} // namespace start_up

} // namespace report_store
