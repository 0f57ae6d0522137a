/*
 * Brings a store folder to a known state at start-up and turns what it found into lines for the
 * error list. settleJournals handles leftover journal files. storeFileState and needsMaking
 * classify a shared file, so the caller can tell damage from a file whose making never finished.
 * startUpErrorLines renders a StartUp's findings in a fixed order and logs each line under the
 * report log code. foundText maps a classified state to the string table's wording for a file made
 * again.
 */
#include "report_store/store_start_up.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "platform/sqlite_file.h"
#include "report_store/recordset_file.h"
#include "report_store/report_log_code.h"
#include "report_store/store_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report_store {

namespace {

const QString kSourceName = QStringLiteral("Reporter");
const QString kJournalSuffix = QStringLiteral("-journal");

enum Text::Id foundText(StoreFileState found)
{
    // present and missing have no finding of their own and fall through to NotFound.
    switch (found) {
    case StoreFileState::empty:
        return Text::FoundEmpty;
    case StoreFileState::withoutTable:
        return Text::FoundWithoutItsTable;
    case StoreFileState::unreadable:
        return Text::FoundUnreadableAsItsTable;
    case StoreFileState::present:
    case StoreFileState::missing:
        break;
    }
    return Text::NotFound;
}

} // namespace

namespace start_up {

void settleJournals(const QString& folder)
{
    // Hidden and system entries are listed too, sorted by name; the pattern takes any file whose
    // name ends in the suffix.
    const QStringList journals = QDir(folder).entryList({QLatin1Char('*') + kJournalSuffix},
                                                        QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : journals) {
        const QString journal = QDir(folder).filePath(name);
        // A link in a journal's place is nobody's journal: opening its file refuses it, and it stays.
        if (!platform::isRegularFileNoFollow(journal))
            continue;
        // Dropping the suffix names the store file, so reports.zub-journal gives reports.zub.
        const QString file = journal.chopped(kJournalSuffix.size());
        // A journal with no regular file beside it has nothing to roll back into, so it is
        // removed.
        if (!platform::isRegularFileNoFollow(file)) {
            QFile::remove(journal);
            continue;
        }
        try {
            // Opening reads the schema, which rolls a journal an interrupted write left back. One that
            // stands all the same holds nothing to roll back; with the file locked for this connection
            // alone, no writer is using it.
            const auto opened = platform::SqliteFile::open(file, platform::SqliteFile::Mode::openExisting);
            // The exclusive transaction keeps other connections off the file while the journal is
            // checked and removed; the journal is checked again because it may be gone by now.
            opened->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            if (platform::isRegularFileNoFollow(journal))
                QFile::remove(journal);
            opened->execute(QStringLiteral("COMMIT"));
        } catch (const std::exception&) {
            // A file that cannot be opened keeps its journal; its own use names the fault.
        }
    }
}

StoreFileState storeFileState(const QString& path, const std::vector<FieldDef>& fields)
{
    const QFileInfo info(path);
    // A dangling link does not exist for QFileInfo but is still a link, so it counts as present,
    // not missing.
    if (!info.exists() && !info.isSymLink())
        return StoreFileState::missing;
    // Anything that is no regular file is reported as present and left for reading to refuse.
    if (!platform::isRegularFileNoFollow(path))
        return StoreFileState::present;
    if (info.size() == 0)
        return StoreFileState::empty;
    // Only a damaged verdict ends as unreadable.
    switch (recordsetFileHealth(path, fields)) {
    case RecordsetFileHealth::readable:
        return StoreFileState::present;
    case RecordsetFileHealth::withoutTable:
        return StoreFileState::withoutTable;
    case RecordsetFileHealth::damaged:
        break;
    }
    return StoreFileState::unreadable;
}

bool needsMaking(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link or any other entry that is no regular file is never made again in place.
    return platform::isRegularFileNoFollow(path) && (info.size() == 0 || isEmptyDatabase(path));
}

} // namespace start_up

