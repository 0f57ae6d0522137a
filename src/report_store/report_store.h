#pragma once

#include "report_store/import_old_reports.h"
#include "report_store/store_result.h"
#include "report_store/store_schema.h"
#include "report_store/thumb_writer.h"

#include <QString>

#include <memory>
#include <vector>

namespace report_store {

// The report store reached by report id: the folder's files and containers, read and changed one
// operation at a time, each change on the disk when its call returns. It keeps no report selected:
// which report is shown is the report window's business, and it asks for that report's rows here.
class ReportStore {
public:
    explicit ReportStore(QString folder);

    const QString& folder() const { return folder_; }

    // reports.zub's rows in stored order.
    StoreResult<std::vector<ReportRow>> reports() const;
    // The rows of report `reportId`, in stored order, read straight from its content file.
    StoreResult<std::vector<ContentRow>> rows(int reportId) const;
    // fileinfo.zub's rows in stored order.
    StoreResult<std::vector<SourceRow>> sources() const;
    // Every row of every report that holds the bytes with this MD5 (case and blanks around it do not
    // matter), reports in Id order and rows in stored order. A content file that cannot be read is
    // left out and named in `skipped`.
    StoreResult<std::vector<SearchRow>> findByMd5(const QString& md5, QStringList* skipped = nullptr) const;

    // A batch of adds from one cache file (see ThumbnailAddBatch): nothing of it is in the store
    // until its commit().
    std::unique_ptr<ThumbnailAddBatch> beginAdd(SourceRow source) const;

    // Edits, each written at once. A row or report that is not there is an error.
    StoreStatus setRowComment(int reportId, int contentId, const QString& comment);
    StoreStatus setReportTexts(int reportId, const QString& name, const QString& comment);
    StoreStatus deleteRow(int reportId, int contentId);
    // The report's row, its content file and its container. The row goes even when a file cannot be
    // deleted; the files that stayed are named in the error.
    StoreStatus deleteReport(int reportId);
    // Fills this store, while it holds nothing yet, with the reports of the previous store in
    // `oldFolder` (see importOldReports): what came over and what was left out, with why.
    StoreResult<ImportSummary> importPrevious(const QString& oldFolder, const ImportProgress& progress);

    // The rows search.zub holds: the results of the last search, in stored order; none when no
    // search has been saved.
    StoreResult<std::vector<SearchRow>> lastSearch() const;

private:
    QString folder_;
};

} // namespace report_store
