#pragma once

#include "base/busy_state.h"
#include "base/progress.h"
#include "disk/disk_search.h"
#include "locator/locator_actions.h"
#include "locator/result_record.h"
#include "platform/file_copy.h"
#include "platform/shred.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QTreeWidgetItem>

#include <array>
#include <functional>
#include <optional>

template <typename Card>
class CardStack;
class LocatorHost;
class LocatorOptions;
class ProgressCard;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class QTreeWidget;

// One row of the result list; the row owns its record.
class ResultItem final : public QTreeWidgetItem {
public:
    explicit ResultItem(locator::ResultRecord record);
    const locator::ResultRecord& record() const { return record_; }

private:
    locator::ResultRecord record_;
};

// How the locator copies and overwrites files: the platform's routines unless told otherwise.
struct LocatorFileOps {
    // Copies one file whole: true only when every byte reached the target, which an existing file is
    // replaced by only then.
    // `read` tells how the source stood before and after, so that a move deletes only what it copied.
    using WholeFileCopy =
        std::function<bool(const QString& source, const QString& target, const platform::CopyProgress& progress,
                           QString* error, platform::CopiedSource* read)>;
    WholeFileCopy copyWhole = [](const QString& source, const QString& target, const platform::CopyProgress& progress,
                                 QString* error, platform::CopiedSource* read) {
        return platform::copyFileWithAttributes(source, target, progress, error, read);
    };
    // Opens a file for overwriting.
    platform::ShredTargetOpener openShredTarget = platform::openShredTarget;
    // Opens the folders the search walks through.
    locator::FolderOpener openFolder;
};

// The locator's cards: the result list and the progress of a search or a batch.
enum class LocatorCard { fileLCard, progressCard };

// What a batch does to each of the files it works on.
enum class FileOperation { copy, move, shred };

// The file locator: searches a folder tree for cache files, lists them, shows them one after another in
// the main window and copies, moves or shreds them. One instance lives as long as the program; it is shown
// modally over the main window and hidden, not destroyed, when left, so its results survive.
class TfileLocator1 : public QDialog {
    Q_OBJECT
public:
    // `clock` paces the redrawing of the search's count and of the percentages.
    TfileLocator1(LocatorHost& host, LocatorOptions& options, QWidget* parent = nullptr, LocatorFileOps files = {},
                  const MsClock& clock = steadyMsClock());
    ~TfileLocator1() override;

    // Handlers, as the window's commands and events call them.
    void FormActivate();
    void FormResize();
    void exitfileLActExecute();
    void searchAllfileLActExecute();
    void showFilefileLActExecute();
    void upfileLActExecute();
    void downfileLActExecute();
    void fileShowOnfileLActExecute();
    void fileShowOfffileLActExecute();
    void fileShowTimerTimer();
    void fileShowProgressTimerTimer();
    void checkUncheckActExecute(int tag); // 1 check all, 2 uncheck all, 3 invert
    void prevPageActExecute();
    void nextPageActExecute();
    void ListView2ColumnClick(int column);
    // Every key the window receives; false for a key it does not handle (it is consumed all the same).
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    void applyLanguage();
    void updateActions();
    void showCard(LocatorCard card);
    bool isCardActive(LocatorCard card) const;
    // A search or a batch runs, or the search's first dialogs are open.
    bool isBusy() const;
    void showFileProgress(const QString& status, qint64 current, qint64 total);
    void clearResultList();
    // Adds one found file unless its full path is listed; numbered after the highest number.
    void addFoundFile(const QString& fullPath);
    void addFoundFile(const QByteArray& nativePath);

    // Copy, move or shred of the ticked results, or of the selected one when none is ticked.
    void processFileLActExecute(FileOperation operation);
    // Shows the failures of the last batch on the options window's errors card.
    void errorsShowfileLActExecute();
    // True to go ahead with this file; Yes to All stops the asking for the rest of the batch.
    bool askConfirmation(const QString& path, const QString& question);
    // Overwrites and deletes a file; the failure line, empty when it was shredded or was not there.
    QString Shred_File(const QString& path, int passes);
    // The created target folder for copies from `sourceFolder`, ending with the separator; empty after
    // a failure, which is listed.
    // `file` is the source the folder is made for, named in the failure line.
    QString makeTargetFolder(const QString& destination, const QString& sourceFolder, const QString& file = {});
    // True when the target now holds a complete copy of the source.
    bool zubCopyFile(const QString& source, const QString& target, platform::CopiedSource* read = nullptr);
    // Makes the file writable and marked for archiving; its former attribute word, none after a failure
    // (listed).
    std::optional<quint16> zubSetFileArc(const QString& path);

    // The 16 commands, in the order the help page lists them.
    QList<QAction*> fileLActionList() const { return actions_.all(); }
    const LocatorActions& actions() const { return actions_; }

