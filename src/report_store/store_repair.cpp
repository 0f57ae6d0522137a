#include "report_store/store_repair.h"

#include "extract/unique_file_name.h"
#include "platform/file_io.h"
#include "report_store/recordset.h"
#include "report_store/store_files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <set>

namespace report_store::start_up {

namespace {

constexpr qint64 kCopyBlock = 1 << 20;

// The copy written under `target`, which must still be free when it gets its name; why not, or empty.
QString copyTo(const QString& path, const QString& target)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QString error;
    const auto copy = platform::NewFile::create(target, &error, platform::Existing::keep);
    if (!copy)
        return error;
    while (!source.atEnd()) {
        const QByteArray block = source.read(kCopyBlock);
        if (block.isEmpty())
            return source.errorString();
        if (!copy->write(block))
            return QStringLiteral("%1 could not be written").arg(target);
    }
    return copy->commit(&error) ? QString() : error;
}

std::set<int> idsWithRow(const std::vector<ReportRow>& reports)
{
    std::set<int> ids;
    for (const ReportRow& row : reports)
        ids.insert(row.Id);
    return ids;
}

} // namespace

QString keepDamagedFile(const QString& path, const QDateTime& now)
{
    const QString kept = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString why;
    for (int number = 0; number <= extract::kLastUniqueNumber; ++number) {
        const QString candidate = number == 0 ? kept : kept + QLatin1Char('-') + QString::number(number);
        if (extract::fileNameTaken(candidate))
            continue;
        why = copyTo(path, candidate);
        if (why.isEmpty())
            return candidate;
        // Taken meanwhile: the next name. Anything else keeps the damaged file from being kept.
        if (!extract::fileNameTaken(candidate))
            break;
    }
    throw RecordsetError(
        QStringLiteral("%1 is damaged and could not be kept beside the store (%2); it was left as it is")
            .arg(path, why.isEmpty() ? QStringLiteral("every name is taken") : why));
}

std::vector<ServicerRow> servicerRowsOf(const QString& folder, const std::vector<ReportRow>& reports)
{
    std::set<int> known = idsWithRow(reports);
    for (int id : idsOfReportFiles(folder))
        known.insert(id);
    std::vector<ServicerRow> rows;
    for (int id : known) {
        if (id <= 0)
            continue;
        qint32 largest = 0;
        try {
            largest = std::max<qint32>(largestContentId(storePath(folder, contentFileName(id))), 0);
        } catch (const std::exception&) {
            // A content file that is gone or cannot be read holds no Id the add could meet again.
        }
        ServicerRow row;
        row.report = id;
        row.maxcontentId = largest < std::numeric_limits<qint32>::max() ? largest + 1 : largest;
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> reportIdsWithoutRow(const QString& folder, const std::vector<ReportRow>& reports)
{
    const std::set<int> withRow = idsWithRow(reports);
    std::set<int> without;
    for (int id : idsOfReportFiles(folder))
        if (id > 0 && !withRow.count(id))
            without.insert(id);
    return {without.begin(), without.end()};
}

} // namespace report_store::start_up
