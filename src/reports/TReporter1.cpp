#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "export/report_rows.h"
#include "platform/dialogs.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"
#include "report_store/holds_rows.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/store_schema.h"
#include "reports/recordset_model.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/stored_thumbnail.h"
#include "settings/settings_store.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/popupInfo1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>
#include <utility>

namespace {

const QStringList kReportFields{report_store::fields::reports::kId, report_store::fields::reports::kReportName};
const QStringList kContentFields{report_store::fields::content::kId, report_store::fields::content::kOriginalName,
                                 report_store::fields::content::kHashMD5, report_store::fields::content::kModifiedDate};
const QStringList kSearchFields{
    report_store::fields::search::kReportId,     report_store::fields::search::kReportName,
    report_store::fields::search::kContentId,    report_store::fields::search::kOriginalName,
    report_store::fields::search::kModifiedDate, report_store::fields::search::kHashMD5};

// The store folder in the application-data folder. The system naming none is a failure: a store
// relative to whatever the current folder happens to be would scatter reports.
QString makeStoreFolder(const QString& appData)
{
    QString folder = report_store::storeFolderIn(appData);
    if (appData.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)))
        throw std::runtime_error(
            (QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder) + QStringLiteral(" directory."))
                .toStdString());
    return folder;
}

} // namespace

TReporter1::TReporter1(ReporterSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), seams_(std::move(seams))
{
    setObjectName(QStringLiteral("Reporter1"));
    const QString appData = seams_.specialFolder ? seams_.specialFolder(platform::FolderKind::appData) : QString();
    const QString storeFolder = makeStoreFolder(appData);
    store_ = std::make_unique<report_store::StoreSession>(storeFolder, report_store::previousStoreFolderIn(appData),
                                                          seams_.dialogs, seams_.main.strings(), seams_.main.log());
    if (seams_.system.primaryScreenWidth() < 1280) {
        galleryRows = 2;
        galleryCols = 3;
    }
    pageSize = galleryRows * galleryCols;
    beep = [] { QApplication::beep(); };
    reportsModel_ = std::make_unique<RecordsetModel>(dm().reportsADS, kReportFields,
                                                     QStringList{report_store::fields::reports::kId});
    contentModel_ = std::make_unique<RecordsetModel>(dm().report_contentADS, kContentFields,
                                                     QStringList{report_store::fields::content::kId});
    // A report may hold a thumbnail found more than once; a hit is told apart by report and thumbnail.
    searchModel_ = std::make_unique<RecordsetModel>(
        dm().searchThumbsADS, kSearchFields,
        QStringList{report_store::fields::search::kReportId, report_store::fields::search::kContentId});
    resize(1122, 661);
    FormCreate();
}

TReporter1::~TReporter1() = default;

