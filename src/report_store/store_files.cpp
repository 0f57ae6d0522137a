#include "report_store/store_files.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace report_store {

using platform::FieldDef;
using platform::FieldKind;

namespace {

FieldDef integer(const char* name)
{
    return {QString::fromLatin1(name), FieldKind::Integer, 0};
}
FieldDef number(const char* name)
{
    return {QString::fromLatin1(name), FieldKind::Double, 0};
}
FieldDef dateTime(const char* name)
{
    return {QString::fromLatin1(name), FieldKind::DateTime, 0};
}
FieldDef wide(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldKind::WideText, size};
}
FieldDef text(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldKind::Text, size};
}

// The largest value of an integer field over every row, read through a clone of its own.
int largestOf(platform::Recordset& set, const QString& field)
{
    if (!set.isOpen() || !set.fieldDef(field))
        return 0;
    platform::Recordset clone;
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

const std::vector<FieldDef>& reportsFields()
{
    static const std::vector<FieldDef> fields = {integer("Id"), wide("ReportName", 150), wide("ReportComment", 500),
                                                 dateTime("ReportDate"), text("active", 1)};
    return fields;
}

const std::vector<FieldDef>& contentFields()
{
    static const std::vector<FieldDef> fields = {
        integer("Id"),           integer("originalThumbsDbId"), number("fileOffsetHigh"), number("fileOffsetLow"),
        number("ThumbLen"),      integer("Number"),             wide("OriginalName", 256), wide("ContentComment", 255),
        dateTime("ModifiedDate"), wide("FileName", 256),        wide("FileExt", 256),     wide("ExternalFileRef", 50),
        wide("InternalFileKey", 50), text("ImageDimension", 35), wide("ExtractedFrom", 256), text("hashMD5", 32),
        text("active", 1),
    };
    return fields;
}

const std::vector<FieldDef>& fileInfoFields()
{
    static const std::vector<FieldDef> fields = [] {
        std::vector<FieldDef> result = {integer("Id"),      wide("FileName", 256), wide("FilePath", 260),
                                        number("Size"),     integer("Thumbnails"), integer("Version"),
                                        text("ImageDimension", 10), text("WinType", 30)};
        for (int i = 1; i <= 30; ++i)
            result.push_back({QStringLiteral("FileHeader%1").arg(i), FieldKind::WideText, 50});
        result.push_back(text("active", 1));
        return result;
    }();
    return fields;
}

const std::vector<FieldDef>& servicerFields()
{
    static const std::vector<FieldDef> fields = {integer("report"), integer("maxcontentId"), text("active", 1)};
    return fields;
}

const std::vector<FieldDef>& searchFields()
{
    static const std::vector<FieldDef> fields = {integer("reportId"),        wide("ReportName", 150),
                                                 integer("contentId"),       wide("OriginalName", 256),
                                                 dateTime("ModifiedDate"),   text("hashMD5", 32)};
    return fields;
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

int nextReportId(platform::Recordset& servicer, platform::Recordset& reports, const QString& folder)
{
    int largest = servicer.isOpen() ? servicer.recordCount() : 0;
    largest = std::max(largest, largestOf(servicer, QStringLiteral("report")));
    largest = std::max(largest, largestOf(reports, QStringLiteral("Id")));
    for (int id : idsOfReportFiles(folder))
        largest = std::max(largest, id);
    return largest < std::numeric_limits<int>::max() ? largest + 1 : 0;
}

} // namespace report_store
