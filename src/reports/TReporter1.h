#pragma once

#include "export/export_progress.h"
#include "report_store/report_log_code.h"
#include "report_store/report_store.h"
#include "report_store/store_schema.h"
#include "reports/report_actions.h"
#include "ui/gallery/gallery_commands.h"
#include "ui/widgets/card_stack.h"
#include "ui/widgets/system_beep.h"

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
class QSlider;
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
class ProgressCard;
class ReportGallery;
class ReportThumbnailSource;
struct ReportRows;
class ReportHost;
class TpopupInfo1;
class TReporter1;
class TthumbView1;

template <class Row>
class StoreRowModel;
using ReportsModel = StoreRowModel<report_store::ReportRow>;
using ContentModel = StoreRowModel<report_store::ContentRow>;
using SearchModel = StoreRowModel<report_store::SearchRow>;

// How the report window runs the single-thumbnail window over a report, and the one-thumbnail
// document that window asks for. The program passes modalReportView(); tests act as the user.
class ReportViewSeams {
public:
    virtual ~ReportViewSeams() = default;
    // Runs the window; it returns when the user has closed it.
    virtual void runThumbView(TthumbView1& view) = 0;
    // The one-thumbnail PDF document of the shown report's row with this Id.
    virtual void documentContentRow(TReporter1& window, int contentId) = 0;
};

// Runs the window modally, and documents the row through TReporter1::RepCreatePDFfromSelectedExecute.
ReportViewSeams& modalReportView();

// The report window's cards, each named as its object: the grids and gallery, the hidden holder of
// pictures, and the progress of the long exports.
enum class ReportCard { mainCard, setupCard, progressCard };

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
    ReportViewSeams& view = modalReportView();
    Beeper& beeper = systemBeeper(); // sounds when an editor refuses a key
};

// The report window: the reports, the thumbnails stored in the selected one (a grid and a paged
// gallery), their details and the search results. It is made once at start-up, shown modally over the
// main window, and starts the report store on its first activation. The store (its files, the open
// container) is the ReportStore it owns and asks by report Id. Which report and which stored thumbnail are
// shown is the window's own state: it reads the report's rows from the store by the report's Id
// (showReport) and shows one of them when it is chosen (showContentRow); its edits go to the store by
// Id and update its own rows.
class TReporter1 : public QDialog {
    Q_OBJECT
public:
    // Makes the store folder; throws std::runtime_error "Cannot create <folder> directory." when it
    // cannot be made (also when the system names no application-data folder).
    explicit TReporter1(ReporterSeams seams, QWidget* parent = nullptr);
    ~TReporter1() override;

    // The store the window reads and writes by report Id.
    report_store::ReportStore& store() { return *store_; }

    // Life cycle.
    void FormActivate();
    void FormResize();
    // Starts the store without showing the window (also used by the add and search commands); on later
    // calls shows the selected report again when the language changed since the last one. What keeps
    // the store from starting (logged, never shown here); it is tried again at the next call.
    report_store::StoreStatus openReportDatabases();
    // Makes a report; a default one (named and commented) when `defaultReport`. The new report is
    // shown; a creation that fails shows the report that was shown again, so paths, container and rows
    // agree.
    int ActionAddReportExecute(bool defaultReport = false);
    // After the store changed beneath the window (an add): reads the source rows, the reports and the
    // shown report again. The writers never touch the window; whoever ran one asks for this.
    void showStoreChanges();
    // Reads the reports and shows the one with this Id, else the first; none when there are none.
    void showReports(int wantedId);
    // Shows report `reportId`: its row's name and comment in the editors, its rows read from the store
    // in the content grid and the gallery, its first row chosen. A read that fails is shown to the user
    // and the report shows empty. Reading again the report already shown starts it afresh.
    void showReport(int reportId);
    // The stored thumbnail chosen (grid, gallery, search hit): its comment, gallery page and mark,
    // details tree and the state of the content actions. Null: the report has no rows to show.
    void showContentRow(const report_store::ContentRow* row);
    // The Id of the report the window shows; 0 when none.
    int shownReportId() const { return shownReportId_; }
    // The Id of the chosen stored thumbnail; 0 when none.
    int currentContentId() const { return currentContentId_; }
    // The chosen stored thumbnail's row; null when none.
    const report_store::ContentRow* currentContentRow() const { return contentRow(currentContentId_); }
    // The shown report's row of this Id; null when it has none.
    const report_store::ContentRow* contentRow(int contentId) const;
    // The shown report's row among the reports; null when none is shown.
    const report_store::ReportRow* shownReportRow() const;
    // The shown report's rows (only `fields` of them when given) and the source rows, read from the
    // store for an export; a failure to read them is shown to the user, and nothing returned.
    std::optional<ReportRows> shownReportRows(const QStringList& fields = {});

