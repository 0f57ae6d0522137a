#pragma once

#include "platform/file_copy.h"
#include "report_store/store_result.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace report_store {

// How far the import of the previous store has come.
struct ImportProgress {
    // Once, just before the import first changes the store: whoever holds the store's files loaded
    // or a container open lets go of them here.
    std::function<void()> starting;
    // (0, n) as the walk over the n previous reports starts, then (k, n) after report k + 1. The last
    // step, (n, n), is the caller's, once it has taken the store up again.
    std::function<void(qint64 current, qint64 total)> overall;
    // The bytes of the container being copied.
    platform::CopyProgress step;
};

// A container copy that failed: what the copy said, and the previous container it read.
struct FailedCopy {
    QString source;
    QString error;
};

// What the import left out and why: a report (reportId), or a shared file of the previous store
// (previousFile, then reportId is 0).
struct SkippedImport {
    int reportId = 0;
    QString previousFile;
    QString reason;
    std::optional<FailedCopy> failedCopy; // when the report's container could not be copied
};

struct ImportSummary {
    // The rows of the previous reports.zub the walk went over; 0 when the import changed nothing
    // (no previous store, one without reports, or a store that holds something already).
    int previousReports = 0;
    std::vector<int> imported; // the Ids of the reports that came over, in the order they came
    std::vector<int> withoutContainer; // reports left out without a word: they had no container
    std::vector<SkippedImport> skipped; // in the order met; each is a line of the error list
    bool ran() const { return previousReports > 0; }
};

// The one-time import of the previous store (files of this program's own format in `oldFolder`) into
// the store in `storeFolder`. It copies each previous report (its content rows into a new content
// file, its container byte for byte, then its reports row; a report without its container is
// skipped; a row of Id 0 ends the walk), then every fileinfo and servicer row. Ids stay as they were
// and dates are copied as date values; a servicer row's maxcontentId of 0, which in this store marks a
// report being made, comes over as 1: no report of the previous store is left for a start to finish.
//
// It only fills a store that holds nothing yet: no content or container file in the store folder and
// no reports, fileinfo or servicer row; otherwise it does nothing. It never replaces a file and never
// follows a link; the previous store is only read. A damaged previous store gives what can be read
// of it: each report (or shared file) that cannot be read or copied is left out, with what was made
// of it removed, and named with the reason in the summary. The error is only for a previous
// reports.zub that cannot be read, and then nothing was touched.
StoreResult<ImportSummary> importOldReports(const QString& storeFolder, const QString& oldFolder,
                                            const ImportProgress& progress);

} // namespace report_store
