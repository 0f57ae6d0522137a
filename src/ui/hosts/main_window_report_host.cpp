#include "ui/hosts/main_window_report_host.h"

#include "ui/main/thumbsDbEngine1.h"
#include "ui/thumbview/thumbView.h"

const StringTable& MainWindowReportHost::strings() const
{
    return form_.strings();
}

LogSink& MainWindowReportHost::log()
{
    return form_.log();
}

const MainSettings& MainWindowReportHost::settings() const
{
    return form_.settings();
}

platform::Shell& MainWindowReportHost::shell()
{
    return form_.shell();
}

QRect MainWindowReportHost::mainWindowFrame() const
{
    return form_.geometry();
}

void MainWindowReportHost::openOnlineSupport()
{
    form_.actHelpOnlineExecute();
}

std::optional<QString> MainWindowReportHost::chooseOutputFolder()
{
    return form_.chooseOutputFolder();
}

std::optional<QString> MainWindowReportHost::choosePdfFolder()
{
    return form_.choosePdfFolder();
}

QString MainWindowReportHost::privateTempDir() const
{
    return form_.privateTempDir();
}

void MainWindowReportHost::openTemporaryFile(const QString& path, bool chooseProgram)
{
    form_.openTemporaryFile(path, chooseProgram);
}

bool MainWindowReportHost::beginPdfCommand(bool databaseMode, const QString& title, const QString& subject)
{
    return form_.beginPdfCommand(databaseMode, title, subject);
}

QString MainWindowReportHost::makeRowsPdf(ReportRows& rows, const ExportProgress& progress)
{
    return form_.makeRowsPdf(rows, progress);
}

QString MainWindowReportHost::makeOneThumbnailPdf(const QImage& picture, const TsourceFileRec& source,
                                                  const TcontentRec& entry, QByteArrayView stored)
{
    return form_.makeOneThumbnailPdf(picture, source, entry, stored);
}

const QStringList& MainWindowReportHost::errorList() const
{
    return form_.errorList();
}

ThumbViewHost MainWindowReportHost::thumbViewHost()
{
    return form_.thumbViewHost(0);
}

void MainWindowReportHost::setThumbView(TthumbView1* view)
{
    form_.setThumbView(view);
}

void MainWindowReportHost::showImportProgress(qint64 current, qint64 total)
{
    // Every start (0) shows the progress card again; the card to go back to is the one before the first.
    if (current == 0 && !cardBeforeImport_)
        cardBeforeImport_ = form_.activeCard();
    form_.setOverallProgress(current, total);
    if (current == total && cardBeforeImport_) {
        form_.setActiveCard(*cardBeforeImport_);
        cardBeforeImport_.reset();
    }
}

void MainWindowReportHost::showImportStepProgress(qint64 current, qint64 total)
{
    form_.setStepProgress(current, total);
}

void MainWindowReportHost::addErrorLine(const QString& line)
{
    form_.addErrorLine(line);
}
