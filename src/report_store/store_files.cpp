#include "report_store/store_files.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace report_store {

namespace {

// The largest value of an integer field over every row, read through a clone of its own.
int largestOf(report_store::Recordset& set, const QString& field)
{
    if (!set.isOpen() || !set.fieldDef(field))
        return 0;
    report_store::Recordset clone;
    clone.cloneFrom(set);
    int largest = 0;
    for (clone.first(); !clone.eof(); clone.next())
        largest = std::max(largest, clone.asInteger(field));
    return largest;
}

} // namespace

QString storeFolderIn(const QString& appDataFolder)
{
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
    static const QRegularExpression name(QStringLiteral("^(?:content|thumbs)(\\d{1,9})\\.zub$"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::vector<int> ids;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto match = name.match(entry);
        if (match.hasMatch())
            ids.push_back(match.captured(1).toInt());
    }
    return ids;
}

int nextReportId(report_store::Recordset& servicer, report_store::Recordset& reports, const QString& folder)
{
    int largest = servicer.isOpen() ? servicer.recordCount() : 0;
    largest = std::max(largest, largestOf(servicer, fields::servicer::kReport));
    largest = std::max(largest, largestOf(reports, fields::reports::kId));
    for (int id : idsOfReportFiles(folder))
        largest = std::max(largest, id);
    return largest < std::numeric_limits<int>::max() ? largest + 1 : 0;
}

} // namespace report_store
