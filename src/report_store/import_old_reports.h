#pragma once

#include <QString>

namespace report_store {

class StoreSession;

// The one-time import of the previous store (files of this program's own format in oldDbDir), run by
// the start-up that had to create reports.zub. It copies each previous report (container byte for byte,
// then its reports row, then its content rows; a report without its container is skipped; a row of
// Id 0 ends the walk), then every fileinfo and servicer row. Dates are copied as date values.
//
// It only fills a store that holds nothing yet: no content or container file in the store folder and
// no fileinfo or servicer row; otherwise it does nothing. It never replaces a file. A previous
// reports.zub that cannot be loaded is reported by the loader's dialog and nothing is imported.
// Any other failure removes what this run made (reports.zub included, so that the next start-up runs
// the whole import again), puts fileinfo.zub and servicer.zub back as they were, and is thrown on.
void importOldReports(StoreSession& session);

// Copies a container with the progress on the session's step bar; a failure is logged (code 600) and
// named in the main window's error list ("Fatal Error"), and false returned. Never throws.
bool zubCopyFile(StoreSession& session, const QString& source, const QString& target);

} // namespace report_store
