/*
 * Runs the reporter window over a report store. The constructor finds the store folder and builds
 * the three row models and the thumbnail source, and FormCreate then wires the grids, editors,
 * actions and gallery to them. The databases are opened only on the first activation after the
 * window shows. A choice then travels through showReports, showReport, showContent and
 * showContentRow: from the list of reports to one report's rows, its gallery page and its chosen
 * row. shownReportId_ and currentContentId_ hold the shown report and row, with 0 meaning none,
 * and fillingEditors_ marks text that the code itself puts into the editors.
 */
#include "reports/TReporter1.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "export/report_rows.h"
#include "platform/dialogs.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/store_schema.h"
#include "reports/report_gallery.h"
#include "reports/report_host.h"
#include "reports/report_thumbnail_source.h"
#include "reports/row_table_model.h"
#include "settings/settings_store.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/popupInfo1.h"
#include "ui/thumbview/thumbView.h"

#include <QAction>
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

// The reports grid's columns in order; the width fractions {0.1, 0.9} used for ReportsDBGrid share
// the grid out over these two.
const std::vector<QLatin1StringView> kReportColumns{report_store::fields::reports::kId,
                                                    report_store::fields::reports::kReportName};
// Four content columns, matching the four fractions given to ReportContentDBGrid; the last column
// takes whatever width is left.
const std::vector<QLatin1StringView> kContentColumns{
    report_store::fields::content::kId, report_store::fields::content::kOriginalName,
    report_store::fields::content::kHashMD5, report_store::fields::content::kModifiedDate};
const std::vector<QLatin1StringView> kSearchColumns{
    report_store::fields::search::kReportId,     report_store::fields::search::kReportName,
    report_store::fields::search::kContentId,    report_store::fields::search::kOriginalName,
    report_store::fields::search::kModifiedDate, report_store::fields::search::kHashMD5};

// The default view seams: a thumbnail view runs as an application-modal dialog, and a content
// row's document is made by the window's own PDF command for that row's Id.
class ModalReportView final : public ReportViewSeams {
public:
    void runThumbView(TthumbView1& view) override
    {
        view.setWindowModality(Qt::ApplicationModal);
        // exec() returns only once the view is closed, so the caller goes on after it.
        view.exec();
    }
    void documentContentRow(TReporter1& window, int contentId) override
    {
        window.RepCreatePDFfromSelectedExecute(contentId);
    }
};

// The store folder in the application-data folder. The system naming none is a failure: a store
// relative to whatever the current folder happens to be would scatter reports.
QString makeStoreFolder(const QString& appData)
{
    QString folder = report_store::storeFolderIn(appData);
    // An empty appData fails even when a folder of that name exists. Otherwise an existing folder
    // is taken as it is, and mkpath creates it with any missing parents. The exception leaves the
    // constructor, so no window is built without a store folder.
    if (appData.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)))
        throw std::runtime_error(
            (QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder) + QStringLiteral(" directory."))
                .toStdString());
    return folder;
}

} // namespace

ReportViewSeams& modalReportView()
{
    // A single function-local object shared by every caller, built on first use.
    static ModalReportView view;
    return view;
}

TReporter1::TReporter1(ReporterSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), seams_(std::move(seams))
{
    setObjectName(QStringLiteral("Reporter1"));
    // Without a specialFolder seam, appData is empty, and makeStoreFolder refuses it by throwing.
    const QString appData = seams_.specialFolder ? seams_.specialFolder(platform::FolderKind::appData) : QString();
    const QString storeFolder = makeStoreFolder(appData);
    // The store is also given the previous store folder, which openReportDatabases later reports
    // on and shows the import progress for.
    store_ = std::make_unique<report_store::ReportStore>(storeFolder, report_store::previousStoreFolderIn(appData));
    // Screens narrower than 1280 pixels get a gallery page of 2 rows by 3 columns; wider screens
    // keep the members' initial values.
    if (seams_.system.primaryScreenWidth() < 1280) {
        galleryRows_ = 2;
        galleryCols_ = 3;
    }
    reportsModel_ = std::make_unique<ReportsModel>(kReportColumns, report_store::reportsFields());
    contentModel_ = std::make_unique<ContentModel>(kContentColumns, report_store::contentFields());
    searchModel_ = std::make_unique<SearchModel>(kSearchColumns, report_store::searchFields());
    // The container is asked for through a lambda on each use, so the source always gets the file
    // of the report shown at that moment. sources_ is passed by reference, so readSources' later
    // replacements reach the source.
    thumbnails_ = std::make_unique<ReportThumbnailSource>(
        *contentModel_, [this] { return store().thumbsFile(shownReportId_); }, sources_, seams_.main.log(), logCode);
    resize(1122, 661);
    // FormCreate needs the models and the thumbnail source made above, because the gallery and
    // grids it builds refer to them.
    FormCreate();
}