void TReporter1::FormCreate()
{
    buildActions();
    setupWidgets();
    showSearchToolButton->setProperty("Tag", 0);
    showSearchBigButton->setProperty("Tag", 0);
    tempDir = seams_.specialFolder ? seams_.specialFolder(platform::FolderKind::temporary) : QString();
    RepTree->clear();
    mainPanel1->hide();
    setActiveCard(QStringLiteral("mainCard"));
    gallery_ = std::make_unique<ReportGallery>(
        galleryRows, galleryCols, dbGalleryGridPanel, findChild<QSlider*>(QStringLiteral("RepsmallTrackBar")),
        findChild<QLabel*>(QStringLiteral("smallThHPanel")), seams_.main.strings());
    connectGrids();
    connectEditors();
    connect(actions_->exitAct, &QAction::triggered, this, [this] { close(); });
    connect(actions_->ActionAddReport, &QAction::triggered, this, [this] { ActionAddReportExecute(false); });
    connect(actions_->ActionUpdateReportName, &QAction::triggered, this, [this] { ActionUpdateReportNameExecute(); });
    connect(actions_->ActionUpdateReportComment, &QAction::triggered, this,
            [this] { ActionUpdateReportCommentExecute(); });
    connect(actions_->ActionUpdateReport, &QAction::triggered, this, [this] { ActionUpdateReportExecute(); });
    connect(actions_->ActionDeleteReport, &QAction::triggered, this, [this] { ActionDeleteReportExecute(); });
    connect(actions_->ActionUpdateComment, &QAction::triggered, this, [this] { ActionUpdateCommentExecute(); });
    connect(actions_->ActionDeleteComment, &QAction::triggered, this, [this] { ActionDeleteCommentExecute(); });
    connect(actions_->ActionShowSearch, &QAction::triggered, this, [this] { ActionShowSearchExecute(); });
    connect(actions_->ActionHideSearch, &QAction::triggered, this, [this] { ActionHideSearchExecute(); });
    connect(serchedThDBGrid, &QTableView::doubleClicked, this, [this] { serchedThDBGridDblClick(); });
    connect(ReportsDBGrid, &QTableView::doubleClicked, this, [this] { ReportsDBGridDblClick(); });
    connect(&gallery(), &ReportGallery::commandTriggered, this,
            [this](int cell, GalleryCommand command) { runGalleryAction(command, cell); });
    buildGalleryMenu();
    connectExportCommands();
    connectContentCommands();
    connectDataModule();
    connectImportProgress();
}

report_store::TDM1& TReporter1::createDataModule()
{
    return dm();
}

void TReporter1::connectDataModule()
{
    report_store::TDM1& module = dm();
    module.beep = [this] { beep(); };
    report_store::ReporterCallbacks& callbacks = module.callbacks();
    callbacks.updateContentActions = [this] { updateContentActions(); };
    callbacks.setBusyCursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    callbacks.reportFieldSizes = [this](int name, int comment) { setFieldSizes(name, comment); };
    callbacks.contentCommentSize = [this](int size) { setContentCommentSize(size); };
    callbacks.showReportRow = [this](report_store::Recordset& reports) { showReportRow(reports); };
    callbacks.initGalleryPages = [this](report_store::Recordset& content) {
        contentModel_->reload();
        gallery().initGalleryPages(content);
    };
    callbacks.showContentRow = [this](report_store::Recordset& content) { showContentRow(content); };
    callbacks.highlightGalleryImage = [this](int id) { gallery().highlightGalleryImage(id); };
    module.searchThumbsADS.afterOpen = [this](report_store::Recordset& hits) {
        dm().searchThumbsADSAfterOpen(hits);
        hits.afterScroll = [this](report_store::Recordset& rows) { searchHitChosen(rows); };
        searchModel_->reload();
    };
    ReportGallery::Hooks hooks;
    hooks.draw = [this](QImage& target, report_store::Recordset& row) {
        return stored_thumbnail::ShowReportStream(target, row, store().thumbsHandle.get(), seams_.main.log(), logCode);
    };
    hooks.locateContent = [this](int id) {
        dm().locateRecord(dm().report_contentADS, report_store::fields::content::kId, QString::number(id));
    };
    gallery().setContent(&module.report_contentADS, std::move(hooks));
}

void TReporter1::connectImportProgress()
{
    report_store::StoreSession& session = store();
    ReportHost& main = seams_.main;
    session.setOverallProgress = [&main](qint64 current, qint64 total) { main.showImportProgress(current, total); };
    session.setStepProgress = [&main](qint64 current, qint64 total) { main.showImportStepProgress(current, total); };
    session.addErrorLine = [&main](const QString& line) { main.addErrorLine(line); };
    session.showMainCard = [this] { setActiveCard(QStringLiteral("mainCard")); };
}

