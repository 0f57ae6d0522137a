#pragma once

#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "base/written_file.h"
#include "platform/shell.h"
#include "settings/settings_store.h"
#include "ui/gallery/gallery_commands.h"
#include "ui/main/main_actions.h"
#include "ui/main/main_cards.h"
#include "ui/main/main_report_commands.h"
#include "ui/main/thumbnail_work.h"
#include "ui/settings/help_page.h"
#include "ui/settings/settings_page.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct BatchResult;
class BatchStep;
class CategoryButtons;
struct DisplayImages;
class GalleryCard;
class HtmlCreator;
struct GalleryLayout;
class ErrorsCard;
class LangUnit;
class ListThumbnailSource;
class PdfMaker;
struct ExportProgress;
struct ReportRows;
struct TcontentRec;
struct TsourceFileRec;
class StoreProgressCard;
class QLabel;
class QShortcut;
class QStackedWidget;
class QToolButton;
class TpopupInfo1;
class TfileLocator1;
class TthumbCache;
class TthumbView1;
struct ThumbViewHost;
class WaitCard;
class WayBackButton;
struct EngineContext;

namespace report_store {
class ReportStore;
class CacheItemBatch;
}

namespace platform {
class Dialogs;
class PrivateTempFolder;
class Registry;
class Shell;
class SystemInfo;
}

// Makes the open-cache object for a file; its construction lists the file into the context's list.
using CacheFactory = std::function<std::unique_ptr<TthumbCache>(EngineContext context, int thumbsPerPage,
                                                                const QString& fileName, bool carving)>;

// What the main window needs of the system. The program passes the real ones; tests pass fakes.
struct MainWindowSeams {
    platform::Registry& registry;
    platform::Dialogs& dialogs;
    platform::Shell& shell;
    const platform::SystemInfo& system;
    std::function<QString(int kind)> specialFolder; // folders by kind, ending in the separator
    std::function<QString()> thumbCacheDir; // the user's Explorer thumbnail-cache folder
    QString exeDir; // the program folder, where the language files lie
    QList<QByteArray> arguments; // the command line without the program's name, as the
                                 // system's bytes
    CacheFactory makeCache; // empty: the engine's TthumbCache
    // This run's own temporary folder, where files handed to other programs are written and from where
    // they are shredded on closing; null: one of the window's own in the system's temporary folder.
    platform::PrivateTempFolder* tempFolder = nullptr;
};

