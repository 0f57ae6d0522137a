#pragma once

#include "export/export_progress.h"
#include "report_store/store_session.h"
#include "reports/report_actions.h"
#include "ui/gallery/gallery_commands.h"

#include <QByteArrayView>
#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class CellPicture;
class QWidget;
class RecordsetModel;
class ProgressCard;
class ReportGallery;
struct ReportRows;
class ReportHost;
class TpopupInfo1;
class TthumbView1;

namespace platform {
class Dialogs;
class SystemInfo;
}

// What the report window is given: the main window's services and the system's. The program passes the
// real ones; tests pass fakes and a temporary application-data folder.
struct ReporterSeams {
    ReportHost& main; // the main window's services
    platform::Dialogs& dialogs;
    const platform::SystemInfo& system;
    std::function<QString(int kind)> specialFolder; // folders by kind, ending in the separator
    TpopupInfo1* options = nullptr; // the options window; null: its commands do nothing
};

// The report window: the reports, the thumbnails stored in the selected one (a grid and a paged
// gallery), their details and the search results. It is made once at start-up, shown modally over the
// main window, and starts the report store on its first activation. The store itself (paths, the open
// container, the data module) is the StoreSession it owns; the window fills the data module's callbacks
// with its own share of the scroll handlers.
class TReporter1 : public QDialog {
    Q_OBJECT
public:
    // Makes the store folder; throws std::runtime_error "Cannot create <folder> directory." when it
    // cannot be made (also when the system names no application-data folder).
    explicit TReporter1(ReporterSeams seams, QWidget* parent = nullptr);
    ~TReporter1() override;

    // Makes the data module (the program does so after the window, as the fifth long-lived object).
    report_store::TDM1& createDataModule();
    report_store::StoreSession& store() { return *store_; }
    report_store::TDM1& dm() { return store_->DM1(); }

    // Life cycle.
    void FormActivate();
    void FormResize();
    // Starts the store without showing the window (also used by the add and search commands); on later
    // calls shows the selected report again when the language changed since the last one.
    void openReportDatabases();
    // Makes a report; a default one (named and commented) when `defaultReport`. A creation that fails
    // selects the current report again, so paths, container and rows agree.
    int ActionAddReportExecute(bool defaultReport = false);
    // After the store changed beneath the window (an add): reads the source rows and the shown
    // report again. The writers never touch the window; whoever ran one asks for this.
    void showStoreChanges();
    // The Id of the report the window shows; 0 when none.
    int shownReportId();
    // The shown report's rows and the source rows, read from the store for an export; a failure to
    // read them is shown to the user, and nothing returned.
    std::optional<ReportRows> shownReportRows();

    // Language and layout services.
    void applyLanguage();
    QString getFieldCaption(const QString& fieldName) const;
    QString getSearchCountText();
    void setActiveCard(const QString& cardName);
    QString activeCardName() const;
    // Widths of the columns but the last as fractions of the usable width; the last takes the rest.
    static void setGridColumnWidths(QTableView* grid, const std::vector<double>& fractions, int scrollBarWidth);
    void updateContentActions();
    void updateSearchButtons();

    // The details of a stored thumbnail and of the cache file it came from, rebuilt in `tree`; also used by
    // the single-thumbnail window over its own copy of the rows. `sourceFolder` gets the source file's
    // folder ending in the separator, or stays empty when the rows give no source file.
    void fillContentDetailsTree(QTreeWidget* tree, report_store::Recordset* content, QString& sourceFolder);
    // A node with `text` under `parent` (the root when null); nothing and null when the text is empty.
    static QTreeWidgetItem* addTreeGroupNode(const QString& text, QTreeWidget* tree, int imageIndex,
                                             QTreeWidgetItem* parent);
    // A node "caption value" under `parent`; nothing when the value is empty or "0".
    static void addTreeValueNode(const QString& value, QTreeWidget* tree, const QString& caption,
                                 QTreeWidgetItem* parent);

