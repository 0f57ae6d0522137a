#pragma once

#include "report_store/import_old_reports.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The store's own record of the work it has begun on several files and not finished (an import, a
// deletion), and of what its starts found and did that nobody has been told yet. Each change is on the
// disk before the work it announces touches a file, so a start after a kill at any point knows what to
// finish and what to say.
namespace report_store {

// What a start-up finds at a shared store file's name.
enum class StoreFileState {
    present, // a file that reads as its table (also a link or anything else that is no regular file,
             // which reading then refuses)
    missing,
    empty, // 0 bytes
    withoutTable, // a database that holds no table at all
    unreadable, // bytes that cannot be read as its table
};

// A shared file that was missing, empty, without its table or unreadable in a store that held something
// else: kept beside the store when there was one, and made again from what the store still holds.
struct RemadeFile {
    QString path;
    StoreFileState found = StoreFileState::missing;
    QString keptAs; // the damaged file's copy; empty when the file was missing
};

// What starts found and did that no start has told yet, in the order it happened.
struct StoreFindings {
    std::vector<RemadeFile> remade; // shared files made again
    std::vector<int> restored; // reports given back their row in reports.zub
    std::vector<int> servicerRowsGivenBack; // reports given back their row in servicer.zub
    QStringList unfinished; // reports whose making could not be finished, each with why
    std::vector<SkippedImport> importSkipped; // what the import left out
    QString importFailure; // the previous reports.zub could not be read
    QString importNotTakenUp; // an import stopped whose previous store is gone: why it stays as it is
    QString ledgerKeptAs; // a ledger that could not be read, kept under this name

    bool empty() const;
    // The unsaid finding about the shared file at `path`, or null.
    const RemadeFile* remadeFinding(const QString& path) const;
};

// The ledger file of the store in one folder. Every change writes it whole under a temporary name,
// synced, and renames it into place; once it records nothing it is removed.
class StoreLedger {
public:
    // Reads the ledger of the store in `folder`; none there is an empty one. A ledger that cannot be
    // parsed is kept beside the store, removed, and named in findings().ledgerKeptAs. Throws
    // RecordsetError for one that cannot be read at all.
    explicit StoreLedger(QString folder);

    static QString fileName();
    // Temporary copies of the ledger a kill left behind, removed.
    static void removeLeftTemporaries(const QString& folder);

    bool importUnderWay() const { return importUnderWay_; }
    const std::vector<int>& deletions() const { return deleting_; }
    const StoreFindings& findings() const { return findings_; }

    // Each of these is on the disk when it returns (throws RecordsetError otherwise).
    void beginImport();
    // The import done: its summary's left-out reports and its failure to be told.
    void endImport(const ImportSummary& summary, const QString& failure);
    // A stopped import that cannot be taken up again, with why.
    void giveUpImport(const QString& why);
    void beginDeletion(int reportId);
    void endDeletion(int reportId);
    void noteRemade(const RemadeFile& remade);
    void noteRestored(const std::vector<int>& reportIds);
    void noteServicerRowsGivenBack(const std::vector<int>& reportIds);
    void noteUnfinished(const QString& line);
    // Everything found has been told: the findings go, the work under way stays.
    void findingsTold();

private:
    QString path() const;
    // Takes what the ledger's bytes record; false for bytes that are no ledger.
    bool read(const QByteArray& bytes);
    void save();

    QString folder_;
    bool importUnderWay_ = false;
    std::vector<int> deleting_;
    StoreFindings findings_;
};

} // namespace report_store
