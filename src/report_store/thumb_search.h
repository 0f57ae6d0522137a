#pragma once

#include <QString>

namespace report_store {

class StoreSession;

// Looks for an MD5 text in every report: reads each report's content file in Id order and collects
// the rows whose hashMD5 equals it, ignoring case, in content order. Writes them as search.zub
// (reportId, ReportName, contentId, OriginalName, ModifiedDate, hashMD5), replacing the previous
// results whole, and loads the file into searchThumbsADS. A content file that cannot be loaded is
// left out and named in the session's log. The number of rows found; -1 when search.zub could not be
// written (`error` says why).
int searchThumbnails(StoreSession& session, const QString& md5, QString* error = nullptr);

} // namespace report_store
