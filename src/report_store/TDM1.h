#pragma once

#include "report_store/recordset.h"

#include <QObject>
#include <QString>

#include <functional>

class StringTable;

namespace platform {
class Dialogs;
}

namespace report_store {

class TfilterConditionList;

// What the data module reaches of the report window. The window fills it with its own members; tests
// and the store tool fill it with bare ones (see StoreSession). Every member may be left empty.
struct ReporterCallbacks {
    // The store folder (ends in a separator).
    std::function<QString()> dbDir;
    // Records the selected report's content file and container paths (contentPath, thumbsPath).
    std::function<void(const QString& contentPath, const QString& thumbsPath)> setReportPaths;
    // Closes the open container, when one is open (thumbsHandle := 0).
    std::function<void()> closeThumbsFile;
    // Opens the selected report's container in mode "open" or "create"; false when it failed (the
    // window has shown its "Fatal Error" dialog).
    std::function<bool(const QString& path, const QString& mode)> openThumbsFile;
    // Enables or disables the content actions from the content dataset's state.
    std::function<void()> updateContentActions;
    // Shows the hourglass (true) while a file loads or a locate runs, and puts the cursor back (false).
    std::function<void(bool busy)> setBusyCursor;

    // The window's share of the event handlers; the data module runs the store's share around them.
    // reportsADSAfterOpen: the sizes of ReportName and ReportComment as the loaded file defines them.
    std::function<void(int reportNameSize, int reportCommentSize)> reportFieldSizes;
    // report_contentADSAfterOpen: the size of ContentComment as the loaded file defines it.
    std::function<void(int contentCommentSize)> contentCommentSize;
    // reportsADSAfterScroll, before a report is loaded: show the current report row (editors, tree),
    // or clear the report display when the dataset has no rows.
    std::function<void(report_store::Recordset& reports)> showReportRow;
    // reportsADSAfterScroll, after the content file was loaded: rebuild the gallery pages.
    std::function<void(report_store::Recordset& content)> initGalleryPages;
    // report_contentADSAfterScroll: the whole selection of a stored thumbnail (comment, gallery, tree).
    std::function<void(report_store::Recordset& content)> showContentRow;
    // searchThumbsADSAfterScroll, last step: mark the found thumbnail's gallery cell.
    std::function<void(int contentId)> highlightGalleryImage;
};

// The report store's data module: one recordset per store file and the routines that create, load,
// post, locate and delete rows and files. No widgets: its questions and messages go through
// platform::Dialogs, and the report window is reached only through ReporterCallbacks.
//
// Event mechanics: each dataset's AfterOpen attaches its AfterScroll handler and the shared
// reportsADSBeforeClose detaches it again (and switches filtering off), so a closed dataset never has a
// scroll handler. Code that moves a cursor itself uses report_store::ScrollHandlersDetached and then calls
// the AfterScroll handler once.
class TDM1 : public QObject {
    Q_OBJECT
public:
    TDM1(platform::Dialogs& dialogs, const StringTable& strings, ReporterCallbacks callbacks,
         QObject* parent = nullptr);
    ~TDM1() override;

    // The datasets, named as the report window and the exports know them.
    report_store::Recordset reportsADS; // reports.zub
    report_store::Recordset report_contentADS; // content<Id>.zub of the selected report
    report_store::Recordset file_infoADS; // fileinfo.zub
    report_store::Recordset servicerADS; // servicer.zub
    report_store::Recordset cloneADS; // a clone of report_contentADS with a sort of its own; no handlers
    report_store::Recordset searchThumbsADS; // search.zub

    ReporterCallbacks& callbacks() { return callbacks_; }
    platform::Dialogs& dialogs() { return dialogs_; }
    const StringTable& strings() const { return strings_; }

    // Sounds before a post or delete failure is shown; the window sets the system beep.
    std::function<void()> beep = [] {};

    // Closes `set`, loads the file at `path` into it and opens it (AfterOpen, then AfterScroll run).
    // A failure is shown in an information dialog ("<class>: <message>", no beep) and leaves the dataset
    // closed; true when it loaded.
    bool loadDataSetFromFile(report_store::Recordset& set, const QString& path);
    // Posts the pending insert or edit, then runs the AfterScroll handler. A failure beeps and is shown;
    // the handler then does not run. True when posted.
    bool postRecord(report_store::Recordset& set);
    // Saves the dataset whole to `path`. Refuses (throws report_store::RecordsetError) to replace a file
    // there that exists but is no loadable recordset: what it holds may still be recovered.
    void saveDataSet(report_store::Recordset& set, const QString& path);

    // Write an empty file of each layout at `path`, replacing a loadable file of that name; throw
    // report_store::RecordsetError on failure or when the file there exists but cannot be loaded.
    void createReportsFile(const QString& path);
    void createContentFile(const QString& path);
    void createFileInfoFile(const QString& path);
    void createServicerFile(const QString& path);

    // Asks (string 121); on Yes deletes the current report's content file and container (closing the
    // open container first) and its row, then runs AfterScroll and updateContentActions. Files that
    // cannot be deleted are named in a message (string 101); the row goes all the same. Does not save.
    void deleteReport(report_store::Recordset& reports);
    // Asks (string 247); on Yes deletes the current row, runs AfterScroll and updateContentActions and
    // returns 6. No returns 7, Cancel 2, a failure 2 (beep and message). Does not save.
    int deleteCurrentRecord(report_store::Recordset& set);
    // Locates the first row whose `keyField` matches `keyValue` (case-insensitive, partial key; numbers
    // must be equal) with the scroll handlers detached, then runs AfterScroll once, found or not.
    // False at once, running nothing, on a closed or empty dataset. Throws what the locate throws.
    bool locateRecord(report_store::Recordset& set, const QString& keyField, const QString& keyValue);

    // The record filter (filterConditions and AdoCDSFindRecord): installs the handler on `set` with the
    // list; the caller switches filtering on. The list must outlive the dataset's use of it.
    void installRecordFilter(report_store::Recordset& set, TfilterConditionList& conditions);

    // Event handlers, attached by the AfterOpen handlers as the datasets open.
    void reportsADSAfterOpen(report_store::Recordset& set);
    void reportsADSAfterScroll(report_store::Recordset& set);
    void reportsADSBeforeClose(report_store::Recordset& set);
    void report_contentADSAfterOpen(report_store::Recordset& set);
    void report_contentADSAfterScroll(report_store::Recordset& set);
    void searchThumbsADSAfterOpen(report_store::Recordset& set);
    void searchThumbsADSAfterScroll(report_store::Recordset& set);

    // Shows a caught failure as the data module does: "<class>: <message>" in an information dialog.
    void showFailure(const std::exception& error);

private:
    QString dbDir() const;
    class BusyCursor;
    void createFile(const QString& path, const std::vector<report_store::FieldDef>& fields);

    platform::Dialogs& dialogs_;
    const StringTable& strings_;
    ReporterCallbacks callbacks_;
};

// True when a file exists at `path` that is not a loadable recordset: such a file is never replaced.
bool existsButCannotBeLoaded(const QString& path);

} // namespace report_store
