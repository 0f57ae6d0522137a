/*
 * Keeps ledger.json, a JSON record of an import under way, the report deletions in progress and
 * the start-up's findings, so that a start after a kill can finish them or tell them. Each mutator
 * changes the in-memory state and then calls save at once. save rewrites the whole object through
 * a replacement file, or removes the file when nothing is recorded. The constructor loads an
 * existing ledger. One that does not parse is copied aside with keepDamagedFile, removed, and
 * replaced by a ledger that records only where the copy went. stateName and stateNamed map
 * StoreFileState to the names stored under "found".
 */
#include "report_store/store_ledger.h"

#include "platform/file_copy_replacement.h"
#include "report_store/recordset.h"
#include "report_store/store_files.h"
#include "report_store/store_repair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace report_store {

namespace {

const char* stateName(StoreFileState state)
{
    switch (state) {
    case StoreFileState::present:
        return "present";
    case StoreFileState::missing:
        return "missing";
    case StoreFileState::empty:
        return "empty";
    case StoreFileState::withoutTable:
        return "withoutTable";
    case StoreFileState::unreadable:
        return "unreadable";
    }
    // Reached only for a value outside the enumerators.
    return "missing";
}

std::optional<StoreFileState> stateNamed(const QString& name)
{
    // Inverts stateName by trying each state in turn. An unknown name gives nullopt, which makes
    // read reject the whole ledger.
    for (const StoreFileState state : {StoreFileState::present, StoreFileState::missing, StoreFileState::empty,
                                       StoreFileState::withoutTable, StoreFileState::unreadable})
        if (name == QLatin1String(stateName(state)))
            return state;
    return std::nullopt;
}

QJsonArray numbers(const std::vector<int>& values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

std::vector<int> numbersOf(const QJsonValue& value)
{
    std::vector<int> values;
    // Items that are not numbers become 0 through toInt.
    for (const QJsonValue& item : value.toArray())
        values.push_back(item.toInt());
    return values;
}

void addOnce(std::vector<int>& values, int value)
{
    // Keeps each list free of repeats, so noting the same Id twice records it once.
    if (std::find(values.begin(), values.end(), value) == values.end())
        values.push_back(value);
}

QJsonObject skippedJson(const SkippedImport& skipped)
{
    QJsonObject object{
        {"reportId", skipped.reportId}, {"previousFile", skipped.previousFile}, {"reason", skipped.reason}};
    // failedCopy is written only when it is set, and skippedOf sets it only when the key is there,
    // so an absent copy stays absent after a round trip.
    if (skipped.failedCopy)
        object.insert("failedCopy",
                      QJsonObject{{"source", skipped.failedCopy->source}, {"error", skipped.failedCopy->error}});
    return object;
}

SkippedImport skippedOf(const QJsonObject& object)
{
    SkippedImport skipped;
    skipped.reportId = object.value("reportId").toInt();
    skipped.previousFile = object.value("previousFile").toString();
    skipped.reason = object.value("reason").toString();
    if (object.contains("failedCopy")) {
        const QJsonObject copy = object.value("failedCopy").toObject();
        skipped.failedCopy = FailedCopy{copy.value("source").toString(), copy.value("error").toString()};
    }
    return skipped;
}

} // namespace

bool StoreFindings::empty() const
{
    // Only the findings count here; the import flag and the deletion list are checked separately
    // by save.
    return remade.empty() && restored.empty() && servicerRowsGivenBack.empty() && unfinished.isEmpty()
        && importSkipped.empty() && importFailure.isEmpty() && importNotTakenUp.isEmpty() && ledgerKeptAs.isEmpty();
}

const RemadeFile* StoreFindings::remadeFinding(const QString& path) const
{
    const auto found =
        std::find_if(remade.begin(), remade.end(), [&path](const RemadeFile& file) { return file.path == path; });
    // The first entry with exactly this path. The pointer points into remade and is invalidated
    // once that vector grows.
    return found == remade.end() ? nullptr : &*found;
}

QString StoreLedger::fileName()
{
    return QStringLiteral("ledger.json");
}

void StoreLedger::removeLeftTemporaries(const QString& folder)
{
    // Names of the form ledger.json.new followed by digits; they are removed without being read.
    static const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(fileName())
                                              + QStringLiteral("\\.new\\d+$"));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (temporary.match(name).hasMatch())
            QFile::remove(QDir(folder).filePath(name));
}

QString StoreLedger::path() const
{
    return storePath(folder_, fileName());
}

StoreLedger::StoreLedger(QString folder) : folder_(std::move(folder))
{
    QFile file(path());
    // No ledger means nothing was recorded, and the members keep their defaults.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw RecordsetError(QStringLiteral("%1: cannot be opened: %2").arg(path(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // A read error after opening throws rather than parsing partial bytes.
    if (file.error() != QFileDevice::NoError)
        throw RecordsetError(QStringLiteral("%1: cannot be read: %2").arg(path(), file.errorString()));
    file.close();
    if (read(bytes))
        return;
    // Nothing it recorded can be trusted: it is kept for whoever looks, and the store goes on as if it
    // recorded nothing, which the error list says.
    importUnderWay_ = false;
    deleting_.clear();
    findings_ = {};
    // The copy is made before the removal, so the damaged bytes survive. save then writes a ledger
    // that holds only ledgerKeptAs, which is non-empty and so forces the write.
    const QString kept = start_up::keepDamagedFile(path(), QDateTime::currentDateTime());
    if (!QFile::remove(path()))
        throw RecordsetError(QStringLiteral("%1 cannot be read, and could not be removed").arg(path()));
    findings_.ledgerKeptAs = kept;
    save();
}

