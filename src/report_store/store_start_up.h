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
    servicerFileMade, // servicer.zub there with its table (made when missing or empty)
    fileInfoFileMade, // fileinfo.zub likewise
    reportsFileMade, // reports.zub likewise
    previousStoreImported, // the previous store came over (a first start only)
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

// What a start-up came to.
struct StartUp {
    bool firstStart = false; // the store held no report yet: the previous store was offered
    ImportSummary imported; // ran() when the import changed the store
    QString importFailure; // the previous reports.zub could not be read (nothing was imported)
    int defaultReport = 0; // the default report made, 0 for none
    std::vector<int> finished; // reports an earlier start or add left half made, finished now
    QStringList unfinished; // reports whose making could not be finished, each with why
};

// The lines a start-up leaves for the main window's error list: each report or file the import left
// out (its copy failure logged with the copy's own line), an import that could not read the previous
// store, and each report that could not be finished. Each is written to `log` as well.
QStringList startUpErrorLines(const StartUp& started, const QString& previousFolder, const StringTable& strings,
                              LogSink& log);

namespace start_up {

// Every "<name>-journal" in `folder`: its store file is opened, which rolls an interrupted write back,
// and a journal that still stands once nobody writes is removed; a journal without its file goes.
void settleJournals(const QString& folder);

// True when no store file is at `path`, or one whose making never finished: 0 bytes, or a database
// that holds no table. Such a file is made again in place.
bool needsMaking(const QString& path);

} // namespace start_up

} // namespace report_store
