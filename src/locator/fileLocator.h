#pragma once

#include "base/progress.h"
#include "disk/disk_search.h"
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

class ActivityIndicator;
class LocatorHost;
class LocatorOptions;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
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
    using WholeFileCopy = std::function<bool(const QString& source, const QString& target,
                                             const platform::CopyProgress& progress, QString* error,
                                             platform::CopiedSource* read)>;
    WholeFileCopy copyWhole = [](const QString& source, const QString& target, const platform::CopyProgress& progress,
                                 QString* error, platform::CopiedSource* read) {
        return platform::copyFileWithAttributes(source, target, progress, error, read);
    };
    // Opens a file for overwriting.
    platform::ShredTargetOpener openShredTarget = platform::openShredTarget;
    // Opens the folders the search walks through.
    locator::FolderOpener openFolder;
};

// The file locator: searches a folder tree for cache files, lists them, shows them one after another in
// the main window and copies, moves or shreds them. One instance lives as long as the program; it is shown
// modally over the main window and hidden, not destroyed, when left, so its results survive.
class TfileLocator1 : public QDialog {
    Q_OBJECT
public:
    TfileLocator1(LocatorHost& host, LocatorOptions& options, QWidget* parent = nullptr, LocatorFileOps files = {});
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
    void showCard(const QString& name);
    bool isCardActive(const QString& name) const;
    // A search or a batch runs, or the search's first dialogs are open.
    bool isBusy() const;
    void showFileProgress(const QString& status, qint64 current, qint64 total);
    void clearResultList();
    // Adds one found file unless its full path is listed; numbered after the highest number.
    void addFoundFile(const QString& fullPath);
    void addFoundFile(const QByteArray& nativePath);

    // Copy, move or shred of the ticked results, or of the selected one when none is ticked; the operation
    // is the name of the command: "copyfileLAct", "movefileLAct" or "deletefileLAct".
    void processFileLActExecute(const QString& operation);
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
    QList<QAction*> fileLActionList() const;
    QAction* action(const QString& name) const;

    // Read by tests and by the main window.
    QTreeWidget* ListView2 = nullptr;
    QLabel* statusLabel0 = nullptr;
    QLabel* statusLabel2 = nullptr;
    QLabel* captionLabel2 = nullptr;
    QLabel* pcPanel = nullptr;
    QLabel* waitLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* fileShowProgressBar = nullptr;
    QToolButton* fileShowToolBtn = nullptr;
    QToolBar* fileLToolBar = nullptr;
    QMenu* SearchListPopup = nullptr;
    ActivityIndicator* ActivityIndicator1 = nullptr;
    QTimer fileShowTimer;
    QTimer fileShowProgressTimer;
    QStringList maskListBox;
    QStringList rootsList;
    std::array<QString, 4> statusTexts;
    bool fileShowRunning = false;
    int sortColumn = -1;
    bool sortAscending = false;
    QString chosenFolder;
    qint64 autoShowLimit = 524288000;
    bool askEachFile = false;
    QStringList removeFileList;
    QStringList newFileList;
    QString operationCaption;
    int fileProgressThreshold = 40;
    // The clock the search's counts and percentages are paced by; tests set their own.
    std::function<qint64()> progressClock = steadyClockMs;

    int selectedIndex() const;
    ResultItem* resultAt(int index) const;
    int resultCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LocatorFileOps files_;

    void setupWidgets();
    QWidget* setupResultCard();
    QWidget* setupProgressCard();
    void setupActions();
    void fitColumns();
    void buildStatusLine();
    void showProgressWidgets(bool visible);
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
    void processResultFile(const ResultItem& item, const QString& destination, const QString& operation);
    void syncResultList();
    // Why a moved source must stay: empty when it is still the file the copy read, unchanged.
    QString reasonToKeepSource(const QString& path, const platform::CopiedSource& read) const;
    QString shredFailureText(const QString& path, const QString& cause) const;
    void stopFileShowForBatch();

    LocatorHost& host_;
    LocatorOptions& options_;
    QStackedWidget* fileLCardPanel_ = nullptr;
    QLabel* brandImage_ = nullptr;
    QWidget* waitPanel_ = nullptr;
    QWidget* distToolButton_ = nullptr;
    QList<QAction*> actions_;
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
    bool waitCursor_ = false;
    QString lastBatchTitle_;
    QStringList lastBatchErrors_;
};

// The one file locator, as the main window reaches it.
extern TfileLocator1* fileLocator1;
