// The report window's commands on one stored thumbnail: extract it, open it with the system's program
// or one the user picks, open the picture it was made from, and view it in the single-thumbnail
// window. The content grid's pop-up menu offers them for its current row; the gallery's runs them on
// the pointed thumbnail.
#include "reports/TReporter1.h"

#include "base/bytes.h"
#include "base/string_table.h"
#include "export/extraction_outcome.h"
#include "platform/shell_open.h"
#include "report_store/store_schema.h"
#include "reports/report_extraction.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/report_thumbnail_source.h"
#include "thumbcache/image_type.h"
#include "ui/gallery/gallery_wait_cursor.h"
#include "ui/thumbview/thumbView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTableView>

QString TReporter1::getExtFromHeader(QByteArrayView firstBytes)
{
    return imageExtFromSignature(asBytes(firstBytes.data(), firstBytes.size()));
}

QString TReporter1::ExtractFileFromReport(const report_store::ContentRow* row, const QString& folder)
{
    if (!row)
        return {};
    // Only this process's own folder: a shared one would let others read or swap the file.
    const QString target = folder.isEmpty() ? seams_.main.privateTempDir() : folder;
    if (target.isEmpty())
        return {};
    const WaitCursor hourglass;
    return report_extraction::writeStoredThumbnail(*row, store().thumbsFile(shownReportId_), target, seams_.main.log(),
                                                   logCode);
}

void TReporter1::extractSelectedToFolder(const report_store::ContentRow* row)
{
    if (!row)
        return;
    // The folder is stored as "LastDirOut" as soon as it is chosen, whatever the extraction comes to.
    const std::optional<QString> folder = seams_.main.chooseOutputFolder();
    if (!folder)
        return;
    const QString path = ExtractFileFromReport(row, *folder);
    tellSingleExtraction(seams_.dialogs, seams_.main.shell(), seams_.main.strings(), path, *folder);
    update();
}

void TReporter1::RepContActionExtractSelectedExecute()
{
    extractSelectedToFolder(currentContentRow());
}

void TReporter1::openStoredThumbnail(bool chooseProgram)
{
    const QString path = ExtractFileFromReport(currentContentRow(), QString());
    if (path.isEmpty()) {
        tellFatalError(seams_.dialogs, seams_.main.strings());
        return;
    }
    // Every file written for opening is offered for shredding when the program closes.
    seams_.main.openTemporaryFile(path, chooseProgram);
}

void TReporter1::RepContActionOpenViaShellExecute()
{
    openStoredThumbnail(false);
}

void TReporter1::RepContActionOpenWithExecute()
{
    openStoredThumbnail(true);
}

void TReporter1::updateOriginalView()
{
    const QString path = thumbnails().originalPath(thumbnails().itemOf(currentContentId_));
    // The grid's and the gallery's entries for the original file are on and off together.
    for (QAction* view : {actions_->RepActionOrigView, actions_->RepContActionOrigView}) {
        view->setEnabled(!path.isEmpty());
        view->setData(path);
    }
}

void TReporter1::RepContActionOrigViewExecute()
{
    const QString path = actions_->RepContActionOrigView->data().toString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        platform::shellOpenFile(seams_.main.shell(), seams_.dialogs,
                                seams_.main.strings().S(Text::NoProgramCouldBeStartedToOpen), path);
        return;
    }
    // The file went away since the row was shown.
    for (QAction* view : {actions_->RepActionOrigView, actions_->RepContActionOrigView})
        view->setEnabled(false);
}

void TReporter1::RepContActionViewExecute()
{
    RepImageDblClick();
}

void TReporter1::RepImageDblClick()
{
    ReportHost& main = seams_.main;
    ThumbViewHost host = main.thumbViewHost();
    ReportThumbnailSource& source = thumbnails();
    host.report.source = &source;
    host.report.contentId = [&source](int item) { return source.contentId(item); };
    host.report.startId = currentContentId_;
    host.report.fillDetails = [this](QTreeWidget* tree, int contentId) {
        fillContentDetailsTree(tree, contentRow(contentId));
    };
    host.report.extract = [this](int contentId) { extractSelectedToFolder(contentRow(contentId)); };
    host.report.createPdf = [this](int contentId) { seams_.view.documentContentRow(*this, contentId); };
    TthumbView1 view(std::move(host), ThumbViewMode::report, this);
    main.setThumbView(&view);
    seams_.view.runThumbView(view);
    main.setThumbView(nullptr);

    // The thumbnail the user ended on becomes the chosen row; the same one leaves the row alone.
    if (view.currentIndex() != currentContentId_) {
        if (const report_store::ContentRow* row = contentRow(view.currentIndex()))
            showContentRow(row);
    }
}

void TReporter1::connectContentCommands()
{
    const std::pair<QAction*, void (TReporter1::*)()> commands[] = {
        {actions_->RepContActionExtractSelected, &TReporter1::RepContActionExtractSelectedExecute},
        {actions_->RepContActionOpenViaShell, &TReporter1::RepContActionOpenViaShellExecute},
        {actions_->RepContActionOpenWith, &TReporter1::RepContActionOpenWithExecute},
        {actions_->RepContActionOrigView, &TReporter1::RepContActionOrigViewExecute},
        {actions_->RepContActionView, &TReporter1::RepContActionViewExecute},
    };
    for (const auto& [act, handler] : commands)
        connect(act, &QAction::triggered, this, handler);
    connect(&gallery(), &ReportGallery::pictureDoubleClicked, this,
            [this](int cell) { runGalleryAction(GalleryCommand::View, cell); });
    buildRecordMenu();
}

void TReporter1::buildRecordMenu()
{
    // The grid shows its actions as its pop-up menu while the report has content (updateContentActions).
    // Groups: viewing it, writing it out, showing it elsewhere, its document, its original file.
    const ReportActions& a = *actions_;
    QAction* const separator = nullptr;
    for (QAction* act :
         {a.RepContActionView, separator, a.RepContActionExtractSelected, separator, a.RepContActionOpenViaShell,
          a.RepContActionOpenWith, separator, a.RepContActionCreatePDF, separator, a.RepContActionOrigView}) {
        if (!act) {
            act = new QAction(ReportContentDBGrid);
            act->setSeparator(true);
        }
        ReportContentDBGrid->addAction(act);
    }
}
