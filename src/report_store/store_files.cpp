/*
 * Builds the store's folder, file names and paths, and derives Ids from what the folder and its
 * content files hold. idsOfReportFiles scans the folder's file names, and both
 * largestNamedSourceId and nextReportId build on it, so an Id named only by a leftover file still
 * counts. largestInContentFile reads a single integer column of one content file through
 * readColumns and keeps the largest value seen.
 */
#include "report_store/store_files.h"

#include "report_store/recordset_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace report_store {

QString storeFolderIn(const QString& appDataFolder)
{
    // The current folder is the previous layout's path with 4 appended to its last name, and it
    // always ends in a separator.
    return QDir(appDataFolder).filePath(QStringLiteral("Orvane/db") + QStringLiteral("4")) + QLatin1Char('/');
}

QString previousStoreFolderIn(const QString& appDataFolder)
{
    return QDir(appDataFolder).filePath(QStringLiteral("Orvane/db")) + QLatin1Char('/');
}

QString storePath(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}

QString reportsFileName()
{
    return QStringLiteral("reports.zub");
}
QString fileInfoFileName()
{
    return QStringLiteral("fileinfo.zub");
}
QString servicerFileName()
{
    return QStringLiteral("servicer.zub");
}
QString searchFileName()
{
    return QStringLiteral("search.zub");
}
QString contentFileName(int id)
{
    return QStringLiteral("content%1.zub").arg(id);
}
QString thumbsFileName(int id)
{
    return QStringLiteral("thumbs%1.zub").arg(id);
}

std::vector<int> idsOfReportFiles(const QString& folder)
{
    // Matches either prefix with one to nine digits in any case, so "THUMBS12.zub" gives 12 and
    // "content007.zub" gives 7; nine digits always fit an int for toInt.
    static const QRegularExpression name(QStringLiteral("^(?:content|thumbs)(\\d{1,9})\\.zub$"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::vector<int> ids;
    // Hidden and system files are listed too. An Id with both a content file and a container
    // appears twice here.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto match = name.match(entry);
        if (match.hasMatch())
            ids.push_back(match.captured(1).toInt());
    }
    return ids;
}

namespace {

// The largest value of the integer content field `field` over every row of the content file at `path`;
// 0 when it holds none. Throws RecordsetError.
qint32 largestInContentFile(const QString& path, QLatin1StringView field)
{
    const FieldDef* column = findField(contentFields(), field);
    qint32 largest = 0;
    // A field name the content schema lacks gives 0 without opening the file.
    if (!column)
        return largest;
    readColumns(path, {*column}, [&largest](const std::vector<FieldValue>& values) {
        // Null or non-integer values are passed over, and negative values never beat the starting
        // 0.
        if (const auto* value = std::get_if<qint32>(&values.front()))
            largest = std::max(largest, *value);
    });
    return largest;
}

} // namespace

qint32 largestContentId(const QString& path)
{
    return largestInContentFile(path, fields::content::kId);
}

qint32 largestNamedSourceId(const QString& folder)
{
    std::vector<int> ids = idsOfReportFiles(folder);
    std::sort(ids.begin(), ids.end());
    // Sorted and deduplicated so each content file is read once, even when its container names the
    // same Id.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    qint32 largest = 0;
    for (int id : ids) {
        const QString content = storePath(folder, contentFileName(id));
        // An Id named only by a container has no content rows to read.
        if (!QFileInfo::exists(content))
            continue;
        try {
            largest = std::max(largest, largestInContentFile(content, fields::content::kOriginalThumbsDbId));
        } catch (const std::exception&) {
            // Rows that cannot be read are shown to nobody, as coming from no file.
        }
    }
    return largest;
}

int nextReportId(const std::vector<ServicerRow>& servicer, const std::vector<ReportRow>& reports, const QString& folder)
{
    // Starting from the row count covers rows whose ids are low. Three servicer rows for reports
    // 1, 2 and 2 still give 4.
    qint64 largest = qint64(servicer.size());
    for (const ServicerRow& row : servicer)
        largest = std::max<qint64>(largest, row.report);
    for (const ReportRow& row : reports)
        largest = std::max<qint64>(largest, row.Id);
    for (int id : idsOfReportFiles(folder))
        largest = std::max<qint64>(largest, id);
    // The qint64 keeps INT_MAX + 1 from overflowing. A largest of 7 gives 8, and a largest of
    // INT_MAX gives 0.
    return largest < std::numeric_limits<int>::max() ? int(largest + 1) : 0;
}

} // namespace report_store