    // Language and layout services.
    void applyLanguage();
    QString getFieldCaption(const QString& fieldName) const;
    QString getSearchCountText();
    void setActiveCard(ReportCard card);
    bool isCardActive(ReportCard card) const;
    // The shown card's object name.
    QString activeCardName() const;
    // Widths of the columns but the last as fractions of the usable width; the last takes the rest.
    static void setGridColumnWidths(QTableView* grid, const std::vector<double>& fractions, int scrollBarWidth);
    void updateContentActions();
    void updateSearchButtons();

    // The details of a stored thumbnail and of the cache file it came from, rebuilt in `tree`; also used by
    // the single-thumbnail window.
    void fillContentDetailsTree(QTreeWidget* tree, const report_store::ContentRow* content);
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
    // Sets the search flag (the Tag of showSearchBigButton): results exist to be shown. The results
    // of the last search are read from the store.
    void setSearchFlag(int flag);
    // A search hit chosen (its row in the search grid): its report is shown and the thumbnail chosen.
    // A hit whose report is gone selects nothing.
    void searchHitChosen(int searchRow);

    // Editing (rename, comments, deletions).
    void ActionUpdateReportNameExecute();
    void ActionUpdateReportCommentExecute();
    void ActionUpdateReportExecute();
    void ActionDeleteReportExecute();
    void ActionUpdateCommentExecute();
    void ActionDeleteCommentExecute();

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
    QString ExtractFileFromReport(const report_store::ContentRow* row, const QString& folder);
    // The folder dialog (its choice stored as "LastDirOut" whatever follows), the write, the messages.
    void extractSelectedToFolder(const report_store::ContentRow* row);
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

    // The gallery's shape and page size, the language last shown, whether the store was started.
    int galleryRows() const { return galleryRows_; }
    int galleryCols() const { return galleryCols_; }
    int pageSize() const { return galleryRows_ * galleryCols_; }
    const QString& lastLanguage() const { return lastLanguage_; }
    bool activated() const { return activated_; }

    // The components tests and the bench look at, by their names.
    QTableView& reportsGrid() const { return *ReportsDBGrid; } // "ReportsDBGrid"
    QTableView& contentGrid() const { return *ReportContentDBGrid; } // "ReportContentDBGrid"
    QTableView& searchGrid() const { return *serchedThDBGrid; } // "serchedThDBGrid"
    QLineEdit& reportTitleEdit() const { return *ReportTitleEdit; } // "ReportTitleEdit"
    QPlainTextEdit& reportCommentMemo() const { return *ReportCommentMemo; } // "ReportCommentMemo"
    QPlainTextEdit& contentCommentMemo() const { return *ContentCommentMemo; } // "ContentCommentMemo"
    QProgressBar& contentCommentBar() const
    {
        return *ContentCommentMemoProgressBar;
    } // "ContentCommentMemoProgressBar"
    QTreeWidget& detailsTree() const { return *RepTree; } // "RepTree"
    QWidget& searchArea() const { return *mainPanel1; } // "mainPanel1"
    QWidget& headerPanel() const { return *topPanel; } // "topPanel"
    QLabel& searchResultsLabel() const { return *searchResultsPanel; } // "searchResultsPanel"
    QToolButton& searchResultsButton() const { return *showSearchBigButton; } // "showSearchBigButton"
    QToolButton& searchToolButton() const { return *showSearchToolButton; } // "showSearchToolButton"
    QMenu& galleryPopupMenu() const { return *RepsmallImagePopupMenu; } // "RepsmallImagePopupMenu"

    const ReportActions& actions() const { return *actions_; }
    // The pop-up menu of the gallery's pictures opens on a cell; the actions run on it.
    void RepsmallImagePopupMenuPopup(int cell);
    // The cell an image action runs on: the cell of the control that ran it, else the cell the pop-up
    // menu was opened on; empty when neither.
    QString getPopupImageName(std::optional<int> controlCell) const;
    // That cell's picture, its row made the chosen content row; null when there is none.
    CellPicture* locatePopupImage(std::optional<int> controlCell, QString& cellText);
    // An image action run from a cell's control (`controlCell`) or from the pop-up menu (none).
    void runGalleryAction(GalleryCommand command, std::optional<int> controlCell);