TReporter1::~TReporter1() = default;

void TReporter1::FormCreate()
{
    // The actions and widgets come first, because every connect below uses them.
    buildActions();
    setupWidgets();
    // updateSearchButtons reads showSearchBigButton's Tag, and 0 means no search results, so both
    // search buttons start hidden.
    showSearchToolButton->setProperty("Tag", 0);
    showSearchBigButton->setProperty("Tag", 0);
    RepTree->clear();
    mainPanel1->hide();
    setActiveCard(ReportCard::mainCard);
    // The gallery takes panels made by setupWidgets, and it must exist before the gallery signals
    // below are connected.
    gallery_ = std::make_unique<ReportGallery>(galleryRows_, galleryCols_, dbGalleryGridPanel, galleryPageBar_,
                                               galleryPageCaption_, seams_.main.strings(), *thumbnails_);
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
    // A gallery cell's Id no longer in the content model is ignored.
    connect(&gallery(), &ReportGallery::contentClicked, this, [this](int contentId) {
        if (const report_store::ContentRow* row = contentRow(contentId))
            showContentRow(row);
    });
    // firstItem is the first model row of the chosen page; a value outside the rows is ignored.
    connect(&gallery(), &ReportGallery::pageChosen, this, [this](int firstItem) {
        if (firstItem >= 0 && firstItem < contentModel().rowCount())
            showContentRow(&contentModel().rowAt(firstItem));
    });
    connect(&gallery(), &ReportGallery::commandTriggered, this,
            [this](int cell, GalleryCommand command) { runGalleryAction(command, cell); });
    connectGridDoubleClicks();
    buildGalleryMenu();
    connectExportCommands();
    connectContentCommands();
}

void TReporter1::connectGrids()
{
    // The columns share out a grid's width whenever the grid itself changes size: the window's own
    // resize comes before its nested panels have laid the grids out.
    for (QTableView* grid : {ReportsDBGrid, ReportContentDBGrid, serchedThDBGrid})
        grid->installEventFilter(this);
    // Choosing a report refills the content model and gallery through showReport.
    connect(ReportsDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showReport(reportsModel().rowAt(current.row()).Id);
            });
    // Choosing a content row shows its comment and details and moves the gallery to it.
    connect(ReportContentDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showContentRow(&contentModel().rowAt(current.row()));
            });
    connect(serchedThDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    searchHitChosen(current.row());
            });
    connect(ReportsDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The report stays the shown one and is shown afresh, as a choice of it would.
        if (reportsModel().sortByColumn(column))
            showReport(shownReportId_);
    });
    connect(ReportContentDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!contentModel().sortByColumn(column))
            return;
        // The chosen row stays chosen. When its page is the one shown, the page is filled again in the
        // new order; otherwise showing the row's page fills it.
        const int item = thumbnails().itemOf(currentContentId_);
        // pageBar's value counts pages from 1. For example, item 7 with a page size of 6 lies on
        // page 7 / 6 + 1 = 2. When no row is chosen (item -1), the page on show is refilled as
        // well.
        if (item < 0 || item / gallery().pageSize() + 1 == gallery().pageBar()->value())
            gallery().showGalleryPage();
        showContentRow(currentContentRow());
    });
    connect(serchedThDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!searchModel().sortByColumn(column))
            return;
        // currentHit_ of -1 means no hit is chosen, and the selection is cleared. Otherwise the
        // hit is chosen again at the model row that the sort moved it to.
        if (currentHit_ >= 0)
            searchHitChosen(searchModel().modelRowOf(currentHit_));
        else
            followCurrentRow(serchedThDBGrid, -1);
    });
}

