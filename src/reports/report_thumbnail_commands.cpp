// The report window's commands on one stored thumbnail: extract it, open it with the system's program
// or one the user picks, open the picture it was made from, and view it in the single-thumbnail
// window. The content grid's pop-up menu offers them for its current row; the gallery's runs them on
// the pointed thumbnail.
#include "reports/TReporter1.h"

#include "base/bytes.h"
#include "base/string_table.h"
#include "export/extraction_outcome.h"
#include "platform/shell_open.h"
#include "report_store/TDM1.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "reports/report_extraction.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/stored_thumbnail.h"
#include "thumbcache/image_type.h"
#include "ui/gallery/gallery_wait_cursor.h"
#include "ui/main/thumbView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTableView>

namespace {

constexpr QLatin1StringView kIdField = report_store::fields::content::kId;

// FileName and FileExt come from the cache that was examined: only a plain name may be joined to the
// source folder, never one that climbs out of it or into a folder below.
bool isPlainName(const QString& name, const QString& extension)
{
    const QString joined = name + extension;
    const auto holdsSeparator = [](const QString& text) {
        return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text.contains(QChar(0));
    };
    const auto isDots = [](const QString& text) { return text == QLatin1String(".") || text == QLatin1String(".."); };
    return !joined.isEmpty() && !holdsSeparator(joined) && !isDots(name) && !isDots(joined);
}

QString trimmedField(report_store::Recordset& set, const QString& field)
{
    return set.fieldDef(field) ? set.asText(field).trimmed() : QString();
}

} // namespace

QString TReporter1::getExtFromHeader(QByteArrayView firstBytes)
{
    return imageExtFromSignature(asBytes(firstBytes.data(), firstBytes.size()));
}

QString TReporter1::ExtractFileFromReport(report_store::Recordset* dataset, const QString& folder)
{
    if (!dataset || !holdsRows(*dataset))
        return {};
    // Only this process's own folder: a shared one would let others read or swap the file.
    const QString target = folder.isEmpty() ? seams_.main.privateTempDir() : folder;
    if (target.isEmpty())
        return {};
    const WaitCursor hourglass;
    return report_extraction::writeStoredThumbnail(*dataset, store().thumbsHandle.get(), target, seams_.main.log(),
                                                   logCode);
}

void TReporter1::extractSelectedToFolder(report_store::Recordset* dataset)
{
    if (!dataset)
        return;
    // The folder is stored as "LastDirOut" as soon as it is chosen, whatever the extraction comes to.
    const std::optional<QString> folder = seams_.main.chooseOutputFolder();
    if (!folder)
        return;
    const QString path = ExtractFileFromReport(dataset, *folder);
    tellSingleExtraction(seams_.dialogs, seams_.main.shell(), seams_.main.strings(), path, *folder);
    update();
}

void TReporter1::RepContActionExtractSelectedExecute()
{
    extractSelectedToFolder(&dm().report_contentADS);
}

void TReporter1::openStoredThumbnail(bool chooseProgram)
{
    const QString path = ExtractFileFromReport(&dm().report_contentADS, QString());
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

void TReporter1::updateOriginalView(report_store::Recordset& content, const QString& sourceFolder)
{
    QString path;
    if (!sourceFolder.isEmpty() && holdsRows(content)) {
        const QString name = trimmedField(content, report_store::fields::content::kFileName);
        const QString extension = trimmedField(content, report_store::fields::content::kFileExt);
        if (isPlainName(name, extension) && QFileInfo(sourceFolder + name + extension).isFile())
            path = sourceFolder + name + extension;
    }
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
        platform::shellOpenFile(seams_.main.shell(), seams_.dialogs, path);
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
    report_store::Recordset& content = dm().report_contentADS;
    ReportHost& main = seams_.main;
    ThumbViewHost host = main.thumbViewHost();
    host.report.content = &content;
    host.report.draw = [this](QImage& target, report_store::Recordset& row) {
        return stored_thumbnail::ShowReportStream(target, row, store().thumbsHandle.get(), seams_.main.log(), logCode);
    };
    host.report.fillDetails = [this](QTreeWidget* tree, report_store::Recordset& row) {
        QString sourceFolder;
        fillContentDetailsTree(tree, &row, sourceFolder);
    };
    host.report.extract = [this](report_store::Recordset& row) { extractSelectedToFolder(&row); };
    host.report.createPdf = [this](int contentId) {
        if (documentContentRow)
            documentContentRow(contentId);
    };
    host.report.shownTurn = [this](int contentId) { return gallery().shownTurn(contentId); };
    TthumbView1 view(std::move(host), ThumbViewMode::report, this);
    main.setThumbView(&view);
    if (runThumbView)
        runThumbView(view);
    main.setThumbView(nullptr);

    // The thumbnail the user ended on becomes the current row; the same one leaves the row alone.
    if (holdsRows(content) && view.currentIndex() != content.asInteger(kIdField))
        dm().locateRecord(content, kIdField, QString::number(view.currentIndex()));
}

void TReporter1::connectContentCommands()
{
    documentContentRow = [this](int contentId) { RepCreatePDFfromSelectedExecute(contentId); };
    runThumbView = [](TthumbView1& view) {
        view.setWindowModality(Qt::ApplicationModal);
        view.exec();
    };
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