    // The progress card of the long report work (the exports).
    ProgressCard& progressCard() const { return *progressCard_; }
    // The search panel and the double clicks that choose a row again.
    void ActionShowSearchExecute();
    void ActionHideSearchExecute();
    void serchedThDBGridDblClick();
    void ReportsDBGridDblClick();
    // Sets the search flag (the Tag of showSearchBigButton): results exist to be shown.
    void setSearchFlag(int flag);

    // Editing (rename, comments, deletions).
    void ActionUpdateReportNameExecute();
    void ActionUpdateReportCommentExecute();
    void ActionUpdateReportExecute();
    void ActionDeleteReportExecute();
    void ActionUpdateCommentExecute();
    void ActionDeleteCommentExecute();
    // Empties the gallery cell that showed a deleted thumbnail.
    void clearGallerySlot(int contentId);

    // Exports. PDF of the whole selected report; PDF of the current stored thumbnail; PDF of the stored
    // thumbnail with this Id (the single-thumbnail window hands over the one it shows); the CSV file of
    // the selected report's rows.
    void ActionCreatePDFfromReportExecute();
    void RepContActionCreatePDFExecute();
    void RepCreatePDFfromSelectedExecute(int contentId);
    void ActionCSVExportfromReportExecute();
    // The progress card as the long exports drive it: shown at the start, mainCard again at the end.
    ExportProgress exportProgress();

    // Commands on one stored thumbnail: the current row of the report's content, or of the
    // single-thumbnail window's copy of it.
    // The extension its first bytes call for (any JPEG start is ".jpg").
    static QString getExtFromHeader(QByteArrayView firstBytes);
    // Writes the row's thumbnail into `folder` (the private temporary folder when empty) under a free
    // name; its path, or an empty text when nothing was written (the reason is logged).
    QString ExtractFileFromReport(report_store::Recordset* dataset, const QString& folder);
    // The folder dialog (its choice stored as "LastDirOut" whatever follows), the write, the messages.
    void extractSelectedToFolder(report_store::Recordset* dataset);
    void RepContActionExtractSelectedExecute();
    // Open with the system's program, or with one the user picks: the file is written into the
    // private temporary folder and listed for shredding at exit.
    void RepContActionOpenViaShellExecute();
    void RepContActionOpenWithExecute();
    // The original picture file, when the row names one that exists (see updateOriginalView).
    void RepContActionOrigViewExecute();
    // The single-thumbnail window over the report, started on the current row; closed on another
    // stored thumbnail, that one becomes the current row.
    void RepContActionViewExecute();
    void RepImageDblClick();
    // What the main window's "Online Support" does.
    void brandImageClick();
    // The one-thumbnail PDF document the single-thumbnail window asks for the record it shows:
    // RepCreatePDFfromSelectedExecute; tests see the hand-over here.
    std::function<void(int contentId)> documentContentRow;
    // Runs the single-thumbnail window modally; tests act as the user here instead.
    std::function<void(TthumbView1& view)> runThumbView;

    // The window's state, as the store and the commands read it.
    int galleryRows = 3;
    int galleryCols = 10;
    int pageSize = 30;
    int logCode = report_store::kReportLogCode;
    QString lastLanguage;
    QString tempDir;
    QString thumbSuffix = QStringLiteral("_thmb");
    QString dbVersion = QStringLiteral("4");
    bool activated = false;

    // Components other code reaches by name.
    QStackedWidget* CardPanel1 = nullptr;
    QWidget* mainPanel1 = nullptr; // the search area
    QWidget* topPanel = nullptr;
    QLabel* brandImage = nullptr; // the product's picture; a click opens the program's help
    QLabel* searchResultsPanel = nullptr;
    QTableView* ReportsDBGrid = nullptr;
    QTableView* ReportContentDBGrid = nullptr;
    QTableView* serchedThDBGrid = nullptr;
    QLineEdit* ReportTitleEdit = nullptr;
    QPlainTextEdit* ReportCommentMemo = nullptr;
    QPlainTextEdit* ContentCommentMemo = nullptr;
    QProgressBar* ReportTitleProgressBar = nullptr;
    QProgressBar* ReportCommentMemoProgressBar = nullptr;
    QProgressBar* ContentCommentMemoProgressBar = nullptr;
    QTreeWidget* RepTree = nullptr;
    QToolButton* showSearchToolButton = nullptr;
    QToolButton* showSearchBigButton = nullptr;
    QWidget* dbGalleryGridPanel = nullptr;
    std::map<QString, QLabel*> captionLabels; // labels captioned by applyLanguage, by name

