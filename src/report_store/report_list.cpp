/*
 * Lists the store's reports as Id and name pairs sorted by Id, leaving out the row with Id 0.
 */
#include "report_store/report_list.h"

#include "report_store/report_store.h"

#include <algorithm>

namespace report_store {

StoreResult<std::vector<ReportEntry>> reportsInIdOrder(const ReportStore& store)
{
    const auto rows = store.reports();
    // A read failure is passed on with its text, and no partial list is returned.
    if (!rows)
        return StoreError{rows.errorText()};
    std::vector<ReportEntry> reports;
    for (const ReportRow& row : *rows)
        if (row.Id != 0)
            reports.push_back({row.Id, row.ReportName});
    // A stable sort keeps the file order among rows that share an Id.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const ReportEntry& a, const ReportEntry& b) { return a.id < b.id; });
    return reports;
}

} // namespace report_store
