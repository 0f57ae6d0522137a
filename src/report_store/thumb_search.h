#pragma once

#include "report_store/store_result.h"

#include <QString>

class LogSink;

namespace report_store {

class ReportStore;

// Looks for an MD5 text in every report: reads each report's content file in Id order and collects
// the rows whose hashMD5 equals it, ignoring case, in content order. Writes them as search.zub
// (reportId, ReportName, contentId, OriginalName, ModifiedDate, hashMD5), replacing the previous
// results whole; the report window reads them from there (ReportStore::lastSearch). A content file
// that cannot be read is left out and named in `log`. The number of rows found, or why search.zub
// could not be written (a search.zub that exists but cannot be read is kept).
StoreResult<int> searchThumbnails(const ReportStore& store, const QString& md5, LogSink& log);

} // namespace report_store
