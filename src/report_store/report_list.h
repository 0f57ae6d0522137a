#pragma once

#include "report_store/store_result.h"

#include <QString>

#include <vector>

namespace report_store {

class ReportStore;

struct ReportEntry {
    int id = 0;
    QString name;
};

// The store's reports in Id order, as reports.zub holds them; the row of Id 0 is no report.
StoreResult<std::vector<ReportEntry>> reportsInIdOrder(const ReportStore& store);

} // namespace report_store
