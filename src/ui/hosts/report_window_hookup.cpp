#include "ui/hosts/report_window_hookup.h"

#include "reports/TReporter1.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QAction>

namespace {

// The main window's add and search commands reach the report window through these.
ReportWindowLink linkTo(TForm1& main, TReporter1& reporter)
{
    ReportWindowLink link;
    // What keeps the store from starting is in the log; the command says "Fatal Error!".
    link.startStore = [&reporter]() -> report_store::ReportStore* {
        return reporter.openReportDatabases() ? &reporter.store() : nullptr;
    };
    link.createReport = [&reporter] { return reporter.ActionAddReportExecute(false); };
    link.refreshSelectedReport = [&reporter] { reporter.showStoreChanges(); };
    link.setSearchFlag = [&reporter](int flag) { reporter.setSearchFlag(flag); };
    link.showSearchResults = [&main, &reporter] {
        // Opened before the window shows, the panel has its first hit chosen: its report and thumbnail.
        reporter.ActionShowSearchExecute();
        showReportWindow(main, reporter);
    };
    return link;
}

} // namespace

bool showReportWindow(TForm1& main, TReporter1& reporter)
{
    if (main.isBusy())
        return false;
    reporter.setWindowModality(Qt::ApplicationModal);
    reporter.exec();
    return true;
}

void connectReportWindow(TForm1& main, TReporter1& reporter)
{
    QObject::connect(main.actions().actShowReportPage, &QAction::triggered, &reporter,
                     [&main, &reporter] { showReportWindow(main, reporter); });
    main.reportWindow() = linkTo(main, reporter);
    // The main window may outlive the report window (tests make and drop report windows).
    QObject::connect(&reporter, &QObject::destroyed, &main, [&main] { main.reportWindow() = {}; });
    ProgramMapSources& sources = main.programMapSources();
    sources.reportCommands = [&reporter] {
        reporter.applyLanguage();
        return reporter.actions().mapped();
    };
    sources.reportRecordMenuActions = [&reporter] { return reporter.actions().recordMenu(); };
    sources.reportGalleryMenuActions = [&reporter] { return reporter.actions().galleryMenu(); };
}