bool StoreLedger::read(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    // Missing keys read as false, empty arrays or empty strings. A ledger is rejected only for bad
    // JSON, a root that is not an object, or an unknown state name.
    importUnderWay_ = root.value("importUnderWay").toBool();
    deleting_ = numbersOf(root.value("deleting"));
    for (const QJsonValue& item : root.value("remade").toArray()) {
        const QJsonObject remade = item.toObject();
        const auto found = stateNamed(remade.value("found").toString());
        if (!found)
            return false;
        findings_.remade.push_back({remade.value("path").toString(), *found, remade.value("keptAs").toString()});
    }
    findings_.restored = numbersOf(root.value("restored"));
    findings_.servicerRowsGivenBack = numbersOf(root.value("servicerRowsGivenBack"));
    for (const QJsonValue& line : root.value("unfinished").toArray())
        findings_.unfinished << line.toString();
    for (const QJsonValue& item : root.value("importSkipped").toArray())
        findings_.importSkipped.push_back(skippedOf(item.toObject()));
    findings_.importFailure = root.value("importFailure").toString();
    findings_.importNotTakenUp = root.value("importNotTakenUp").toString();
    findings_.ledgerKeptAs = root.value("ledgerKeptAs").toString();
    return true;
}

void StoreLedger::save()
{
    // With nothing recorded the file is removed, so a settled store has no ledger at all.
    if (!importUnderWay_ && deleting_.empty() && findings_.empty()) {
        if (QFile::exists(path()) && !QFile::remove(path()))
            throw RecordsetError(QStringLiteral("%1 could not be removed").arg(path()));
        return;
    }
    QJsonArray remade;
    for (const RemadeFile& file : findings_.remade)
        remade.append(QJsonObject{{"path", file.path}, {"found", stateName(file.found)}, {"keptAs", file.keptAs}});
    QJsonArray unfinished;
    for (const QString& line : findings_.unfinished)
        unfinished.append(line);
    QJsonArray skipped;
    for (const SkippedImport& item : findings_.importSkipped)
        skipped.append(skippedJson(item));
    const QJsonObject root{{"importUnderWay", importUnderWay_},
                           {"deleting", numbers(deleting_)},
                           {"remade", remade},
                           {"restored", numbers(findings_.restored)},
                           {"servicerRowsGivenBack", numbers(findings_.servicerRowsGivenBack)},
                           {"unfinished", unfinished},
                           {"importSkipped", skipped},
                           {"importFailure", findings_.importFailure},
                           {"importNotTakenUp", findings_.importNotTakenUp},
                           {"ledgerKeptAs", findings_.ledgerKeptAs}};
    QString error;
    const auto file = platform::ReplacementFile::create(path(), &error);
    // A failure in create, write or commit throws with the error text that was gathered.
    if (!file || !file->write(QJsonDocument(root).toJson()) || !file->commit(&error))
        throw RecordsetError(QStringLiteral("%1 could not be written: %2").arg(path(), error));
}

void StoreLedger::beginImport()
{
    importUnderWay_ = true;
    save();
}

void StoreLedger::endImport(const ImportSummary& summary, const QString& failure)
{
    importUnderWay_ = false;
    // Skipped entries accumulate across imports. An empty failure leaves any earlier importFailure
    // in place.
    findings_.importSkipped.insert(findings_.importSkipped.end(), summary.skipped.begin(), summary.skipped.end());
    if (!failure.isEmpty())
        findings_.importFailure = failure;
    save();
}

void StoreLedger::giveUpImport(const QString& why)
{
    importUnderWay_ = false;
    findings_.importNotTakenUp = why;
    save();
}

void StoreLedger::beginDeletion(int reportId)
{
    addOnce(deleting_, reportId);
    // Saved before any part of the report is deleted, so a kill partway through still finds the
    // record.
    save();
}

void StoreLedger::endDeletion(int reportId)
{
    // Removes every occurrence, though addOnce keeps at most one.
    std::erase(deleting_, reportId);
    save();
}

void StoreLedger::noteRemade(const RemadeFile& remade)
{
    findings_.remade.push_back(remade);
    save();
}

void StoreLedger::noteRestored(const std::vector<int>& reportIds)
{
    for (int id : reportIds)
        addOnce(findings_.restored, id);
    save();
}

void StoreLedger::noteServicerRowsGivenBack(const std::vector<int>& reportIds)
{
    for (int id : reportIds)
        addOnce(findings_.servicerRowsGivenBack, id);
    save();
}

void StoreLedger::noteUnfinished(const QString& line)
{
    // The same line noted twice is kept once, but the ledger is saved either way.
    if (!findings_.unfinished.contains(line))
        findings_.unfinished << line;
    save();
}

void StoreLedger::findingsTold()
{
    // With nothing to tell nothing is written. Otherwise only the findings are cleared, and save
    // removes the file when no import or deletion is recorded either.
    if (findings_.empty())
        return;
    findings_ = {};
    save();
}

} // namespace report_store