    // What the window shows, for the main window and the tests; each widget keeps its component name
    // as its object name.
    QTreeWidget& resultList() const { return *ListView2_; } // "ListView2"
    QLabel& statusLine() const { return *statusLabel0_; } // "statusLabel0"
    QLabel& countLabel() const { return *statusLabel2_; } // "statusLabel2", under the progress card
    ProgressCard& progressCard() const { return *progressCard_; }
    QProgressBar& fileShowBar() const { return *fileShowProgressBar_; } // "fileShowProgressBar"
    QToolButton& fileShowButton() const { return *fileShowToolBtn_; } // "fileShowToolBtn"
    const QTimer& fileShowTimer() const { return fileShowTimer_; }
    const QTimer& fileShowProgressTimer() const { return fileShowProgressTimer_; }
    bool isFileShowRunning() const { return fileShowRunning_; }
    // The four parts of the status line: root, count, time and the last file's outcome.
    const std::array<QString, 4>& statusTexts() const { return statusTexts_; }
    const QStringList& maskListBox() const { return maskListBox_; } // the masks offered to the search
    const QStringList& rootsList() const { return rootsList_; } // the folders searched since the last clear
    const QString& chosenFolder() const { return chosenFolder_; }
    int sortColumn() const { return sortColumn_; } // -1 while unsorted

    int selectedIndex() const;
    ResultItem* resultAt(int index) const;
    int resultCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupWidgets();
    QWidget* setupResultCard();
    QWidget* setupProgressCard();
    void connectActions();
    void fitColumns();
    int numberColumnNeeds() const;
    void buildStatusLine();
    void selectAndShow(int index);
    // Steps the list while a running show pauses, so its delay counts from the newly shown file.
    void stepPausingShow(int index);
    void setSortArrow(int previous, bool ascending, int clicked);
    void retitleColumns();
    void runSearch();
    void finishSearch(int elapsedSeconds);
    void addResultItem(locator::ResultRecord record);
    // A row for the record, numbered after the highest; none when its path is listed.
    ResultItem* newResultItem(locator::ResultRecord record);
    static locator::ResultRecord foundFileRecord(const QByteArray& nativePath);
    void forgetListedPaths(const QSet<QByteArray>& removed);
    void listWalkProblems(const locator::WalkResult& walked);
    void showFoundCount();
    int tickedCount() const;
    // The folder a copy or move writes to, asked of the user; none when declined.
    std::optional<QString> chooseTargetFolder(FileOperation operation);
    // The progress card and the batch's state, once its folder is chosen.
    void beginBatch(int files);
    // Works on one file; the copy it wrote, if any.
    std::optional<QString> processResultFile(const ResultItem& item, const QString& destination,
                                             FileOperation operation);
    // The outcome of a batch: the list and status line, the errors or "Operation Complete".
    void endBatch(qint64 elapsedMs, const QStringList& copies);
    void syncResultList(const QStringList& copies);
    // Why a moved source must stay: empty when it is still the file the copy read, unchanged.
    QString reasonToKeepSource(const QString& path, const platform::CopiedSource& read) const;
    void stopFileShowForBatch();

    LocatorFileOps files_;
    LocatorHost& host_;
    LocatorOptions& options_;
    const MsClock& clock_;
    LocatorActions actions_;
    CardStack<LocatorCard>* fileLCardPanel_ = nullptr;
    QTreeWidget* ListView2_ = nullptr;
    QLabel* statusLabel0_ = nullptr;
    QLabel* statusLabel2_ = nullptr;
    QLabel* captionLabel2_ = nullptr;
    ProgressCard* progressCard_ = nullptr;
    QProgressBar* fileShowProgressBar_ = nullptr;
    QToolButton* fileShowToolBtn_ = nullptr;
    QToolBar* fileLToolBar_ = nullptr;
    QMenu* SearchListPopup_ = nullptr;
    QLabel* brandImage_ = nullptr;
    QWidget* distToolButton_ = nullptr;
    QTimer fileShowTimer_;
    QTimer fileShowProgressTimer_;
    bool fileShowRunning_ = false;
    QStringList maskListBox_;
    QStringList rootsList_;
    std::array<QString, 4> statusTexts_;
    int sortColumn_ = -1;
    bool sortAscending_ = false;
    QString chosenFolder_;
    // Found files larger than this are listed but not opened at once.
    qint64 autoShowLimit_ = 524288000;
    // More found files than this show the percentage of their listing.
    int fileProgressThreshold_ = 40;
    bool askEachFile_ = false;
    QStringList removeFileList_;
    QString operationCaption_;
    // A batch runs: the window takes no second one.
    BusyState batchBusy_;
    QList<QByteArray> foundFiles_;
    // The full paths listed, as the file system spells them, and the highest number given: adding a
    // file looks at neither row by row.
    QSet<QByteArray> listedPaths_;
    int highestNumber_ = 0;
    QStringList searchMasks_;
    QElapsedTimer startTick_;
    int foundCount_ = 0;
    int previousSelection_ = -1;
    int previousCount_ = -1;
    bool wasActivated_ = false;
    bool searchStarting_ = false;
    bool keysFiltered_ = false;
    // The folder that names the batch in the title of its failures: the chosen one of a copy or move,
    // the one that holds the shredded files.
    QString batchFolder_;
    QString lastBatchTitle_;
    QStringList lastBatchErrors_;
};
