#pragma once

namespace report_store {

// The code the report store and the report window write their log entries under.
inline constexpr int kReportLogCode = 600;

} // namespace report_store
