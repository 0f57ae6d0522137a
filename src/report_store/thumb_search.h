#pragma once

#include "report_store/store_result.h"

#include <QString>

namespace report_store {

class StoreSession;

// Looks for an MD5 text in every report: reads each report's content file in Id order and collects
// the rows whose hashMD5 equals it, ignoring case, in content order. Writes them as search.zub
// (reportId, ReportName, contentId, OriginalName, ModifiedDate, hashMD5), replacing the previous
// results whole, and loads the file into searchThumbsADS. A content file that cannot be loaded is
// left out and named in the session's log. The number of rows found, or why search.zub could not be
// written.
StoreResult<int> searchThumbnails(StoreSession& session, const QString& md5);

} // namespace report_store
