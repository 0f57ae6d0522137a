/*
 * Runs an MD5 search over every report and saves the hits as the new search results. Files the
 * store skipped are logged first. The save runs inside storeCall, so a failure there comes back as
 * the call's error.
 */
#include "report_store/thumb_search.h"

#include "base/log_sink.h"
#include "report_store/recordset_file.h"
#include "report_store/report_log_code.h"
#include "report_store/report_store.h"
#include "report_store/store_start_up.h"

namespace report_store {

StoreResult<int> searchThumbnails(const ReportStore& store, const QString& md5, LogSink& log)
{
    QStringList skipped;
    const auto found = store.findByMd5(md5, &skipped);
    // These are logged before the save, so they reach the log even when the results cannot be
    // written.
    for (const QString& why : skipped)
        logError(log, why, kReportLogCode, store.folder());
    return storeCall([&] {
        if (!found)
            throw RecordsetError(found.errorText());
        std::vector<std::vector<FieldValue>> rows;
        for (const SearchRow& row : *found)
            rows.push_back(valuesOf(row));
        const QString path = store.searchPath();
        // The results replace the last ones in place; what cannot be read may hold what somebody needs.
        if (!start_up::needsMaking(path))
            storedFields(path);
        saveRecordset(searchFields(), rows, path);
        return static_cast<int>(rows.size());
    });
}

} // namespace report_store
