#include "reports/report_window_hookup.h"

#include "base/log_sink.h"
#include "reports/TReporter1.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QAction>

#include <algorithm>

namespace {

// The main window's add and search commands reach the report window through these.
ReportWindowLink linkTo(TForm1& main, TReporter1& reporter)
{
    ReportWindowLink link;
    link.startStore = [&main, &reporter]() -> report_store::StoreSession* {
        try {
            reporter.openReportDatabases();
        } catch (const std::exception& failure) {
            logError(main.log(), QString::fromUtf8(failure.what()), report_store::kReportLogCode,
                     reporter.store().dbDir);
        }
        return reporter.store().databasesOpened ? &reporter.store() : nullptr;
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
    sources.reportAction = [&reporter](const QString& name) {
        reporter.applyLanguage();
        // The help page names the commands it describes; the object names are the actions' names.
        const QList<QAction*> all = reporter.actions().all();
        const auto found =
            std::find_if(all.begin(), all.end(), [&](QAction* act) { return act->objectName() == name; });
        return found == all.end() ? nullptr : *found;
    };
    sources.reportRecordMenuActions = [&reporter] { return reporter.actions().recordMenu(); };
    sources.reportGalleryMenuActions = [&reporter] { return reporter.actions().galleryMenu(); };
}
