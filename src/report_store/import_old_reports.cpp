#include "report_store/import_old_reports.h"

#include "extract/unique_file_name.h"
#include "platform/sqlite_file.h"
#include "report_store/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_schema.h"

#include <QFile>

#include <algorithm>

namespace report_store {

namespace {

// The fields a copy step sets, each read from the previous row by the same name; the others stay null.
QStringList reportFieldsCopied()
{
    namespace f = fields::reports;
    return {f::kId, f::kReportName, f::kReportComment, f::kReportDate, f::kActive};
}

QStringList contentFieldsCopied()
{
    QStringList names;
    for (const auto& field : contentFields())
        if (field.name != fields::content::kExtractedFrom)
            names << field.name;
    return names;
}

QStringList fileInfoFieldsCopied()
{
    namespace f = fields::source;
    QStringList names = {f::kId, f::kFileName, f::kFilePath, f::kSize, f::kThumbnails, f::kVersion, f::kImageDimension};
    // The previous layout's card had twenty lines.
    for (size_t i = 0; i < 20; ++i)
        names << f::kFileHeader[i];
    names << f::kActive;
    return names;
}

QStringList servicerFieldsCopied()
{
    namespace f = fields::servicer;
    return {f::kReport, f::kMaxContentId, f::kActive};
}

void requireFields(Recordset& previous, const QStringList& names)
{
    for (const QString& name : names)
        if (!previous.fieldDef(name))
            throw RecordsetError(QStringLiteral("Field '%1' not found").arg(name));
}

// One field of the previous row, read by the kind of the store's field.
FieldValue copiedValue(Recordset& previous, const FieldDef& field)
{
    switch (field.kind) {
    case FieldKind::Integer:
        return valueForField(field, previous.asInteger(field.name));
    case FieldKind::Double:
        return valueForField(field, previous.asDouble(field.name));
    case FieldKind::DateTime: {
        const FieldValue value = previous.value(field.name);
        // A date stays a date: a trip through its regional text would lose the milliseconds.
        if (std::holds_alternative<QDateTime>(value) || std::holds_alternative<std::monostate>(value))
            return value;
        return valueForField(field, previous.asText(field.name));
    }
    case FieldKind::WideText:
    case FieldKind::Text:
        break;
    }
    return valueForField(field, previous.asText(field.name));
}

// The previous set's current row as a row of the store's table with the fields `fields`; the caller has
// checked that the previous set holds the `copied` ones.
template <class Row>
Row copiedRow(Recordset& previous, const std::vector<FieldDef>& fields, const QStringList& copied)
{
    std::vector<FieldValue> values(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (copied.contains(fields[i].name))
            values[i] = copiedValue(previous, fields[i]);
    return rowFrom<Row>(values);
}

// Every row of a previous file, in its order. Throws what keeps it from being read.
template <class Row>
std::vector<Row> previousRows(const QString& path, const std::vector<FieldDef>& fields, const QStringList& copied)
{
    Recordset previous;
    loadRecordset(previous, path);
    requireFields(previous, copied);
    std::vector<Row> rows;
    for (previous.first(); !previous.eof(); previous.next())
        rows.push_back(copiedRow<Row>(previous, fields, copied));
    return rows;
}

// The rows added to a store file in one transaction; a missing file is made with them. A file there
// is never replaced.
template <class Row>
void appendRows(const QString& path, const std::vector<FieldDef>& fields, const std::vector<Row>& rows)
{
    if (!extract::fileNameTaken(path)) {
        std::vector<std::vector<FieldValue>> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.push_back(valuesOf(row));
        saveRecordset(fields, values, path);
        return;
    }
    const auto appender = RecordsetAppender::open(path, fields);
    for (const Row& row : rows)
        appender->append(valuesOf(row));
    appender->commit();
}

bool holdsNoRow(const QString& path)
{
    if (!extract::fileNameTaken(path))
        return true;
    try {
        Recordset set;
        loadRecordset(set, path);
        return set.recordCount() == 0;
    } catch (const std::exception&) {
        return false; // what cannot be read may still hold what the user would miss
    }
}

bool storeHoldsNothing(const QString& folder)
{
    return idsOfReportFiles(folder).empty() && holdsNoRow(storePath(folder, reportsFileName()))
        && holdsNoRow(storePath(folder, fileInfoFileName())) && holdsNoRow(storePath(folder, servicerFileName()));
}

// The row of report `id` (the first whose first field is `id`) appended to the store's reports.zub;
// nothing when the previous file holds no such row.
void importOldReportRow(const QString& storeFolder, Recordset& previousReports, int id)
{
    const QString firstField = previousReports.fields().front().name;
    if (!previousReports.locate(firstField, QString::number(id), false))
        return;
    requireFields(previousReports, reportFieldsCopied());
    appendRows(storePath(storeFolder, reportsFileName()), reportsFields(),
               std::vector{copiedRow<ReportRow>(previousReports, reportsFields(), reportFieldsCopied())});
}

void importOldReportContent(const QString& storeFolder, const QString& oldFolder, int id)
{
    appendRows(
        storePath(storeFolder, contentFileName(id)), contentFields(),
        previousRows<ContentRow>(storePath(oldFolder, contentFileName(id)), contentFields(), contentFieldsCopied()));
}

// Copies a container whole to a new name, its progress on `progress`; what failed otherwise.
StoreStatus zubCopyFile(const QString& source, const QString& target, const platform::CopyProgress& progress)
{
    return storeCall([&] {
        QString error;
        if (!platform::copyFileWithAttributes(source, target, progress, &error))
            throw RecordsetError(error);
        return StoreDone{};
    });
}

// One previous report: its content rows into a new content file, its container, then its reports row,
// so that a report shows up only once all of it is there. What a failure made of it is removed.
void importOneReport(const QString& storeFolder, const QString& oldFolder, int id, Recordset& previousReports,
                     const ImportProgress& progress, ImportSummary& summary)
{
    const QString previousThumbs = storePath(oldFolder, thumbsFileName(id));
    const QString thumbs = storePath(storeFolder, thumbsFileName(id));
    const QString content = storePath(storeFolder, contentFileName(id));
    if (!extract::fileNameTaken(previousThumbs)) {
        summary.withoutContainer.push_back(id);
        return;
    }
    // An Id the previous store lists twice: its first report has come over.
    if (extract::fileNameTaken(thumbs) || extract::fileNameTaken(content))
        return;
    std::optional<FailedCopy> failedCopy;
    try {
        // A link could make the copy read any file of the system into the store.
        if (!platform::isRegularFileNoFollow(previousThumbs))
            throw RecordsetError(QStringLiteral("%1 is a link or no regular file").arg(previousThumbs));
        importOldReportContent(storeFolder, oldFolder, id);
        const StoreStatus copied = zubCopyFile(previousThumbs, thumbs, progress.step);
        if (!copied) {
            failedCopy = FailedCopy{previousThumbs, copied.errorText()};
            throw RecordsetError(QStringLiteral("%1 could not be copied").arg(previousThumbs));
        }
        importOldReportRow(storeFolder, previousReports, id);
        summary.imported.push_back(id);
    } catch (const std::exception& failure) {
        QFile::remove(content);
        QFile::remove(thumbs);
        summary.skipped.push_back({id, QString(), QString::fromUtf8(failure.what()), failedCopy});
    }
}

// Every row of a shared previous file, as `adapt` leaves it, into the store's file of that name, or none
// of them.
template <class Row>
void importOldSharedFile(const QString& storeFolder, const QString& oldFolder, const QString& name,
                         const std::vector<FieldDef>& fields, const QStringList& copied, ImportSummary& summary,
                         void (*adapt)(Row&) = nullptr)
{
    const QString previous = storePath(oldFolder, name);
    try {
        std::vector<Row> rows = previousRows<Row>(previous, fields, copied);
        if (adapt)
            std::for_each(rows.begin(), rows.end(), adapt);
        appendRows(storePath(storeFolder, name), fields, rows);
    } catch (const std::exception& failure) {
        summary.skipped.push_back({0, previous, QString::fromUtf8(failure.what()), std::nullopt});
    }
}

void importOldFileInfo(const QString& storeFolder, const QString& oldFolder, ImportSummary& summary)
{
    importOldSharedFile<SourceRow>(storeFolder, oldFolder, fileInfoFileName(), fileInfoFields(), fileInfoFieldsCopied(),
                                   summary);
}

// A maxcontentId of 0 marks a report this store began to make and a start is to finish. The previous
// store never wrote that mark (it gave 1 to every report it made), so a 0 from there names no report of
// this store: at best one the import left out, whose Id must stay used and never turn into an empty
// report. It comes over as given and whole; written so in the copy itself, it stays so also when the
// start is stopped right after the import and the next start reads the copied rows.
void givenWhole(ServicerRow& row)
{
    if (row.maxcontentId == kReportBeingMade)
        row.maxcontentId = kFirstContentId;
}

void importOldServicer(const QString& storeFolder, const QString& oldFolder, ImportSummary& summary)
{
    importOldSharedFile<ServicerRow>(storeFolder, oldFolder, servicerFileName(), servicerFields(),
                                     servicerFieldsCopied(), summary, givenWhole);
}

void reportOverall(const ImportProgress& progress, qint64 current, qint64 total)
{
    if (progress.overall)
        progress.overall(current, total);
}

} // namespace

StoreResult<ImportSummary> importOldReports(const QString& storeFolder, const QString& oldFolder,
                                            const ImportProgress& progress)
{
    const QString previousReportsPath = storePath(oldFolder, reportsFileName());
    if (!extract::fileNameTaken(previousReportsPath) || !storeHoldsNothing(storeFolder))
        return ImportSummary{};
    Recordset previousReports;
    const StoreStatus loaded = storeCall([&] {
        loadRecordset(previousReports, previousReportsPath);
        requireFields(previousReports, {fields::reports::kId});
        return StoreDone{};
    });
    if (!loaded)
        return StoreError{loaded.errorText()};
    const int n = previousReports.recordCount();
    if (n == 0)
        return ImportSummary{};

    return storeCall([&] {
        ImportSummary summary;
        summary.previousReports = n;
        if (progress.starting)
            progress.starting();
        reportOverall(progress, 0, n);
        // The walk keeps its own cursor; the report rows are located on a clone.
        Recordset located;
        located.cloneFrom(previousReports);
        previousReports.first();
        for (int k = 0; k < n && !previousReports.eof(); ++k) {
            const int id = previousReports.asInteger(fields::reports::kId);
            if (id == 0)
                break;
            importOneReport(storeFolder, oldFolder, id, located, progress, summary);
            reportOverall(progress, k, n);
            previousReports.next();
        }
        importOldFileInfo(storeFolder, oldFolder, summary);
        importOldServicer(storeFolder, oldFolder, summary);
        return summary;
    });
}

} // namespace report_store
