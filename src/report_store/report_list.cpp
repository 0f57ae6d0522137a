#include "report_store/report_list.h"

#include "report_store/recordset_file.h"
#include "report_store/store_schema.h"
#include "report_store/store_session.h"

namespace report_store {

std::vector<ReportEntry> reportsInIdOrder(StoreSession& session)
{
    TDM1& dm = session.DM1();
    report_store::Recordset loaded;
    report_store::Recordset clone;
    if (dm.reportsADS.isOpen()) {
        clone.cloneFrom(dm.reportsADS);
    } else {
        report_store::loadRecordset(loaded, session.reportsPath);
        clone.cloneFrom(loaded);
    }
    clone.setSort(ascendingBy(fields::reports::kId));
    std::vector<ReportEntry> reports;
    for (clone.first(); !clone.eof(); clone.next()) {
        const int id = clone.asInteger(fields::reports::kId);
        if (id != 0)
            reports.push_back({id, clone.asText(fields::reports::kReportName)});
    }
    return reports;
}

} // namespace report_store
