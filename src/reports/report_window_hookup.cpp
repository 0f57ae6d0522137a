#include "reports/report_window_hookup.h"

#include "reports/TReporter1.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QAction>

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
    ProgramMapSources& sources = main.programMapSources();
    sources.reportAction = [&reporter](const QString& name) {
        reporter.applyLanguage();
        return reporter.action(name);
    };
    sources.reportRecordMenuActions = [&reporter] { return reporter.recordMenuActions(); };
    sources.reportGalleryMenuActions = [&reporter] { return reporter.galleryMenuActions(); };
}