void TReporter1::connectGrids()
{
    const auto follow = [this](QTableView* grid, RecordsetModel& model) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [&model](const QModelIndex& current) {
                    report_store::Recordset& set = model.recordset();
                    if (current.isValid() && set.isOpen() && set.recNo() != current.row() + 1)
                        set.moveTo(current.row() + 1);
                });
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, grid, &model](int column) {
            if (!model.sortByColumn(column))
                return;
            if (&model == contentModel_.get()) {
                // The page shows the rows in the new order; only a content row owns a check mark.
                gallery().showGalleryPage();
                gallery().highlightGalleryImage(dm().report_contentADS.asInteger(report_store::fields::content::kId));
            }
            followCurrentRow(grid, model);
        });
    };
    // The columns share out a grid's width whenever the grid itself changes size: the window's own
    // resize comes before its nested panels have laid the grids out.
    for (QTableView* grid : {ReportsDBGrid, ReportContentDBGrid, serchedThDBGrid})
        grid->installEventFilter(this);
    follow(ReportsDBGrid, *reportsModel_);
    follow(ReportContentDBGrid, *contentModel_);
    follow(serchedThDBGrid, *searchModel_);
}

void TReporter1::followCurrentRow(QTableView* grid, RecordsetModel& model)
{
    const QSignalBlocker blocked(grid->selectionModel());
    const int row = model.currentRow();
    if (row < 0) {
        grid->selectionModel()->clear();
        return;
    }
    const QModelIndex index = model.index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
    grid->viewport()->update();
}

void TReporter1::showReportRow(report_store::Recordset& reports)
{
    fillingEditors_ = true;
    RepTree->clear();
    if (reports.recordCount() == 0) {
        ReportTitleEdit->clear();
        ReportCommentMemo->clear();
        ContentCommentMemo->clear();
    } else {
        ReportTitleEdit->setText(reports.asText(report_store::fields::reports::kReportName));
        ReportCommentMemo->setPlainText(reports.asText(report_store::fields::reports::kReportComment));
        actions_->ActionUpdateReportName->setEnabled(false);
        actions_->ActionUpdateReportComment->setEnabled(false);
    }
    fillingEditors_ = false;
    updateLengthBar(ReportTitleProgressBar, int(ReportTitleEdit->text().size()));
    updateLengthBar(ReportCommentMemoProgressBar, int(ReportCommentMemo->toPlainText().size()));
    updateLengthBar(ContentCommentMemoProgressBar, int(ContentCommentMemo->toPlainText().size()));
    reportsModel_->reload();
    followCurrentRow(ReportsDBGrid, *reportsModel_);
}

void TReporter1::showContentRow(report_store::Recordset& content)
{
    actions_->RepActionOrigView->setEnabled(false);
    actions_->RepContActionOrigView->setEnabled(false);
    if (!content.isOpen())
        return;
    fillingEditors_ = true;
    if (content.recordCount() == 0) {
        ContentCommentMemo->clear();
    } else {
        ContentCommentMemo->setPlainText(content.asText(report_store::fields::content::kContentComment));
        const int id = content.asInteger(report_store::fields::content::kId);
        gallery().syncGalleryPage(content);
        gallery().highlightGalleryImage(id);
    }
    QString sourceFolder;
    fillContentDetailsTree(RepTree, &content, sourceFolder);
    updateOriginalView(content, sourceFolder);
    fillingEditors_ = false;
    updateLengthBar(ContentCommentMemoProgressBar, int(ContentCommentMemo->toPlainText().size()));
    updateContentActions();
    actions_->ActionUpdateComment->setEnabled(false);
    followCurrentRow(ReportContentDBGrid, *contentModel_);
}

void TReporter1::setFieldSizes(int reportName, int reportComment)
{
    ReportTitleEdit->setMaxLength(reportName);
    ReportTitleProgressBar->setMaximum(reportName);
    ReportCommentMemoProgressBar->setMaximum(reportComment);
    if (seams_.options)
        seams_.options->setPdfTextLimits(reportName, reportComment);
}

void TReporter1::setContentCommentSize(int size)
{
    ContentCommentMemoProgressBar->setMaximum(size);
}

void TReporter1::updateLengthBar(QProgressBar* bar, int length)
{
    bar->setValue(std::min(length, bar->maximum()));
}