    const ReportActions& actions() const { return *actions_; }
    // The pop-up menu of the gallery's pictures, and the cell it was last opened on (-1: none).
    QMenu* RepsmallImagePopupMenu = nullptr;
    void RepsmallImagePopupMenuPopup(int cell);
    // The cell an image action runs on: the cell of the control that ran it, else the cell the pop-up
    // menu was opened on; empty when neither.
    QString getPopupImageName(std::optional<int> controlCell) const;
    // That cell's picture, its row made the current content row; null when there is none.
    CellPicture* locatePopupImage(std::optional<int> controlCell, QString& cellText);
    // An image action run from a cell's control (`controlCell`) or from the pop-up menu (none).
    void runGalleryAction(GalleryCommand command, std::optional<int> controlCell);

    RecordsetModel& reportsModel() { return *reportsModel_; }
    RecordsetModel& contentModel() { return *contentModel_; }
    RecordsetModel& searchModel() { return *searchModel_; }
    ReportGallery& gallery() { return *gallery_; }
    // Sounds when an editor refuses a key; tests count it.
    std::function<void()> beep;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    void setupWidgets();
    QWidget* buildTopPanel();
    void drawBrandImage();
    QWidget* buildMainCard();
    QWidget* buildReportColumn();
    QWidget* buildContentColumn();
    QWidget* buildTreeColumn();
    QWidget* buildSearchArea();
    QWidget* buildProgressCard();
    void buildActions();
    void connectDataModule();
    // The store's import of the previous store reports on the main window's progress card.
    void connectImportProgress();
    void connectGrids();
    void connectEditors();
    void buildGalleryMenu();
    void connectExportCommands();
    // The main window's PDF start, its document texts preset from the selected report; false when
    // the user stopped there.
    bool beginPdfOfSelectedReport(bool databaseMode);
    // After the shared start: the one-thumbnail document of a content row (report_contentADS or a copy).
    void createPdfOfRow(report_store::Recordset* row); // null: no such row, nothing to draw
    void buildRecordMenu();
    void connectContentCommands();
    // Enables both original-view actions, with the path as their hint, when the source folder and
    // the row's plain FileName and FileExt name a file that exists; disables them otherwise.
    void updateOriginalView(report_store::Recordset& content, const QString& sourceFolder);
    void openStoredThumbnail(bool chooseProgram);
    void updateReportField(const QString& field, const QString& text, QAction* updateAction);
    // The data module's callbacks: the window's share of the scroll handlers.
    void showReportRow(report_store::Recordset& reports);
    void showContentRow(report_store::Recordset& content);
    void setFieldSizes(int reportName, int reportComment);
    void setContentCommentSize(int size);
    // The choice of a search result: a hit whose report is gone selects nothing.
    void searchHitChosen(report_store::Recordset& hits);
    void sizeSearchColumns();
    // Moves the grid's current row to the dataset's without running anything.
    void followCurrentRow(QTableView* grid, RecordsetModel& model);
    // The length bar of an editor: its position follows the text, held at its maximum.
    void updateLengthBar(QProgressBar* bar, int length);
    bool editorAcceptsKey(QWidget* editor, QProgressBar* bar, int keyCount);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int scrollBarWidth() const;

    ReporterSeams seams_;
    std::unique_ptr<report_store::StoreSession> store_;
    std::unique_ptr<ReportActions> actions_;
    std::unique_ptr<RecordsetModel> reportsModel_;
    std::unique_ptr<RecordsetModel> contentModel_;
    std::unique_ptr<RecordsetModel> searchModel_;
    std::unique_ptr<ReportGallery> gallery_;
    int popupCell_ = -1;
    bool fillingEditors_ = false;
    ProgressCard* progressCard_ = nullptr; // owned by CardPanel1
};