// The main window: start-up, the cards (help, gallery, wait, errors, progress, settings), the side menu,
// opening cache files, the language and the settings. It holds the state the other windows read.
//
// Places where later features plug in:
//  - the gallery fills the card "galleryCard" through setGalleryWidget(), builds its page on listFilled(),
//    blanks it on listEmptied()/cacheClosed(), renews hints on languageApplied(), stops its page show on
//    pageShowStopRequested(), and gives the focus widget for the page keys with setPageFocusWidget();
//  - the layout preview is built through settingsPage()->setLayoutPreviewFactory();
//  - extraction, the single-thumbnail window, reports, exports and the locator connect the actions of
//    actions() and enable them; programMapSources() lets their commands appear on the help page;
//  - work that must not run into a listing checks isBusy() (or follows busyChanged()).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(MainWindowSeams seams, QWidget* parent = nullptr);
    ~TForm1() override;

    // The one-time start-up work of the first activation: captions, settings handlers, help page, the
    // command-line file and, on the very first start, the first-start steps. Later calls do nothing.
    void FormActivate();

    // The cards of the main card panel.
    void setActiveCard(MainCard card);
    bool isCardActive(MainCard card) const;
    MainCard activeCard() const;
    QWidget* card(MainCard card) const;
    // Back to the gallery as it was left, page and ticks and all; nothing while there is none to go
    // back to (no file open, a file that listed nothing, or work running).
    void backToGallery();
    // The "Gallery" button of the settings page and of the help page, shown while they stand in for a
    // gallery; Escape does the same anywhere in the window.
    WayBackButton& settingsBackButton() const { return *settingsBack_; }
    WayBackButton& helpBackButton() const { return *helpBack_; }

    // Opening and closing.
    void actOpenExecute();
    void actBruteForceExecute();
    // Shows the file locator modally over this window, unless a listing runs.
    void actFileLocatorExecute();
    void openFileDialog(bool carving);
    QString openDialogFilter(bool carving) const;
    // Lists a file as the open cache. False when refused because a listing runs, or when no regular
    // file has that name: the user is then told why, and the previous file's list is gone.
    bool openCacheFile(const QString& fileName, bool carving);
    void autoOpenUserThumbcache();
    void autoOpenXpThumbsDb();
    // Frees the open cache; false when refused because a listing runs.
    bool closeCurrentCache();
    void clearThumbList();
    bool isBusy() const;

    // Commands of this window.
    void stopPageShow();
    void actSettingsExecute();
    void actHelpExecute();
    void actHelpOnlineExecute();
    void actHelpAboutExecute();
    void actExitExecute();
    void imgMenuClick();
    void ActionDesktopIconExecute();
    void ActionQuickLaunchIconExecute();
    void ActionShowHiddenFilesExecute();
    void registerDbAssociation();
    platform::ProgramIdentity programIdentity() const;
    platform::ProgramLink programLink() const;
    void shredTempFilesOnClose();

    // Extraction and the single-thumbnail window; the commands of a gallery cell take its item.
    void extractThumbnailToFile(int itemIndex, int sizeIndex);
    void actExtractCheckedExecute();
    void ActionExtractSelectedExecute(int itemIndex);
    void ActionOpenWithExecute(int itemIndex);
    void ActionOpenViaShellExecute(int itemIndex);
    void ActionViewExecute(int itemIndex);
    void ActionOrigViewExecute(int itemIndex);
    void thumbImgClick(int itemIndex);
    void galleryCommand(GalleryCommand command, int itemIndex);
    QString itemDescription(int itemIndex) const;
    void openAsDialog(const QString& path);
    // The folder dialog of the extractions (also the report window's); stores the choice as
    // "LastDirOut". Empty when cancelled.
    std::optional<QString> chooseOutputFolder();
    // This run's own temporary folder, where files written for opening go.
    QString privateTempDir() const;
    // Opens a file written there for the purpose (nothing when it is gone): it is listed for shredding
    // when the window closes, then handed to the system's program or to the one the user picks.
    void openTemporaryFile(const QString& path, bool chooseProgram);
    // The single-thumbnail window another window runs over this one; null when it has ended.
    void setThumbView(TthumbView1* view) { thumbView_ = view; }
    // The services of a single-thumbnail window that starts at `startIndex`.
    ThumbViewHost thumbViewHost(int startIndex);
    // The open cache's information in the options window; nothing without an open cache.
    void fileInfoActExecute();
    // The options window the file information, the PDF set-up and the report chooser are shown on;
    // until one is attached those commands do nothing.
    void attachOptionsWindow(TpopupInfo1& options) { options_ = &options; }
    // The file locator the locator command shows; until one is attached, or once it is gone, the command
    // does nothing.
    void attachLocatorWindow(TfileLocator1& locator);
    TfileLocator1* fileLocator() const;

    // PDF documents. The one maker every PDF command uses; null once the window has closed.
    PdfMaker* pdfMaker() const { return pdfMaker_.get(); }
    // The start every PDF command shares: the folder dialog on "LastPdfDir", the set-up card (with the
    // per-row choice in database mode) preset with the title and subject, the folder stored once the
    // card is confirmed, and the maker set up on it. False when the user cancelled or nothing can be
    // written there (the maker has said so).
    bool beginPdfCommand(bool databaseMode, const QString& title, const QString& subject);
    // The folder dialog of the PDF and CSV exports on "LastPdfDir" (a folder that is gone is dropped
    // first); the choice, with its separator, becomes lastPdfDir but is not stored. Empty when cancelled.
    std::optional<QString> choosePdfFolder();
    // After beginPdfCommand: the one-thumbnail document of the card's kind; an empty picture gives the
    // warning "No Image!" and no document. The path written, or empty.
    // `stored`: the bytes the picture was decoded from, where they are at hand; a JPEG among them goes
    // into the document as it is.
    QString makeOneThumbnailPdf(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                QByteArrayView stored = {});
    // After beginPdfCommand in database mode: the document of the card's kind over the rows; the rows
    // left out become errorList(). The path written, or empty.
    QString makeRowsPdf(ReportRows& rows, const ExportProgress& progress);
    const QImage& pdfImage() const { return pdfImage_; } // the picture of the last one-thumbnail document
    // One-thumbnail document of list item n, from a gallery cell or the single-thumbnail window.
    void ActionCreatePDFfromSelectedExecute(int itemIndex);
    // One document of the ticked thumbnails in list order, on the gallery card with a file open.
    void act2PDFCheckedExecute();
    // Adding the ticked or one thumbnail to the reports chosen, and searching every report for one.
    void actAddCheckedtoReportExecute();
    void ActionAddSelectedtoReportExecute(int itemIndex);
    void ActionSearchSelectedThumbnailExecute(int itemIndex);
    // How those commands reach the report window; the report window fills it.
    ReportWindowLink& reportWindow() { return reportWindow_; }

    // The language.
    void applyLanguage();
    void langRadioGroupClick(int index);
    QString getFatalErrorCaption() const { return strings_.S(Text::FatalError); }

    // Long work.
    void showProgress(const QString& text, qint64 current, qint64 total);
    // The errors card with the lines the command whose caption is text `command` left in the errors list.
    void showErrorsCard(int command);
    void showProgressCard();
    void setOverallProgress(qint64 current, qint64 total);
    void setStepProgress(qint64 current, qint64 total);

    // Hooks for the features built elsewhere.
    void setGalleryWidget(QWidget* gallery);
    GalleryCard* gallery() const { return gallery_; }
    GalleryLayout galleryLayout() const;
    DisplayImages& displayImages() { return *displayImages_; }
    void setPageFocusWidget(QWidget* widget) { pageFocusWidget_ = widget; }
    ProgramMapSources& programMapSources() { return mapSources_; }
    // The drawing and writing of listed thumbnails; the window's own serves the open cache.
    ThumbnailWork& thumbnails() { return *thumbnails_; }
    void setThumbnailWork(ThumbnailWork& work) { thumbnails_ = &work; }
    // The files the last batch of ticked thumbnails wrote, in list order.
    const std::vector<WrittenFile>& writtenFiles() const { return writtenFiles_; }

    MainActions& actions() { return actions_; }
    SettingsPage* settingsPage() const { return settingsPage_; }
    HelpPage* helpPage() const { return helpPage_; }
    WaitCard& waitCard() { return *waitCard_; }
    ErrorsCard& errorsCard() { return *errorsCard_; }
    StoreProgressCard& progressCard() { return *progressCard_; }
    CategoryButtons& catMenuItems() { return *catMenuItems_; }
    LangUnit* langUnit() const { return langUnit_.get(); }
    platform::Dialogs& dialogs() { return seams_.dialogs; }
    platform::Shell& shell() { return seams_.shell; }
    SettingsStore& settingsStore() { return store_; }
    // The side menu's panel, folded and unfolded by the menu button.
    const QWidget* sideMenu() const { return sideMenu_; }

    // The state the other windows read.
    MemoryLogSink& log() { return log_; } // the log sink of every handler
    const MemoryLogSink& log() const { return log_; }
    MainSettings& settings() { return settings_; }
    const MainSettings& settings() const { return settings_; }
    StringTable& strings() { return strings_; } // the language string table
    const StringTable& strings() const { return strings_; }
    ThumbList& thumbList() { return thumbList_; } // the listed thumbnails
    const ThumbList& thumbList() const { return thumbList_; }
    const QStringList& listColumns() const { return listColumns_; } // the list's column titles
    TthumbCache* openCache() const { return openCache_.get(); } // null while no cache is open
    // The lines of the last listing's or extraction's failures, as the errors card shows them.
    const QStringList& errorList() const { return errorList_; }
    // A line from work of another window, such as the report store's import.
    void addErrorLine(const QString& line) { errorList_.append(line); }
    // The temporary files handed to other programs, offered for shredding when the window closes.
    const QStringList& tempFiles() const { return tempFiles_; }
    int itemCount() const { return itemCount_; } // what the last listing found
    // The item the single-thumbnail window last started at.
    int thumbViewIndex() const { return thumbViewIndex_; }
    TthumbView1* thumbView() const { return thumbView_; } // the single-thumbnail window while it runs
    const HtmlCreator* lastIndexPage() const { return indexPage_.get(); } // the writer of the last index page