    ReportsModel& reportsModel() { return *reportsModel_; }
    ContentModel& contentModel() { return *contentModel_; }
    SearchModel& searchModel() { return *searchModel_; }
    // The shown report's thumbnails in the content grid's order, as the gallery and the
    // single-thumbnail window read them.
    ReportThumbnailSource& thumbnails() { return *thumbnails_; }
    ReportGallery& gallery() { return *gallery_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // The window's state, as the store and the commands read it.
    int galleryRows_ = 3;
    int galleryCols_ = 10;
    QString lastLanguage_;
    bool activated_ = false;

    // The window's components.
    CardStack<ReportCard>* CardPanel1 = nullptr;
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
    // The log code of the report window's failures.
    static constexpr int logCode = report_store::kReportLogCode;
    QSlider* galleryPageBar_ = nullptr; // "RepsmallTrackBar"
    QLabel* galleryPageCaption_ = nullptr; // "smallThHPanel"
    std::map<QString, QLabel*> captionLabels; // labels captioned by applyLanguage, by name

    // The pop-up menu of the gallery's pictures, and the cell it was last opened on (-1: none).
    QMenu* RepsmallImagePopupMenu = nullptr;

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
    // The default report's name and comment in the language now shown.
    report_store::ReportTexts defaultReportTexts() const;
    // The "Fatal Error" box of a store failure the user cannot act on; the reason goes to the log.
    void tellStoreFailure(const QString& reason, const QString& file);
    void connectGrids();
    void connectGridDoubleClicks();
    void connectEditors();
    void buildGalleryMenu();
    void connectExportCommands();
    // The main window's PDF start, its document texts preset from the selected report; false when
    // the user stopped there.
    bool beginPdfOfSelectedReport(bool databaseMode);
    // After the shared start: the one-thumbnail document of a content row.
    void createPdfOfRow(const report_store::ContentRow* row); // null: no such row, nothing to draw
    // The end of a report export that left lines: "Do you want to see error details?", and on Yes the
    // lines on the options window's errors card. No lines, no question.
    void offerErrorList(const QStringList& lines);
    void buildRecordMenu();
    void connectContentCommands();
    // Enables both original-view actions, with the path as their hint, when the thumbnail source
    // knows the picture the chosen row was made from; disables them otherwise.
    void updateOriginalView();
    void openStoredThumbnail(bool chooseProgram);
    // Writes the shown report's name and comment; false when the store refused (said to the user).
    bool writeReportTexts(const QString& name, const QString& comment);
    // The report editors from the report's row; empty when there is none.
    void showReportTexts(const report_store::ReportRow* report);
    // The content grid and the gallery over `rows`, the first of them chosen.
    void showContent(std::vector<report_store::ContentRow> rows);
    void setFieldSizes(int reportName, int reportComment);
    // The store's source rows, read again (the details tree and the original view name them).
    void readSources();
    void sizeSearchColumns();
    // A store failure, said to the user as the window says each.
    void showStoreError(const QString& message);
    // Moves the grid's current row to `modelRow` (-1: none) without running anything.
    static void followCurrentRow(QTableView* grid, int modelRow);
    void followCurrentReport();
    void followCurrentContent();
    // The length bar of an editor: its position follows the text, held at its maximum.
    void updateLengthBar(QProgressBar* bar, int length);
    bool editorAcceptsKey(QWidget* editor, QProgressBar* bar, int keyCount);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int scrollBarWidth() const;

    ReporterSeams seams_;
    std::unique_ptr<report_store::ReportStore> store_;
    std::unique_ptr<ReportActions> actions_;
    std::unique_ptr<ReportsModel> reportsModel_;
    std::unique_ptr<ContentModel> contentModel_;
    std::unique_ptr<SearchModel> searchModel_;
    std::vector<report_store::SourceRow> sources_;
    std::unique_ptr<ReportThumbnailSource> thumbnails_;
    std::unique_ptr<ReportGallery> gallery_;
    int shownReportId_ = 0;
    int currentContentId_ = 0;
    int currentHit_ = -1; // the chosen search hit, by its stored place; -1: none
    int popupCell_ = -1;
    bool fillingEditors_ = false;
    ProgressCard* progressCard_ = nullptr; // owned by CardPanel1
};