QStringList startUpErrorLines(const StartUp& started, const QString& storeFolder, const QString& previousFolder,
                              const StringTable& strings, LogSink& log)
{
    QStringList lines;
    // Each line goes to the log, filed under the given file, and to the returned list, in the
    // order of the steps below.
    const auto tell = [&](const QString& line, const QString& file) {
        logError(log, line, kReportLogCode, file);
        lines << line;
    };
    for (const SkippedImport& skipped : started.findings.importSkipped) {
        // A failed copy gets its own log entry naming the copy's source, and only the fatal-error
        // text goes into the list, ahead of the skip line.
        if (skipped.failedCopy) {
            logError(log,
                     QStringLiteral("Exception: ")
                         + formatErrorMessage(ErrorTag::ioFailure, kSourceName, __LINE__, QStringLiteral("zubCopyFile"))
                         + QStringLiteral(" ") + skipped.failedCopy->error,
                     kReportLogCode, skipped.failedCopy->source);
            lines << strings.S(Text::FatalError);
        }
        // Named by the report Id when there is one, otherwise by the previous file's path.
        const QString what = skipped.reportId != 0
            ? strings.S(Text::CustomThumbnailDatabase) + QLatin1Char(' ') + QString::number(skipped.reportId)
            : skipped.previousFile;
        tell(what + QStringLiteral(": ") + skipped.reason, previousFolder);
    }
    if (!started.findings.importFailure.isEmpty())
        tell(started.findings.importFailure, previousFolder);
    for (const QString& unfinished : started.findings.unfinished)
        tell(unfinished, QString());
    for (const RemadeFile& remade : started.findings.remade) {
        // A remade file reads as its path, a colon and what was found, then where it was kept if
        // it was kept, then that it was made again, then what its loss costs.
        QString line = remade.path + QStringLiteral(": ") + strings.S(foundText(remade.found)) + QLatin1Char('.');
        if (!remade.keptAs.isEmpty())
            line += QLatin1Char(' ') + strings.S(Text::KeptAs) + QLatin1Char(' ') + remade.keptAs + QLatin1Char('.');
        line += QLatin1Char(' ') + strings.S(Text::MadeAgainFromWhatTheStoreHolds) + QLatin1Char('.');
        // What the file alone recorded is gone: the lines say what that costs.
        const QString name = QFileInfo(remade.path).fileName();
        // Only fileinfo and servicer get a cost line; the match is on the file name, so the folder
        // part of the path plays no role.
        if (name == fileInfoFileName())
            line += QLatin1Char(' ') + strings.S(Text::StoredThumbnailsShowSourceUnknown) + QLatin1Char('.');
        else if (name == servicerFileName())
            line += QLatin1Char(' ') + strings.S(Text::DeletedIdsMayBeGivenAgain) + QLatin1Char('.');
        tell(line, remade.path);
    }
    for (int restored : started.findings.restored)
        tell(strings.S(Text::RestoredCustomThumbnailDatabase) + QLatin1Char(' ') + QString::number(restored),
             QString());
    if (!started.findings.servicerRowsGivenBack.empty()) {
        QStringList reports;
        // Ids 3 and 5 give one line listing the report text with 3 and then with 5, joined by a
        // comma, under the servicer file's path.
        for (int id : started.findings.servicerRowsGivenBack)
            reports << strings.S(Text::CustomThumbnailDatabase) + QLatin1Char(' ') + QString::number(id);
        const QString servicer = storePath(storeFolder, servicerFileName());
        tell(servicer + QStringLiteral(": ") + strings.S(Text::GivenBackTheRowOf) + QLatin1Char(' ')
                 + reports.join(QStringLiteral(", ")) + QStringLiteral(". ")
                 + strings.S(Text::DeletedIdsMayBeGivenAgain) + QLatin1Char('.'),
             servicer);
    }
    if (!started.findings.importNotTakenUp.isEmpty())
        tell(started.findings.importNotTakenUp + QStringLiteral(": ") + strings.S(Text::StoppedImportCannotBeRunAgain)
                 + QLatin1Char('.'),
             started.findings.importNotTakenUp);
    // An unreadable ledger is reported under its path in the store folder, together with the name
    // it was kept as.
    if (!started.findings.ledgerKeptAs.isEmpty()) {
        const QString ledger = storePath(storeFolder, StoreLedger::fileName());
        tell(ledger + QStringLiteral(": ") + strings.S(Text::CannotBeRead) + QStringLiteral(". ")
                 + strings.S(Text::KeptAs) + QLatin1Char(' ') + started.findings.ledgerKeptAs + QStringLiteral(". ")
                 + strings.S(Text::WorkBegunMayBeLeftUnfinished) + QLatin1Char('.'),
             ledger);
    }
    return lines;
}

} // namespace report_store
