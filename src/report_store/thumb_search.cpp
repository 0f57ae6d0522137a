#include "report_store/thumb_search.h"

#include "base/log_sink.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"

namespace report_store {

StoreResult<int> searchThumbnails(StoreSession& session, const QString& md5)
{
    TDM1& dm = session.DM1();
    QStringList skipped;
    const auto found = ReportStore(session.dbDir).findByMd5(md5, &skipped);
    for (const QString& why : skipped)
        logError(session.log(), why, kReportLogCode, session.dbDir);
    const auto written = storeCall([&] {
        if (!found)
            throw RecordsetError(found.errorText());
        std::vector<std::vector<FieldValue>> rows;
        for (const SearchRow& row : *found)
            rows.push_back(valuesOf(row));
        dm.searchThumbsADS.close();
        if (existsButCannotBeLoaded(session.searchPath))
            throw RecordsetError(QStringLiteral("%1 exists but cannot be loaded; it is kept").arg(session.searchPath));
        saveRecordset(searchFields(), rows, session.searchPath);
        return static_cast<int>(rows.size());
    });
    if (written)
        dm.loadDataSetFromFile(dm.searchThumbsADS, session.searchPath);
    return written;
}

} // namespace report_store
