/*
 * Connects the store's recordsets for reports, content, file info, servicer and search results to
 * the window through callbacks and message dialogs. The constructor installs open and close
 * handlers. Each open handler installs a scroll handler, and each close handler removes it along
 * with filtering, so scroll handling lives only while a set is open. Scrolling the reports set
 * closes and reloads the content set for that report's Id and opens its thumbnail file. Scrolling
 * the search results moves both sets to the matching report and content. Loading, posting and
 * deleting show failures in a dialog, while saving and creating throw rather than replace a file
 * that exists but cannot be loaded.
 */
#include "report_store/TDM1.h"

#include "base/errors.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "report_store/holds_rows.h"
#include "report_store/record_filter.h"
#include "report_store/recordset_file.h"
#include "report_store/store_files.h"

#include <QFile>
#include <QFileInfo>

namespace report_store {

namespace {

// String-table numbers passed to strings_.S for the messages below.
constexpr int kSomeFilesNotDeleted = 101;
constexpr int kConfirmDeleteReport = 121;
constexpr int kConfirmDeleteThumbnail = 247;

// Which stored thumbnail a question is about: its Id and, when it has one, its original name.
QString rowIdentity(Recordset& set, const StringTable& strings)
{
    // The Id is always included; the original name is added only when the set has that field and
    // its trimmed text is not empty, giving "label: Id, label: name".
    QString identity = strings.S(Text::ThumbnailId) + QStringLiteral(": ") + set.asText(fields::content::kId);
    const QString name =
        set.fieldDef(fields::content::kOriginalName) ? set.asText(fields::content::kOriginalName).trimmed() : QString();
    if (!name.isEmpty())
        identity += QStringLiteral(", ") + strings.S(Text::OriginalName) + QStringLiteral(": ") + name;
    return identity;
}

int fieldSize(Recordset& set, QLatin1StringView name)
{
    // 0 when the set has no such field, so a callback receives 0 rather than failing.
    const auto* field = set.fieldDef(name);
    return field ? field->size : 0;
}

} // namespace

bool existsButCannotBeLoaded(const QString& path)
{
    const QFileInfo info(path);
    // Nothing at the path is not a failure; a dangling link still counts as existing and goes on
    // to the load attempt.
    if (!info.exists() && !info.isSymLink())
        return false;
    try {
        Recordset probe;
        // The loaded rows are thrown away; only whether loading throws matters.
        report_store::loadRecordset(probe, path);
        return false;
    } catch (const std::exception&) {
        // A file that fails to load is still treated as loadable when it is an empty database, so
        // saving may replace it.
        return !report_store::isEmptyDatabase(path);
    }
}

// The hourglass for as long as it lives, the cursor put back on every way out.
class TDM1::BusyCursor {
public:
    // Holds a reference, so the callbacks must outlive the cursor; the hourglass is switched off
    // by the destructor, even when an exception leaves the scope.
    explicit BusyCursor(const ReporterCallbacks& callbacks) : callbacks_(callbacks)
    {
        if (callbacks_.setBusyCursor)
            callbacks_.setBusyCursor(true);
    }
    ~BusyCursor()
    {
        if (callbacks_.setBusyCursor)
            callbacks_.setBusyCursor(false);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const ReporterCallbacks& callbacks_;
};

TDM1::TDM1(platform::Dialogs& dialogs, const StringTable& strings, ReporterCallbacks callbacks, QObject* parent)
    : QObject(parent), dialogs_(dialogs), strings_(strings), callbacks_(std::move(callbacks))
{
    // Only reports, content and search results get open handlers; file info and servicer get just
    // the close handler, and cloneADS gets none here.
    reportsADS.afterOpen = [this](Recordset& set) { reportsADSAfterOpen(set); };
    reportsADS.beforeClose = [this](Recordset& set) { reportsADSBeforeClose(set); };
    report_contentADS.afterOpen = [this](Recordset& set) { report_contentADSAfterOpen(set); };
    report_contentADS.beforeClose = [this](Recordset& set) { reportsADSBeforeClose(set); };
    file_infoADS.beforeClose = [this](Recordset& set) { reportsADSBeforeClose(set); };
    servicerADS.beforeClose = [this](Recordset& set) { reportsADSBeforeClose(set); };
    searchThumbsADS.afterOpen = [this](Recordset& set) { searchThumbsADSAfterOpen(set); };
    searchThumbsADS.beforeClose = [this](Recordset& set) { reportsADSBeforeClose(set); };
}

TDM1::~TDM1()
{
    // The handlers call back into this object; none may run while the datasets are torn down.
    for (Recordset* set : {&reportsADS, &report_contentADS, &file_infoADS, &servicerADS, &cloneADS, &searchThumbsADS}) {
        set->afterOpen = nullptr;
        set->beforeClose = nullptr;
        set->beforeScroll = nullptr;
        set->afterScroll = nullptr;
        set->filterRecord = nullptr;
    }
}

QString TDM1::dbDir() const
{
    // Without a dbDir callback the folder is empty, and storePath is given that empty folder.
    return callbacks_.dbDir ? callbacks_.dbDir() : QString();
}

void TDM1::showFailure(const std::exception& error)
{
    dialogs_.message(platform::MessageKind::Information, QString(), describeException(error), {platform::Button::Ok});
}

bool TDM1::loadDataSetFromFile(Recordset& set, const QString& path)
{
    try {
        // The cursor lives inside the try block, so it is restored before the failure dialog
        // appears.
        const BusyCursor busy(callbacks_);
        report_store::loadRecordset(set, path);
        return true;
    } catch (const std::exception& error) {
        showFailure(error);
        return false;
    }
}

bool TDM1::postRecord(Recordset& set)
{
    try {
        // The scroll handler runs only after a successful post, which refreshes the window from
        // the stored row.
        set.post();
    } catch (const std::exception& error) {
        beep();
        showFailure(error);
        return false;
    }
    if (set.afterScroll)
        set.afterScroll(set);
    return true;
}

void TDM1::saveDataSet(Recordset& set, const QString& path)
{
    // Guards against overwriting a damaged or unreadable file with the set's rows.
    if (existsButCannotBeLoaded(path))
        throw report_store::RecordsetError(
            QStringLiteral("%1 is kept: it exists but cannot be loaded, and saving would replace it").arg(path));
    report_store::saveRecordset(set, path);
}

void TDM1::createFile(const QString& path, const std::vector<report_store::FieldDef>& fields)
{
    if (existsButCannotBeLoaded(path))
        throw report_store::RecordsetError(
            QStringLiteral("%1 is kept: it exists but cannot be loaded, and an empty file would replace it").arg(path));
    // Writes the field layout with no rows.
    report_store::saveRecordset(fields, {}, path);
}

void TDM1::createReportsFile(const QString& path)
{
    createFile(path, reportsFields());
}

void TDM1::createContentFile(const QString& path)
{
    createFile(path, contentFields());
}

void TDM1::createFileInfoFile(const QString& path)
{
    createFile(path, fileInfoFields());
}

void TDM1::createServicerFile(const QString& path)
{
    createFile(path, servicerFields());
}

void TDM1::deleteReport(Recordset& reports)
{
    try {
        // Any answer but Yes returns at once, without the content-actions update at the end.
        if (dialogs_.message(platform::MessageKind::Question, QString(), strings_.S(kConfirmDeleteReport),
                             {platform::Button::Yes, platform::Button::No})
            != platform::Button::Yes)
            return;
        const int id = reports.asInteger(fields::reports::kId);
        // The content set of the report is closed before its file is removed.
        report_contentADS.close();
        const QString contentPath = storePath(dbDir(), contentFileName(id));
        const QString thumbsPath = storePath(dbDir(), thumbsFileName(id));
        if (callbacks_.setReportPaths)
            callbacks_.setReportPaths(contentPath, thumbsPath);
        QStringList kept;
        if (QFileInfo::exists(contentPath) && !QFile::remove(contentPath))
            kept << contentPath;
        if (QFileInfo::exists(thumbsPath)) {
            // The thumbnail file is closed through the callback before it is removed.
            if (callbacks_.closeThumbsFile)
                callbacks_.closeThumbsFile();
            if (!QFile::remove(thumbsPath))
                kept << thumbsPath;
        }
        // The report row is deleted even when one or both files stayed; each kept path gets its
        // own message.
        reports.deleteRecord();
        if (reports.afterScroll)
            reports.afterScroll(reports);
        // The row goes all the same; the user learns which files stayed behind.
        for (const QString& path : kept)
            dialogs_.message(platform::MessageKind::Information, QString(),
                             strings_.S(kSomeFilesNotDeleted) + QStringLiteral(": ") + path, {platform::Button::Ok});
    } catch (const std::exception& error) {
        beep();
        showFailure(error);
    }
    // Runs after a deletion or a caught failure.
    if (callbacks_.updateContentActions)
        callbacks_.updateContentActions();
}

int TDM1::deleteCurrentRecord(Recordset& set)
{
    try {
        const platform::Button answer =
            dialogs_.message(platform::MessageKind::Question, QString(),
                             strings_.S(kConfirmDeleteThumbnail) + QLatin1Char('\n') + rowIdentity(set, strings_),
                             {platform::Button::Yes, platform::Button::No});
        // No gives 7 and any other non-Yes answer gives 2; a deletion gives 6, and a caught
        // failure also gives 2.
        if (answer != platform::Button::Yes)
            return answer == platform::Button::No ? 7 : 2;
        set.deleteRecord();
        if (set.afterScroll)
            set.afterScroll(set);
        if (callbacks_.updateContentActions)
            callbacks_.updateContentActions();
        return 6;
    } catch (const std::exception& error) {
        beep();
        showFailure(error);
    }
    if (callbacks_.updateContentActions)
        callbacks_.updateContentActions();
    return 2;
}

bool TDM1::locateRecord(Recordset& set, const QString& keyField, const QString& keyValue)
{
    // A set without rows returns false and its scroll handler is not run.
    if (!holdsRows(set))
        return false;
    bool found = false;
    {
        const BusyCursor busy(callbacks_);
        // The guards end with their scope before afterScroll is called, so the handler is called
        // once below, whether or not the row was found.
        report_store::ScrollHandlersDetached detached(set);
        found = set.locate(keyField, keyValue, true);
    }
    if (set.afterScroll)
        set.afterScroll(set);
    return found;
}

void TDM1::installRecordFilter(Recordset& set, TfilterConditionList& conditions)
{
    // The conditions are captured by reference and must outlive the set's filter, which is dropped
    // by the close handler.
    set.filterRecord = [&conditions](Recordset& rows) { return AdoCDSFindRecord(rows, conditions); };
}

void TDM1::reportsADSAfterOpen(Recordset& set)
{
    // Installed on open and removed by reportsADSBeforeClose, so a closed set has no scroll
    // handler.
    set.afterScroll = [this](Recordset& rows) { reportsADSAfterScroll(rows); };
    if (callbacks_.reportFieldSizes)
        callbacks_.reportFieldSizes(fieldSize(set, fields::reports::kReportName),
                                    fieldSize(set, fields::reports::kReportComment));
}

void TDM1::reportsADSAfterScroll(Recordset& set)
{
    if (!set.isOpen())
        return;
    // The row is shown even for an empty set; the content reload below needs a row with a non-zero
    // Id.
    if (callbacks_.showReportRow)
        callbacks_.showReportRow(set);
    if (set.recordCount() == 0)
        return;
    const int id = set.asInteger(fields::reports::kId);
    if (id == 0)
        return;
    // The content set is closed and loaded again on every scroll, even onto the same report.
    report_contentADS.close();
    const QString contentPath = storePath(dbDir(), contentFileName(id));
    const QString thumbsPath = storePath(dbDir(), thumbsFileName(id));
    if (callbacks_.setReportPaths)
        callbacks_.setReportPaths(contentPath, thumbsPath);
    // When the callback reports false, the content stays closed and nothing after this runs; with
    // no callback the load goes ahead.
    if (callbacks_.openThumbsFile && !callbacks_.openThumbsFile(thumbsPath, QStringLiteral("open")))
        return;
    // A failed load only shows a dialog; the gallery and actions are still updated with the set as
    // it is.
    loadDataSetFromFile(report_contentADS, contentPath);
    if (callbacks_.initGalleryPages)
        callbacks_.initGalleryPages(report_contentADS);
    if (callbacks_.updateContentActions)
        callbacks_.updateContentActions();
    if (report_contentADS.afterScroll)
        report_contentADS.afterScroll(report_contentADS);
}

void TDM1::reportsADSBeforeClose(Recordset& set)
{
    // The scroll handler is dropped and filtering is switched off before the filter function is
    // removed.
    set.afterScroll = nullptr;
    set.setFiltered(false);
    set.filterRecord = nullptr;
}

void TDM1::report_contentADSAfterOpen(Recordset& set)
{
    set.afterScroll = [this](Recordset& rows) { report_contentADSAfterScroll(rows); };
    if (callbacks_.contentCommentSize)
        callbacks_.contentCommentSize(fieldSize(set, fields::content::kContentComment));
}

void TDM1::report_contentADSAfterScroll(Recordset& set)
{
    if (callbacks_.showContentRow)
        callbacks_.showContentRow(set);
}

void TDM1::searchThumbsADSAfterOpen(Recordset& set)
{
    set.afterScroll = [this](Recordset& rows) { searchThumbsADSAfterScroll(rows); };
}

void TDM1::searchThumbsADSAfterScroll(Recordset& set)
{
    if (!holdsRows(set))
        return;
    // Both Ids are read before anything moves, because later steps change the current rows.
    const int reportId = set.asInteger(fields::search::kReportId);
    const int contentId = set.asInteger(fields::search::kContentId);
    {
        // Both guards end before the reports scroll handler is called explicitly. That handler
        // reloads the content set for the found report, so the content Id is located only
        // afterwards, in the freshly loaded set.
        report_store::ScrollHandlersDetached reportsDetached(reportsADS);
        report_store::ScrollHandlersDetached contentDetached(report_contentADS);
        if (reportsADS.isOpen())
            reportsADS.locate(fields::reports::kId, QString::number(reportId), false);
    }
    if (reportsADS.afterScroll)
        reportsADS.afterScroll(reportsADS);
    if (report_contentADS.isOpen())
        report_contentADS.locate(fields::content::kId, QString::number(contentId), false);
    if (report_contentADS.afterScroll)
        report_contentADS.afterScroll(report_contentADS);
    // The gallery is told the content Id even when neither locate found a row.
    if (callbacks_.highlightGalleryImage)
        callbacks_.highlightGalleryImage(contentId);
}

} // namespace report_store
