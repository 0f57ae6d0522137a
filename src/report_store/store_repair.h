#pragma once

#include "report_store/store_schema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// What a start-up makes of a store in use that lost a shared file or a report row: the damaged file is
// kept, and what the store still holds says what the new file must hold, so that no row is shown as
// coming from another cache file and no Id of anything still stored is given again.
namespace report_store::start_up {

// Copies the store file at `path` to "<name>.damaged-<yyyyMMdd-HHmmss>" beside it, `now` giving the
// stamp; a taken name gets "-1", "-2", ... after the stamp, and no file is ever replaced. The copy's
// path. Throws RecordsetError when no copy could be made: a damaged file is never made again before it
// has been kept.
QString keepDamagedFile(const QString& path, const QDateTime& now);

// True when the files at `a` and `b` both read whole and hold the same bytes.
bool sameBytes(const QString& a, const QString& b);

// Removes the temporary files a kill left of a damaged file's copy.
void removeLeftCopies(const QString& folder);

// The files in `folder` that an import writes: the shared files, every content file and container, and
// the temporary copies of containers.
QStringList filesAnImportWrites(const QString& folder);

// Report `id`'s servicer row as the store would make it again: its next content Id one above the
// largest its content file holds (1 when that file holds none or cannot be read).
ServicerRow servicerRowOf(const QString& folder, int id);

// The rows a servicer.zub made again holds: one per report the store still knows (a row of `reports`
// or a content or container file in `folder`), in Id order, each giving as its next content Id one
// above the largest its content file holds (1 when that file holds none or cannot be read). Reports
// deleted before, and rows deleted before, leave nothing to know them by.
std::vector<ServicerRow> servicerRowsOf(const QString& folder, const std::vector<ReportRow>& reports);

// The Ids above 0 of the reports whose content file or container is in `folder` while `reports` holds
// no row of theirs, ascending. A deleted report leaves neither file, so it never shows up here.
std::vector<int> reportIdsWithoutRow(const QString& folder, const std::vector<ReportRow>& reports);

// The Ids above 0 of the reports the store knows (a row of `reports`, or a content or container file in
// `folder`) that `servicer` holds no row of, ascending.
std::vector<int> reportIdsWithoutServicerRow(const QString& folder, const std::vector<ReportRow>& reports,
                                             const std::vector<ServicerRow>& servicer);

} // namespace report_store::start_up
