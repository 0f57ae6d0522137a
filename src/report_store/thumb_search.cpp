#include "report_store/thumb_search.h"

#include "base/log_sink.h"
#include "report_store/recordset_file.h"
#include "report_store/report_list.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"

namespace report_store {

int searchThumbnails(StoreSession& session, const QString& md5, QString* error)
{
    TDM1& dm = session.DM1();
    std::vector<std::vector<FieldValue>> rows;
    try {
        for (const ReportEntry& report : reportsInIdOrder(session)) {
            const QString path = storePath(session.dbDir, contentFileName(report.id));
            Recordset content;
            try {
                loadRecordset(content, path);
            } catch (const std::exception& failure) {
                logError(session.log(), QString::fromUtf8(failure.what()), kReportLogCode, path);
                continue;
            }
            for (content.first(); !content.eof(); content.next()) {
                const auto row = currentRowOf<ContentRow>(content);
                if (row.hashMD5.compare(md5.trimmed(), Qt::CaseInsensitive) != 0)
                    continue;
                rows.push_back(valuesOf(SearchRow{qint32(report.id), report.name, row.Id, row.OriginalName,
                                                  row.ModifiedDate, row.hashMD5}));
            }
        }
        dm.searchThumbsADS.close();
        if (existsButCannotBeLoaded(session.searchPath))
            throw RecordsetError(QStringLiteral("%1 exists but cannot be loaded; it is kept").arg(session.searchPath));
        saveRecordset(searchFields(), rows, session.searchPath);
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return -1;
    }
    dm.loadDataSetFromFile(dm.searchThumbsADS, session.searchPath);
    return static_cast<int>(rows.size());
}

} // namespace report_store
