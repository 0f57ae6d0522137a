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
// no fileinfo or servicer row; otherwise it does nothing. It never replaces a file and never follows a
// link. A damaged previous store gives what can be read of it: each report (or shared file) that
// cannot be read or copied is left out, with what is made of it removed, and named with the reason in
// the main window's error list; the import itself always finishes.
void importOldReports(StoreSession& session);

// Copies a container with the progress on the session's step bar; a failure is logged (code 600) and
// named in the main window's error list ("Fatal Error"), and false returned. Never throws.
bool zubCopyFile(StoreSession& session, const QString& source, const QString& target);

} // namespace report_store