void TReporter1::connectEditors()
{
    const auto watch = [this](QObject* editor, QAction* updateAction, QProgressBar* bar, auto textOf) {
        editor->installEventFilter(this);
        const auto changed = [this, updateAction, bar, textOf] {
            if (!fillingEditors_)
                updateAction->setEnabled(true);
            updateLengthBar(bar, int(textOf().size()));
        };
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textChanged, this, changed);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            connect(memo, &QPlainTextEdit::textChanged, this, changed);
    };
    watch(ReportTitleEdit, actions_->ActionUpdateReportName, ReportTitleProgressBar,
          [this] { return ReportTitleEdit->text(); });
    watch(ReportCommentMemo, actions_->ActionUpdateReportComment, ReportCommentMemoProgressBar,
          [this] { return ReportCommentMemo->toPlainText(); });
    watch(ContentCommentMemo, actions_->ActionUpdateComment, ContentCommentMemoProgressBar,
          [this] { return ContentCommentMemo->toPlainText(); });
}

bool TReporter1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == ReportsDBGrid)
            setGridColumnWidths(ReportsDBGrid, {0.1, 0.9}, scrollBarWidth());
        else if (watched == ReportContentDBGrid)
            setGridColumnWidths(ReportContentDBGrid, {0.1, 0.3, 0.3, 0.3}, scrollBarWidth());
        else if (watched == serchedThDBGrid)
            sizeSearchColumns();
    }
    if (watched == brandImage && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        brandImageClick();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QProgressBar* bar = watched == ReportTitleEdit ? ReportTitleProgressBar
            : watched == ReportCommentMemo             ? ReportCommentMemoProgressBar
            : watched == ContentCommentMemo            ? ContentCommentMemoProgressBar
                                                       : nullptr;
        // Keys that shorten the text always pass; a memo has no maximum length of its own, so the bar's
        // maximum holds it.
        const auto* memo = qobject_cast<QPlainTextEdit*>(watched);
        const qsizetype length = memo ? plainText(*memo).size() : plainText(*ReportTitleEdit).size();
        const qsizetype selected = memo ? selectionLength(*memo) : selectionLength(*ReportTitleEdit);
        if (bar && keyRefusedByLimit(*key, length, selected, bar->maximum())) {
            beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TReporter1::brandImageClick()
{
    seams_.main.openOnlineSupport();
}

void TReporter1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TReporter1::FormActivate()
{
    applyLanguage();
    if (activated)
        return;
    FormResize();
    updateContentActions();
    activated = true;
    updateSearchButtons();
    openReportDatabases();
}

void TReporter1::openReportDatabases()
{
    const QString language = seams_.main.settings().language;
    if (store().databasesOpened) {
        if (lastLanguage != language && dm().reportsADS.afterScroll)
            dm().reportsADS.afterScroll(dm().reportsADS);
        lastLanguage = language;
        return;
    }
    lastLanguage = language;
    createDataModule();
    store().openReportDatabases();
}

int TReporter1::ActionAddReportExecute(bool defaultReport)
{
    const int id = store().ActionAddReportExecute(defaultReport);
    if (id == 0) {
        // The new Id is used up; the report that was selected is selected again so that the paths,
        // the open container and the rows shown belong to one report.
        report_store::Recordset& reports = dm().reportsADS;
        if (reports.isOpen() && reports.afterScroll)
            reports.afterScroll(reports);
        else
            store().contentPath = store().thumbsPath = QString();
    }
    return id;
}

void TReporter1::showStoreChanges()
{
    report_store::TDM1& module = dm();
    if (module.file_infoADS.isOpen())
        module.loadDataSetFromFile(module.file_infoADS, store().fileInfoPath);
    // The shown report is the window's choice: its rows, gallery and current row are read again.
    report_store::Recordset& reports = module.reportsADS;
    if (reports.isOpen() && reports.afterScroll)
        reports.afterScroll(reports);
}

int TReporter1::shownReportId()
{
    report_store::Recordset& reports = dm().reportsADS;
    return holdsRows(reports) ? reports.asInteger(report_store::fields::reports::kId) : 0;
}

std::optional<ReportRows> TReporter1::shownReportRows()
{
    auto rows = reportRowsOf(report_store::ReportStore(store().dbDir), shownReportId(), store().thumbsHandle.get());
    if (!rows) {
        seams_.dialogs.message(platform::MessageKind::Information, QString(), rows.errorText(), {platform::Button::Ok});
        return std::nullopt;
    }
    return std::move(*rows);
}

void TReporter1::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TReporter1::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TReporter1::FormClose()
{
    activated = false;
}

void TReporter1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    setGridColumnWidths(ReportsDBGrid, {0.1, 0.9}, scrollBarWidth());
    setGridColumnWidths(ReportContentDBGrid, {0.1, 0.3, 0.3, 0.3}, scrollBarWidth());
    sizeSearchColumns();
}

void TReporter1::FormResize()
{
    const QRect main = seams_.main.mainWindowFrame();
    setGeometry(main.left() + 36, main.top(), main.width() - 36, main.height());
    setGridColumnWidths(ReportsDBGrid, {0.1, 0.9}, scrollBarWidth());
    setGridColumnWidths(ReportContentDBGrid, {0.1, 0.3, 0.3, 0.3}, scrollBarWidth());
    sizeSearchColumns();
}

int TReporter1::scrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TReporter1::setGridColumnWidths(QTableView* grid, const std::vector<double>& fractions, int scrollBarWidth)
{
    if (!grid || !grid->model())
        return;
    const int n = grid->model()->columnCount();
    if (n < 2)
        return;
    const int usable = grid->width() - 2 * scrollBarWidth - 4;
    int used = 0;
    for (int i = 0; i < n - 1; ++i) {
        const double fraction = i < int(fractions.size()) ? fractions[size_t(i)] : 0.0;
        const int width = std::max(0, int(usable * fraction));
        grid->setColumnWidth(i, width);
        used += grid->columnWidth(i) + 1;
    }
    int last = usable - used;
    if (last < int(usable * 0.05))
        last = grid->columnWidth(n - 2);
    grid->setColumnWidth(n - 1, std::max(0, last));
}

void TReporter1::setActiveCard(const QString& cardName)
{
    for (int i = 0; i < CardPanel1->count(); ++i)
        if (CardPanel1->widget(i)->objectName() == cardName)
            CardPanel1->setCurrentIndex(i);
}

QString TReporter1::activeCardName() const
{
    return CardPanel1->currentWidget() ? CardPanel1->currentWidget()->objectName() : QString();
}

void TReporter1::updateContentActions()
{
    report_store::Recordset& content = dm().report_contentADS;
    const bool on = holdsRows(content);
    for (QAction* act :
         {actions_->ActionCreatePDFfromReport, actions_->ActionDeleteComment, actions_->ActionUpdateComment})
        act->setEnabled(on);
    actions_->ActionCSVExportfromReport->setEnabled(actions_->ActionCreatePDFfromReport->isEnabled());
    ReportContentDBGrid->setContextMenuPolicy(on ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

void TReporter1::updateSearchButtons()
{
    QAction* hide = actions_->ActionHideSearch;
    QAction* show = actions_->ActionShowSearch;
    const bool results = showSearchBigButton->property("Tag").toInt() != 0;
    if (!results) {
        mainPanel1->hide();
        hide->setVisible(false);
        show->setVisible(false);
        showSearchToolButton->setVisible(false);
        showSearchBigButton->setVisible(false);
        return;
    }
    hide->setVisible(true);
    show->setVisible(true);
    QAction* offered = mainPanel1->isVisibleTo(this) ? hide : show;
    showSearchToolButton->setDefaultAction(offered);
    showSearchBigButton->setDefaultAction(offered);
    showSearchToolButton->setVisible(true);
    showSearchBigButton->setVisible(true);
}
