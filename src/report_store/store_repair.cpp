/*
 * Start-up repair helpers for a store that lost a shared file or a report row. keepDamagedFile
 * copies a damaged file to a fresh stamped name before anything replaces it; sameBytes and
 * removeLeftCopies support that copying. The rest work out which report Ids the store still knows
 * and which lack a row in reports.zub or servicer.zub. Both servicer functions draw on the same
 * knownIds set, so a rebuilt servicer.zub and the list of missing servicer rows always cover the
 * same Ids.
 */
#include "report_store/store_repair.h"

#include "extract/unique_file_name.h"
#include "platform/file_io.h"
#include "report_store/recordset.h"
#include "report_store/store_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <set>

namespace report_store::start_up {

namespace {

// 1 << 20 is 1,048,576 bytes per read, in both copyTo and sameBytes, so neither holds a whole file
// in memory.
constexpr qint64 kCopyBlock = 1 << 20;

// The copy written under `target`, which must still be free when it gets its name; why not, or empty.
QString copyTo(const QString& path, const QString& target)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QString error;
    const auto copy = platform::NewFile::createDurable(target, &error);
    if (!copy)
        return error;
    // Every failure inside the loop returns before commit, so the copy is committed under `target`
    // only when every block was read and written.
    while (!source.atEnd()) {
        const QByteArray block = source.read(kCopyBlock);
        // An empty read before atEnd is a read error, not the end of the file.
        if (block.isEmpty())
            return source.errorString();
        if (!copy->write(block))
            return QStringLiteral("%1 could not be written").arg(target);
    }
    return copy->commit(&error) ? QString() : error;
}

// A duplicate Id collapses to one entry; Ids of 0 or below are kept here and dropped by the
// callers.
std::set<int> idsWithRow(const std::vector<ReportRow>& reports)
{
    std::set<int> ids;
    for (const ReportRow& row : reports)
        ids.insert(row.Id);
    return ids;
}

// The Ids above 0 of every report the store knows: a row of `reports`, or a file in `folder`; ascending.
std::set<int> knownIds(const QString& folder, const std::vector<ReportRow>& reports)
{
    std::set<int> known = idsWithRow(reports);
    for (int id : idsOfReportFiles(folder))
        known.insert(id);
    // Example: rows with Ids {0, 3} and report files for {3, 7} give {0, 3, 7}, which leaves {3,
    // 7}.
    std::erase_if(known, [](int id) { return id <= 0; });
    return known;
}

} // namespace

QString keepDamagedFile(const QString& path, const QDateTime& now)
{
    // The stamp is fourteen digits, from the year down to the second, so two repairs within one
    // second share a base name and fall through to the numbered names below.
    const QString kept = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString why;
    for (int number = 0; number <= extract::kLastUniqueNumber; ++number) {
        const QString candidate = number == 0 ? kept : kept + QLatin1Char('-') + QString::number(number);
        // Names that are already taken are skipped without copying.
        if (extract::fileNameTaken(candidate))
            continue;
        why = copyTo(path, candidate);
        if (why.isEmpty())
            return candidate;
        // Taken meanwhile: the next name. Anything else keeps the damaged file from being kept.
        if (!extract::fileNameTaken(candidate))
            break;
    }
    // `why` is empty only when every candidate name was taken before a copy was even attempted.
    throw RecordsetError(
        QStringLiteral("%1 is damaged and could not be kept beside the store (%2); it was left as it is")
            .arg(path, why.isEmpty() ? QStringLiteral("every name is taken") : why));
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // The sizes are compared first, so files of different lengths are never read at all.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray block = first.read(kCopyBlock);
        if (block.isEmpty() || block != second.read(kCopyBlock))
            return false;
    }
    return true;
}

void removeLeftCopies(const QString& folder)
{
    // This matches only "<name>.damaged-<stamp>[-n].part<n>". The kept copies, which have no
    // ".part" suffix, stay. Unlike the pattern below, it is case-sensitive.
    static const QRegularExpression temporary(QStringLiteral("^(?:reports\\.zub|fileinfo\\.zub|servicer\\.zub|ledger\\."
                                                             "json)\\.damaged-\\d{8}-\\d{6}(?:-\\d+)?\\.part\\d+$"));
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (temporary.match(name).hasMatch())
            QFile::remove(QDir(folder).filePath(name));
}

QStringList filesAnImportWrites(const QString& folder)
{
    // The optional ".new<n>" suffix binds only to the thumbs alternative, so content files match
    // only under their bare name. The match ignores case.
    static const QRegularExpression written(
        QStringLiteral("^(?:reports\\.zub|fileinfo\\.zub|servicer\\.zub|content\\d{1,9}\\.zub|thumbs\\d{1,9}\\.zub"
                       "(?:\\.new\\d+)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList paths;
    // QDir::Name sorts the list, so the paths come out in a fixed order.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (written.match(name).hasMatch())
            paths << QDir(folder).filePath(name);
    return paths;
}

ServicerRow servicerRowOf(const QString& folder, int id)
{
    qint32 largest = 0;
    try {
        // A negative largest Id is raised to 0, so a content file holding none gives a next Id of
        // 1. Example: largest 41 gives 42.
        largest = std::max<qint32>(largestContentId(storePath(folder, contentFileName(id))), 0);
    } catch (const std::exception&) {
        // A content file that is gone or cannot be read holds no Id the add could meet again.
    }
    ServicerRow row;
    row.report = id;
    // At the qint32 maximum the value stays at the maximum instead of overflowing.
    row.maxcontentId = largest < std::numeric_limits<qint32>::max() ? largest + 1 : largest;
    return row;
}

std::vector<ServicerRow> servicerRowsOf(const QString& folder, const std::vector<ReportRow>& reports)
{
    std::vector<ServicerRow> rows;
    // Iterating the set yields ascending Ids, one row each.
    for (int id : knownIds(folder, reports))
        rows.push_back(servicerRowOf(folder, id));
    return rows;
}

std::vector<int> reportIdsWithoutServicerRow(const QString& folder, const std::vector<ReportRow>& reports,
                                             const std::vector<ServicerRow>& servicer)
{
    std::set<int> given;
    for (const ServicerRow& row : servicer)
        given.insert(row.report);
    std::vector<int> without;
    // Servicer rows whose report the store no longer knows are ignored here.
    for (int id : knownIds(folder, reports))
        if (!given.count(id))
            without.push_back(id);
    return without;
}

std::vector<int> reportIdsWithoutRow(const QString& folder, const std::vector<ReportRow>& reports)
{
    const std::set<int> withRow = idsWithRow(reports);
    std::set<int> without;
    // Only report files count, so a row of `reports` alone never makes an Id appear; the set
    // removes duplicates and sorts.
    for (int id : idsOfReportFiles(folder))
        if (id > 0 && !withRow.count(id))
            without.insert(id);
    return {without.begin(), without.end()};
}

} // namespace report_store::start_up