signals:
    void listFilled(); // an open listed thumbnails: show page 1, fill the sort box
    void listEmptied(); // an open listed nothing: empty the sort box
    void listCleared(); // the list and the sort state were reset
    void cacheClosed(); // the open cache was freed: blank the gallery cells
    void languageApplied(); // re-caption the gallery cells and the sort box
    void pageShowStopRequested(); // stop the page show and its countdown
    void busyChanged(bool busy); // the program's busy state (base/busy_state.h) changed
    void closing(); // the window is closing: free what hangs on it

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupWidgets();
    void setupTitleStrip(QWidget* parent);
    void setupSideMenu(QWidget* parent);
    void setupCards(QWidget* parent);
    // The settings and help pages replace the gallery without closing it: each offers the way back.
    void setupWayBack();
    bool hasGalleryToGoBackTo() const;
    void offerWayBack();
    void setupGallery();
    void setupExtraction();
    // Commands on the listed thumbnails: enabled once a listing fills the list, disabled when it empties
    // or the cache closes.
    void enableWhileListed(const QList<QAction*>& commands);
    // The start every command on the ticked thumbnails shares: false, doing nothing, unless the gallery
    // is shown over an open cache and the program is idle; true once the page show is stopped.
    bool startCheckedCommand();
    // One walk over the ticked thumbnails of the list, on the gallery's wait card; `chooseFolder` is
    // asked once, only when something is ticked, and nothing when it answers nothing.
    BatchResult runCheckedBatch(const std::function<std::optional<QString>()>& chooseFolder, BatchStep& step);
    void setupThumbView();
    void setupFileInfo();
    void setupPdfCommands();
    void setupReportCommands();
    // The store, started through the report window; null after the error box.
    report_store::ReportStore* startReportStore();
    // The reports the user ticks on the options window's chooser; nothing when cancelled or none ticked.
    std::optional<QList<int>> chooseReports(const report_store::ReportStore& store);
    // One item into each report of the batch; a line of ErrorList, naming the entry, for what could not
    // be stored.
    void addItemToReports(report_store::CacheItemBatch& batch, int itemIndex);
    // The end of an add: commits the batch, the report window shows what it got, then the summary of
    // what was stored after every add (`entriesText` names the entries it took), then the offer of the errors
    // card, where `command` heads the lines.
    void finishReportAdd(report_store::CacheItemBatch& batch, const report_store::ReportStore& store, int command,
                         int entriesText);
    void warnNoImage();
    // After a batch: the index page of the written files and the output folder, if the user wants them.
    void offerIndexPage(const QString& folder);
    // Whether the gallery cell that shows item n has a picture.
    bool cellShowsPicture(int itemIndex) const;
    void openThumbnail(int itemIndex, bool chooseProgram);
    void FormCreate();
    void FormClose();
    void runFirstActivation();
    template <typename Step>
    void guardedStep(int line, Step&& step);
    void connectActions();
    void retitleListColumns();
    // The first start's open of the user's own cache: only on the very first start, only a file.
    void openOwnCache(const QString& folder, const QString& path);
    // Tells the user why `fileName` cannot be opened (true), unless it names a regular file (false).
    bool refuseUnopenable(const QString& fileName);
    void openCommandLineFile(const QByteArray& name);
    EngineContext engineContext();

    // Declared before the seams and the store: the settings are read while the log records.
    MemoryLogSink log_;
    MainSettings settings_;
    StringTable strings_;
    ThumbList thumbList_;
    QStringList listColumns_;
    std::unique_ptr<TthumbCache> openCache_;
    QStringList errorList_;
    QStringList tempFiles_;
    bool activated_ = false;
    int itemCount_ = 0;
    int thumbViewIndex_ = 0;
    std::unique_ptr<HtmlCreator> indexPage_;
    TthumbView1* thumbView_ = nullptr;
    TpopupInfo1* options_ = nullptr;
    QPointer<TfileLocator1> fileLocator_;

    MainWindowSeams seams_;
    std::unique_ptr<platform::PrivateTempFolder> ownTempFolder_; // when the seams give none
    SettingsStore store_;
    MainActions actions_;
    CategoryButtons* catMenuItems_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    HelpPage* helpPage_ = nullptr;
    WaitCard* waitCard_ = nullptr;
    ErrorsCard* errorsCard_ = nullptr;
    StoreProgressCard* progressCard_ = nullptr;
    QWidget* galleryCard_ = nullptr;
    GalleryCard* gallery_ = nullptr;
    std::unique_ptr<DisplayImages> displayImages_; // the preview and work pictures of the display
    QWidget* pageFocusWidget_ = nullptr;
    QLabel* toolbarCaption_ = nullptr;
    QStackedWidget* cardPanel_ = nullptr;
    WayBackButton* settingsBack_ = nullptr;
    WayBackButton* helpBack_ = nullptr;
    QShortcut* escapeToGallery_ = nullptr;
    QWidget* sideMenu_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QLabel* brandImage_ = nullptr;
    std::unique_ptr<LangUnit> langUnit_;
    ProgramMapSources mapSources_;
    bool closed_ = false;
    std::unique_ptr<ThumbnailWork> ownThumbnails_; // the display and extraction of the open cache
    std::unique_ptr<ListThumbnailSource> gallerySource_; // the gallery's view of the listed thumbnails
    std::unique_ptr<ListThumbnailSource> thumbViewSource_; // the single-thumbnail window's view of them
    ThumbnailWork* thumbnails_ = nullptr;
    std::vector<WrittenFile> writtenFiles_;
    std::unique_ptr<PdfMaker> pdfMaker_;
    QImage pdfImage_;
    ReportWindowLink reportWindow_;
};
