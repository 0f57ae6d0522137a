#include "report_store/report_store.h"

#include "report_store/recordset_file.h"
#include "report_store/store_files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace report_store {

namespace {

// Every row of one store file as the rows of its table.
template <class Row>
std::vector<Row> readRows(const QString& path, const std::vector<FieldDef>& fields)
{
    std::vector<Row> rows;
    readColumns(path, fields, [&rows](const std::vector<FieldValue>& values) { rows.push_back(rowFrom<Row>(values)); });
    return rows;
}

// A change that must touch a row: none touched is an error that names the row.
StoreDone changedOrFail(int changed, const QString& what)
{
    if (changed == 0)
        throw RecordsetError(QStringLiteral("%1 is not in the store").arg(what));
    return {};
}

QString rowName(int reportId, int contentId)
{
    return QStringLiteral("thumbnail %1 of report %2").arg(contentId).arg(reportId);
}

QString reportName(int reportId)
{
    return QStringLiteral("report %1").arg(reportId);
}

} // namespace

ReportStore::ReportStore(QString folder) : folder_(std::move(folder)) {}

StoreResult<std::vector<ReportRow>> ReportStore::reports() const
{
    return storeCall([&] { return readRows<ReportRow>(storePath(folder_, reportsFileName()), reportsFields()); });
}

StoreResult<std::vector<ContentRow>> ReportStore::rows(int reportId) const
{
    return storeCall(
        [&] { return readRows<ContentRow>(storePath(folder_, contentFileName(reportId)), contentFields()); });
}

StoreResult<std::vector<SourceRow>> ReportStore::sources() const
{
    return storeCall([&] { return readRows<SourceRow>(storePath(folder_, fileInfoFileName()), fileInfoFields()); });
}

StoreResult<std::vector<SearchRow>> ReportStore::findByMd5(const QString& md5, QStringList* skipped) const
{
    auto reportRows = reports();
    if (!reportRows)
        return StoreError{reportRows.errorText()};
    std::vector<ReportRow> ordered = *reportRows;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.Id < b.Id; });
    const QString wanted = md5.trimmed();
    std::vector<SearchRow> found;
    for (const ReportRow& report : ordered) {
        // The row of Id 0 is no report.
        if (report.Id == 0)
            continue;
        const auto content = rows(report.Id);
        if (!content) {
            if (skipped)
                *skipped << content.errorText();
            continue;
        }
        for (const ContentRow& row : *content)
            if (row.hashMD5.compare(wanted, Qt::CaseInsensitive) == 0)
                found.push_back(
                    {report.Id, report.ReportName, row.Id, row.OriginalName, row.ModifiedDate, row.hashMD5});
    }
    return found;
}

std::unique_ptr<ThumbnailAddBatch> ReportStore::beginAdd(SourceRow source) const
{
    return std::make_unique<ThumbnailAddBatch>(folder_, std::move(source));
}

StoreStatus ReportStore::setRowComment(int reportId, int contentId, const QString& comment)
{
    namespace f = fields::content;
    return storeCall([&] {
        return changedOrFail(updateWhere(storePath(folder_, contentFileName(reportId)), f::kId, contentId,
                                         {{f::kContentComment, comment}}),
                             rowName(reportId, contentId));
    });
}

StoreStatus ReportStore::setReportTexts(int reportId, const QString& name, const QString& comment)
{
    namespace f = fields::reports;
    return storeCall([&] {
        return changedOrFail(updateWhere(storePath(folder_, reportsFileName()), f::kId, reportId,
                                         {{f::kReportName, name}, {f::kReportComment, comment}}),
                             reportName(reportId));
    });
}

StoreStatus ReportStore::deleteRow(int reportId, int contentId)
{
    return storeCall([&] {
        return changedOrFail(
            deleteWhere(storePath(folder_, contentFileName(reportId)), fields::content::kId, contentId),
            rowName(reportId, contentId));
    });
}

StoreStatus ReportStore::deleteReport(int reportId)
{
    return storeCall([&] {
        changedOrFail(deleteWhere(storePath(folder_, reportsFileName()), fields::reports::kId, reportId),
                      reportName(reportId));
        QStringList kept;
        for (const QString& name : {contentFileName(reportId), thumbsFileName(reportId)}) {
            const QString path = storePath(folder_, name);
            if ((QFileInfo::exists(path) || QFileInfo(path).isSymLink()) && !QFile::remove(path))
                kept << path;
        }
        if (!kept.isEmpty())
            throw RecordsetError(QStringLiteral("%1 could not be deleted").arg(kept.join(QStringLiteral(", "))));
        return StoreDone{};
    });
}

StoreResult<ImportSummary> ReportStore::importPrevious(const QString& oldFolder, const ImportProgress& progress)
{
    return importOldReports(folder_, oldFolder, progress);
}

StoreResult<std::vector<SearchRow>> ReportStore::lastSearch() const
{
    const QString path = storePath(folder_, searchFileName());
    if (!QFileInfo::exists(path))
        return std::vector<SearchRow>{};
    return storeCall([&] { return readRows<SearchRow>(path, searchFields()); });
}

} // namespace report_store
