#pragma once

#include <functional>

namespace report_store {
class ReportStore;
}

// The report window sits above the main window; the main window's add and search commands reach it
// through these, which the report window fills when it is joined to the main window. Empty ones mean
// there is no report window: the commands then end with the error box.
struct ReportWindowLink {
    // Starts the store without showing the window; null when it could not be started (the failure
    // has been logged).
    std::function<report_store::ReportStore*()> startStore;
    // Makes a blank report through the window, which selects it; its Id, or 0 when none was made
    // (the window has said why).
    std::function<int()> createReport;
    // Shows the selected report again, after thumbnails were stored without the window.
    std::function<void()> refreshSelectedReport;
    // The window's search flag: 1 when the results of the last search are there to be shown.
    std::function<void(int flag)> setSearchFlag;
    // Shows the window modally with the search panel open on the results.
    std::function<void()> showSearchResults;
};