// Moves the grid's current row without firing currentRowChanged, because the blocker silences the
// selection model. Otherwise the connections in connectGrids would show the report or row again
// and start the path over. A negative row clears the selection.
void TReporter1::followCurrentRow(QTableView* grid, int modelRow)
{
    const QSignalBlocker blocked(grid->selectionModel());
    if (modelRow < 0) {
        grid->selectionModel()->clear();
        return;
    }
    const QModelIndex index = grid->model()->index(modelRow, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
    // The view learns of selection changes through the signals blocked above, so it is repainted
    // explicitly.
    grid->viewport()->update();
}

void TReporter1::followCurrentReport()
{
    const int id = shownReportId_;
    followCurrentRow(ReportsDBGrid, reportsModel().rowOfId(id));
}

void TReporter1::followCurrentContent()
{
    const int id = currentContentId_;
    // Id 0 names no row, so the selection is cleared instead of searched for.
    followCurrentRow(ReportContentDBGrid, id == 0 ? -1 : contentModel().rowOfId(id));
}

void TReporter1::showStoreError(const QString& message)
{
    seams_.dialogs.message(platform::MessageKind::Information, QString(), message, {platform::Button::Ok});
}

const report_store::ContentRow* TReporter1::contentRow(int contentId) const
{
    // The pointer refers to the content model's own rows, and setRows replaces them;
    // showContentRow copies the row before anything can refill the model.
    const int row = contentId == 0 ? -1 : contentModel_->rowOfId(contentId);
    return row < 0 ? nullptr : &contentModel_->rowAt(row);
}

const report_store::ReportRow* TReporter1::shownReportRow() const
{
    const int row = shownReportId_ == 0 ? -1 : reportsModel_->rowOfId(shownReportId_);
    return row < 0 ? nullptr : &reportsModel_->rowAt(row);
}

void TReporter1::showReports(int wantedId)
{
    auto reports = store().reports();
    if (!reports) {
        showStoreError(reports.errorText());
        // After a failed read the error is shown and the list is taken as empty, so the code falls
        // through to the no-report case.
        reports = std::vector<report_store::ReportRow>{};
    }
    reportsModel().setRows(std::move(*reports));
    // The wanted report stays shown when it is still listed, or else the first row is shown. For
    // example, after the shown report is deleted, showReports(shownReportId_) moves to row 0.
    const int wanted = reportsModel().rowOfId(wantedId);
    if (wanted >= 0) {
        showReport(wantedId);
        return;
    }
    if (reportsModel().rowCount() > 0) {
        showReport(reportsModel().rowAt(0).Id);
        return;
    }
    // No report is left: nothing of one may stay on show.
    shownReportId_ = 0;
    showReportTexts(nullptr);
    // The container of the report that was shown is let go, since no report now names it.
    store().closeThumbsFile();
    showContent({});
    followCurrentReport();
}

void TReporter1::showReportTexts(const report_store::ReportRow* report)
{
    // While the flag is set, the editors' textChanged handlers leave the update actions as they
    // are.
    fillingEditors_ = true;
    RepTree->clear();
    if (!report) {
        ReportTitleEdit->clear();
        ReportCommentMemo->clear();
    } else {
        ReportTitleEdit->setText(report->ReportName);
        ReportCommentMemo->setPlainText(report->ReportComment);
        actions_->ActionUpdateReportName->setEnabled(false);
        actions_->ActionUpdateReportComment->setEnabled(false);
    }
    fillingEditors_ = false;
    // The length bars are set after the flag is cleared, from the text now in the editors.
    updateLengthBar(ReportTitleProgressBar, int(ReportTitleEdit->text().size()));
    updateLengthBar(ReportCommentMemoProgressBar, int(ReportCommentMemo->toPlainText().size()));
}

void TReporter1::showReport(int reportId)
{
    // A reportId missing from the model gives empty texts and a shownReportId_ of 0.
    const int at = reportsModel().rowOfId(reportId);
    showReportTexts(at >= 0 ? &reportsModel().rowAt(at) : nullptr);
    shownReportId_ = at >= 0 ? reportId : 0;
    followCurrentReport();
    // The row of Id 0 is no report: its texts show, and the thumbnails shown stay.
    if (shownReportId_ == 0)
        return;
    std::vector<report_store::ContentRow> rows;
    // Rows are read only once the container opens. A failure at either step leaves rows empty, so
    // the report shows with no content. Only a container failure is logged, with its path.
    if (const auto container = store().openThumbsFile(reportId); !container) {
        tellStoreFailure(container.errorText(), store().thumbsPath(reportId));
    } else if (auto read = store().rows(reportId); read) {
        rows = std::move(*read);
    } else {
        showStoreError(read.errorText());
    }
    // The comment memo has no length limit of its own; eventFilter refuses keys against this bar's
    // maximum.
    ContentCommentMemoProgressBar->setMaximum(
        report_store::fieldSize(report_store::contentFields(), report_store::fields::content::kContentComment));
    showContent(std::move(rows));
}

void TReporter1::showContent(std::vector<report_store::ContentRow> rows)
{
    // The Id is cleared before the model is refilled, so no step below takes an Id from the
    // previous report's rows. The view state is then forgotten and the gallery pages rebuilt
    // before the first row is chosen.
    currentContentId_ = 0;
    contentModel().setRows(std::move(rows));
    thumbnails().forgetViewState();
    gallery().initGalleryPages();
    showContentRow(contentModel().rowCount() > 0 ? &contentModel().rowAt(0) : nullptr);
}

void TReporter1::showContentRow(const report_store::ContentRow* row)
{
    // Both original-view actions start off for every row shown, and updateOriginalView runs below
    // for the new row.
    actions_->RepActionOrigView->setEnabled(false);
    actions_->RepContActionOrigView->setEnabled(false);
    // The row is read before anything moves: paging may show another page of the same rows.
    const report_store::ContentRow chosen = row ? *row : report_store::ContentRow{};
    currentContentId_ = row ? chosen.Id : 0;
    fillingEditors_ = true;
    if (!row) {
        ContentCommentMemo->clear();
    } else {
        ContentCommentMemo->setPlainText(chosen.ContentComment);
        // The gallery first moves to the page holding the row, then highlights the row's cell
        // there.
        gallery().syncGalleryPage(thumbnails().itemOf(chosen.Id));
        gallery().highlightGalleryImage(chosen.Id);
    }
    fillContentDetailsTree(RepTree, row ? &chosen : nullptr);
    updateOriginalView();
    // The flag is cleared only after the memo and tree are filled, so filling them enables no
    // action.
    fillingEditors_ = false;
    updateLengthBar(ContentCommentMemoProgressBar, int(ContentCommentMemo->toPlainText().size()));
    updateContentActions();
    // updateContentActions has just enabled this whenever rows exist, but an unchanged comment has
    // nothing to save.
    actions_->ActionUpdateComment->setEnabled(false);
    followCurrentContent();
}

void TReporter1::setFieldSizes(int reportName, int reportComment)
{
    // Only the title edit enforces its own maximum; for the memos the bars' maximums are the
    // limits eventFilter keeps. The options get the same limits for PDF text.
    ReportTitleEdit->setMaxLength(reportName);
    ReportTitleProgressBar->setMaximum(reportName);
    ReportCommentMemoProgressBar->setMaximum(reportComment);
    if (seams_.options)
        seams_.options->setPdfTextLimits(reportName, reportComment);
}

void TReporter1::updateLengthBar(QProgressBar* bar, int length)
{
    // A text longer than the maximum shows a full bar. For example, length 300 with maximum 255
    // sets 255.
    bar->setValue(std::min(length, bar->maximum()));
}

void TReporter1::connectEditors()
{
    // Each watched editor enables its update action only on text the user changes, and its bar
    // follows every change. textOf is called again at each change, so it reads the current text.
    const auto watch = [this](QObject* editor, QAction* updateAction, QProgressBar* bar, auto textOf) {
        editor->installEventFilter(this);
        const auto changed = [this, updateAction, bar, textOf] {
            if (!fillingEditors_)
                updateAction->setEnabled(true);
            updateLengthBar(bar, int(textOf().size()));
        };
        // Only line edits and plain-text memos are connected; any other editor gets just the event
        // filter.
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
        // Only the three watched editors have a bar, so key presses on any other watched object
        // are never refused here.
        QProgressBar* bar = watched == ReportTitleEdit ? ReportTitleProgressBar
            : watched == ReportCommentMemo             ? ReportCommentMemoProgressBar
            : watched == ContentCommentMemo            ? ContentCommentMemoProgressBar
                                                       : nullptr;
        // Keys that shorten the text always pass; a memo has no maximum length of its own, so the bar's
        // maximum holds it.
        const auto* memo = qobject_cast<QPlainTextEdit*>(watched);
        // Any watched object that is no memo has its length read from ReportTitleEdit, the only
        // line edit watched.
        const qsizetype length = memo ? plainText(*memo).size() : plainText(*ReportTitleEdit).size();
        const qsizetype selected = memo ? selectionLength(*memo) : selectionLength(*ReportTitleEdit);
        if (bar && keyRefusedByLimit(*key, length, selected, bar->maximum())) {
            seams_.beeper.beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TReporter1::brandImageClick()
{
    // The help page is on the main window, under this one: this window gives way to it.
    close();
    // The window is closed first, so the support page opens with the main window on top.
    seams_.main.openOnlineSupport();
}

void TReporter1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show runs FormActivate, after the base class has handled the event.
    FormActivate();
}

void TReporter1::FormActivate()
{
    // The language is applied on every show. The rest runs once per opening, since FormClose
    // clears activated_.
    applyLanguage();
    if (activated_)
        return;
    FormResize();
    updateContentActions();
    activated_ = true;
    updateSearchButtons();
    if (const report_store::StoreStatus started = openReportDatabases(); !started)
        showStoreError(started.errorText());
}

report_store::ReportTexts TReporter1::defaultReportTexts() const
{
    const StringTable& strings = seams_.main.strings();
    return {strings.S(Text::DefaultCustomThumbnailDatabase), strings.S(Text::NoComment)};
}

void TReporter1::tellStoreFailure(const QString& reason, const QString& file)
{
    logError(seams_.main.log(), reason, logCode, file);
    seams_.dialogs.message(platform::MessageKind::Error, QString(), seams_.main.strings().S(Text::FatalError),
                           {platform::Button::Ok});
}

report_store::StoreStatus TReporter1::openReportDatabases()
{
    // For a store already open, only a language change since the last activation re-shows the
    // reports; nothing else is read again.
    const QString language = seams_.main.settings().language;
    if (store().databasesOpened()) {
        if (lastLanguage_ != language)
            showReports(shownReportId_);
        lastLanguage_ = language;
        return report_store::StoreDone{};
    }
    lastLanguage_ = language;
    // The import of a previous store shows on the main window's progress card.
    ReportHost& main = seams_.main;
    qint64 previousReports = 0;
    report_store::ImportProgress progress;
    // The callbacks capture locals by reference, so they are valid only during the
    // openReportDatabases call below. previousReports keeps the last total: after overall reports
    // (3, 5), the bar is later set to (5, 5).
    progress.overall = [&main, &previousReports](qint64 current, qint64 total) {
        previousReports = total;
        main.showImportProgress(current, total);
    };
    progress.step = [&main](qint64 current, qint64 total) { main.showImportStepProgress(current, total); };
    const auto started = store().openReportDatabases(
        {defaultReportTexts(), main.strings().S(Text::RestoredCustomThumbnailDatabase)}, progress);
    // The error is logged with the store folder and returned to FormActivate, which shows it.
    if (!started) {
        logError(main.log(), started.errorText(), logCode, store().folder());
        return report_store::StoreError{started.errorText()};
    }
    const QStringList errorLines = report_store::startUpErrorLines(*started, store().folder(), store().previousFolder(),
                                                                   main.strings(), main.log());
    for (const QString& line : errorLines)
        main.addErrorLine(line);
    // In the error list and the log: told. A store that cannot note it tells it again at the next start.
    if (const report_store::StoreStatus told = store().startUpTold(); !told)
        logError(main.log(), told.errorText(), logCode, store().folder());
    if (started->imported.ran()) {
        setActiveCard(ReportCard::mainCard);
        main.showImportProgress(previousReports, previousReports);
    }
    // A reports file from elsewhere may give its texts other sizes: the editors take them.
    if (const auto fields = store().reportsFileFields(); fields)
        setFieldSizes(report_store::fieldSize(*fields, report_store::fields::reports::kReportName),
                      report_store::fieldSize(*fields, report_store::fields::reports::kReportComment));
    // Sources are read before the reports are shown, because the thumbnail source uses sources_
    // when the gallery fills.
    readSources();
    // With a wanted Id of 0, the first row is shown unless a row of Id 0 is listed.
    showReports(0);
    // What the start-up found damaged, restored or left out is offered at once: the store the user is
    // about to read is not the one they left.
    offerErrorList(errorLines);
    return report_store::StoreDone{};
}

int TReporter1::ActionAddReportExecute(bool defaultReport)
{
    // Only the default report gets the default name and "no comment" texts; any other starts with
    // empty texts.
    const auto made = store().makeReport(defaultReport ? defaultReportTexts() : report_store::ReportTexts{});
    if (!made)
        tellStoreFailure(made.errorText(), store().folder());
    // A failed creation used up its Id; the report that was shown is shown again.
    showReports(made ? *made : shownReportId_);
    // Returns the new report's Id, or 0 when the creation failed.
    return made ? *made : 0;
}

void TReporter1::showStoreChanges()
{
    // Before the databases are opened there is nothing to re-read; openReportDatabases reads
    // everything when they open.
    if (!store().databasesOpened())
        return;
    readSources();
    // The shown report is the window's choice: its rows, gallery and chosen row are read again.
    showReports(shownReportId_);
}

void TReporter1::readSources()
{
    auto sources = store().sources();
    // On failure sources_ keeps its previous list.
    if (!sources) {
        showStoreError(sources.errorText());
        return;
    }
    sources_ = std::move(*sources);
}

std::optional<ReportRows> TReporter1::shownReportRows(const QStringList& fields)
{
    // The rows are built from the shown report's current container. A failure is shown to the user
    // and gives no rows.
    auto rows = reportRowsOf(store(), shownReportId(), store().thumbsFile(shownReportId()), fields);
    if (!rows) {
        showStoreError(rows.errorText());
        return std::nullopt;
    }
    return std::move(*rows);
}

void TReporter1::closeEvent(QCloseEvent* event)
{
    // Both ways of closing, a close event and done(), run FormClose, so the next show activates
    // the window afresh.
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
    activated_ = false;
}

void TReporter1::resizeEvent(QResizeEvent* event)
{
    // The columns are shared out after the base class handles the resize; eventFilter does it
    // again once each grid gets its own size.
    QDialog::resizeEvent(event);
    setGridColumnWidths(ReportsDBGrid, {0.1, 0.9}, scrollBarWidth());
    setGridColumnWidths(ReportContentDBGrid, {0.1, 0.3, 0.3, 0.3}, scrollBarWidth());
    sizeSearchColumns();
}

void TReporter1::FormResize()
{
    const QRect main = seams_.main.mainWindowFrame();
    // The window covers the main window's frame, starting 36 pixels in from its left edge.
    setGeometry(main.left() + 36, main.top(), main.width() - 36, main.height());
    setGridColumnWidths(ReportsDBGrid, {0.1, 0.9}, scrollBarWidth());
    setGridColumnWidths(ReportContentDBGrid, {0.1, 0.3, 0.3, 0.3}, scrollBarWidth());
    sizeSearchColumns();
}

int TReporter1::scrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Every column but the last gets its fraction of the usable width, and the last takes what is
// left. A remainder under 5% of the usable width gets the width of the column before it instead.
// For example, width 500 with a 16-pixel scroll bar gives usable 464. Fractions {0.1, 0.3, 0.3}
// set 46, 139 and 139, and used becomes 47 + 140 + 140 = 327, so the last column gets 137. A grid
// with fewer than two columns is left as it is.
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
        // The width is read back, so the header's actual width, not the one asked for, counts
        // against the remainder.
        used += grid->columnWidth(i) + 1;
    }
    int last = usable - used;
    if (last < int(usable * 0.05))
        last = grid->columnWidth(n - 2);
    grid->setColumnWidth(n - 1, std::max(0, last));
}

void TReporter1::setActiveCard(ReportCard card)
{
    CardPanel1->showCard(card);
}

bool TReporter1::isCardActive(ReportCard card) const
{
    return CardPanel1->isShown(card);
}

QString TReporter1::activeCardName() const
{
    // The name is empty when no card is current.
    return CardPanel1->currentWidget() ? CardPanel1->currentWidget()->objectName() : QString();
}

void TReporter1::updateContentActions()
{
    // The PDF, delete and update-comment actions are on only while the report has rows. CSV export
    // follows the PDF action, and the grid offers its context menu only then.
    const bool on = contentModel().rowCount() > 0;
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
    // A Tag other than 0 means search results exist; with none, the panel and all four search
    // controls are hidden.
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
    // isVisibleTo(this) reads the panel's visibility within the window, so the right action is
    // offered even before the window itself shows.
    QAction* offered = mainPanel1->isVisibleTo(this) ? hide : show;
    showSearchToolButton->setDefaultAction(offered);
    showSearchBigButton->setDefaultAction(offered);
    showSearchToolButton->setVisible(true);
    showSearchBigButton->setVisible(true);
}
