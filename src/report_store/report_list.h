#pragma once

#include <QString>

#include <vector>

namespace report_store {

class StoreSession;

struct ReportEntry {
    int id = 0;
    QString name;
};

// The store's reports in Id order, as reports.zub holds them (the loaded rows when the store is
// started, else the file); the row of Id 0 is no report. Throws what loading the file throws.
std::vector<ReportEntry> reportsInIdOrder(StoreSession& session);

} // namespace report_store
