#include "locator/fileLocator.h"

#include "base/batch_runner.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "disk/shred_passes.h"
#include "disk/shred_reason_text.h"
#include "locator/locator_host.h"
#include "locator/locator_progress.h"
#include "locator/target_folder.h"
#include "platform/dialogs.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "ui/widgets/progress_card.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimeZone>
#include <QTreeWidget>

#include <cerrno>

namespace {

// The ticked results, or the selected one when none is ticked.
class ChosenResults final : public BatchItems {
public:
    ChosenResults(const QTreeWidget& list, int selected, bool anyTicked)
        : list_(list), selected_(selected), anyTicked_(anyTicked)
    {}
    int count() const override { return list_.topLevelItemCount(); }
    bool isTicked(int item) const override
    {
        return anyTicked_ ? list_.topLevelItem(item)->checkState(0) == Qt::Checked : item == selected_;
    }

private:
    const QTreeWidget& list_;
    int selected_;
    bool anyTicked_;
};

// A batch of the locator shows each file's bytes on its card and the files done below it, both as
// they move; between the files the window handles its events.
class BatchTurns final : public ProgressSink {
public:
    void showProgress(const QString&, qint64, qint64) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
};

// The deepest folder that holds both (each ends with the separator); empty when they share none.
QString commonFolder(const QString& a, const QString& b)
{
    qsizetype same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same])
        ++same;
    const qsizetype end = a.left(same).lastIndexOf(platform::folderSeparator());
    return end < 0 ? QString() : a.left(end + 1);
}

// A local time to the nanosecond: two changes within one second must read apart.
QString nanosecondTimeText(const platform::FileTime& time)
{
    const QDateTime second = QDateTime::fromSecsSinceEpoch(time.seconds, QTimeZone::utc());
    return second.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."))
        + QStringLiteral("%1").arg(time.nanoseconds, 9, 10, QLatin1Char('0'));
}

} // namespace

void TfileLocator1::processFileLActExecute(FileOperation operation)
{
    if (isBusy() || resultCount() == 0)
        return;
    const int ticked = tickedCount();
    QElapsedTimer clock;
    clock.start();

    class Step final : public BatchStep {
    public:
        Step(TfileLocator1& window, FileOperation operation, int files)
            : window_(window), operation_(operation), files_(files)
        {}
        void begin(const QString&) override { window_.beginBatch(files_); }
        std::optional<WrittenFile> run(int item, const QString& folder) override
        {
            const ResultItem& result = *window_.resultAt(item);
            const std::optional<QString> copy = window_.processResultFile(result, folder, operation_);
            window_.statusLabel2_->setText(QStringLiteral("%1/%2").arg(++done_).arg(files_));
            if (!copy)
                return std::nullopt;
            return WrittenFile{*copy, result.record().fullPath};
        }
        // The locator's summary follows every batch, whether it wrote or not.
        void finish(const QString&, const std::vector<WrittenFile>&) override {}

    private:
        TfileLocator1& window_;
        FileOperation operation_;
        int files_;
        int done_ = 0;
    };

    const ChosenResults items(*ListView2_, selectedIndex(), ticked > 0);
    const BatchFolderChooser chooseFolder = [this, operation]() -> std::optional<QString> {
        // A shred writes nowhere: it goes on without a folder.
        return operation == FileOperation::shred ? std::optional<QString>(QString()) : chooseTargetFolder(operation);
    };
    Step step(*this, operation, std::max(ticked, 1));
    BatchTurns turns;
    const BatchResult result = runBatch({items, chooseFolder, turns, batchBusy_, QString()}, step);
    if (result.outcome != BatchOutcome::Ran)
        return;
    QStringList copies;
    for (const WrittenFile& written : result.written)
        copies.append(written.path);
    endBatch(clock.elapsed(), copies);
}

int TfileLocator1::tickedCount() const
{
    int ticked = 0;
    for (int i = 0; i < resultCount(); ++i)
        if (ListView2_->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++ticked;
    return ticked;
}

std::optional<QString> TfileLocator1::chooseTargetFolder(FileOperation operation)
{
    const StringTable& t = host_.strings();
    if (!chosenFolder_.isEmpty() && !QFileInfo(chosenFolder_).isDir())
        chosenFolder_.clear();
    const QString caption =
        operation == FileOperation::copy ? t.S(Text::CopySelectedFileTo) : t.S(Text::MoveSelectedFileTo);
    const std::optional<QString> folder = host_.dialogs().chooseFolder(caption, chosenFolder_);
    if (!folder || folder->isEmpty())
        return std::nullopt;
    chosenFolder_ = platform::includeTrailingBackslash(*folder);
    return chosenFolder_;
}

void TfileLocator1::beginBatch(int files)
{
    stopFileShowForBatch();
    host_.errFilesListBox().clear();
    removeFileList_.clear();
    batchFolder_.clear();
    // No percentage until a file's bytes move.
    progressCard_->showPieces(false);
    showCard(LocatorCard::progressCard);
    captionLabel2_->setText(host_.strings().S(Text::Processed));
    askEachFile_ = true;
    statusLabel2_->setText(QStringLiteral("0/%1").arg(files));
}

void TfileLocator1::endBatch(qint64 elapsedMs, const QStringList& copies)
{
    const StringTable& t = host_.strings();
    const QStringList& errors = host_.errFilesListBox();
    statusTexts_[2] = t.S(Text::Time) + QStringLiteral(": ") + QString::number(elapsedMs / 1000) + QLatin1Char(' ')
        + t.S(Text::Seconds);
    syncResultList(copies);
    buildStatusLine();
    showCard(LocatorCard::fileLCard);
    lastBatchTitle_ = operationCaption_ + QLatin1Char(' ') + batchFolder_;
    lastBatchErrors_ = errors;
    actions_.errorsShowfileLAct->setEnabled(!lastBatchErrors_.isEmpty());
    if (!errors.isEmpty()) {
        if (host_.dialogs().message(platform::MessageKind::Question, operationCaption_, t.S(Text::DoYouWantToSeeError),
                                    {platform::Button::Yes, platform::Button::No})
            == platform::Button::Yes)
            options_.showErrors(lastBatchTitle_, lastBatchErrors_);
    } else {
        host_.dialogs().message(platform::MessageKind::Information, operationCaption_, t.S(Text::OperationComplete),
                                {platform::Button::Ok});
    }
    updateActions();
}

void TfileLocator1::errorsShowfileLActExecute()
{
    if (!isBusy() && !lastBatchErrors_.isEmpty())
        options_.showErrors(lastBatchTitle_, lastBatchErrors_);
}

void TfileLocator1::stopFileShowForBatch()
{
    fileShowOfffileLActExecute();
}

std::optional<QString> TfileLocator1::processResultFile(const ResultItem& item, const QString& destination,
                                                        FileOperation operation)
{
    const StringTable& t = host_.strings();
    const locator::ResultRecord& record = item.record();
    const QString& path = record.fullPath;
    const QString filesCount = t.S(Text::PellucidFiles) + QStringLiteral(": ") + QString::number(resultCount());
    const QString done = QStringLiteral(" - ") + t.S(Text::OperationComplete) + QLatin1Char('.');
    const QString failed = QStringLiteral(" - ") + t.S(Text::Error) + QLatin1Char('!');
    // A name that is not valid UTF-8 would reach another file, or none, through its text: it is
    // refused, never taken for done, and said in plain words. The line names the source as what it
    // is, not as a target.
    const auto refuseUndecodable = [&] {
        if (locator::isTextPath(record.nativePath))
            return false;
        const QString refusal = path + QStringLiteral(" - ") + t.S(Text::NameNotUtf8LeftAsItIs);
        host_.errFilesListBox().append(refusal);
        statusTexts_[3] = refusal;
        if (operation != FileOperation::copy)
            statusTexts_[1] = filesCount;
        buildStatusLine();
        return true;
    };

    if (operation == FileOperation::shred) {
        if (!askConfirmation(path, t.S(Text::ConfirmFileShred)))
            return std::nullopt;
        operationCaption_ = t.S(Text::ShredSelectedFile);
        // A shred writes to no chosen folder: its files' own folder names the batch.
        batchFolder_ = batchFolder_.isEmpty() ? record.folder : commonFolder(batchFolder_, record.folder);
        if (refuseUndecodable())
            return std::nullopt;
        const QString error = Shred_File(path, 1);
        statusTexts_[1] = filesCount;
        if (!error.isEmpty()) {
            host_.errFilesListBox().append(error + QStringLiteral(" - ") + t.S(Text::FatalError));
            statusTexts_[3] = t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path + failed;
        } else {
            removeFileList_.append(path);
            statusTexts_[3] = t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path + done;
            if (host_.openCacheFileName() == path)
                host_.closeCurrentCache();
        }
        buildStatusLine();
        return std::nullopt;
    }

    const bool move = operation == FileOperation::move;
    operationCaption_ = move ? t.S(Text::MoveSelectedFileTo) : t.S(Text::CopySelectedFileTo);
    batchFolder_ = destination;
    if (refuseUndecodable())
        return std::nullopt;
    // A file that is not copied, or not moved, says so where the user looks first, whatever stopped it.
    const auto notDone = [&](const QString& target) {
        statusTexts_[3] = operationCaption_ + QLatin1Char(' ') + target + failed;
        if (move)
            statusTexts_[1] = filesCount;
        buildStatusLine();
        return std::nullopt;
    };
    const QString folder = makeTargetFolder(destination, record.folder, path);
    if (folder.isEmpty())
        return notDone(locator::targetFolderPath(destination, record.folder) + record.name);
    const QString target = folder + record.name;
    const QString outcome = operationCaption_ + QLatin1Char(' ') + target;
    platform::CopiedSource read;
    if (!zubCopyFile(path, target, &read))
        return notDone(target);
    if (!move) {
        statusTexts_[3] = outcome + done;
        buildStatusLine();
        return target;
    }
    // The source goes only now that a complete copy stands in its place, and only when it is still the
    // very file the copy read, as it was: a file that grew, shrank, was rewritten or was replaced
    // meanwhile is kept.
    if (const QString kept = reasonToKeepSource(path, read); !kept.isEmpty()) {
        host_.errFilesListBox().append(t.S(Text::SomeFilesNotDeleted) + QStringLiteral(": ") + path
                                       + QStringLiteral(" - ") + kept);
        statusTexts_[3] = outcome + failed;
        buildStatusLine();
        return target;
    }
    zubSetFileArc(path);
    if (!QFile::remove(path)) {
        host_.errFilesListBox().append(t.S(Text::SomeFilesNotDeleted) + QStringLiteral(": ") + path);
        buildStatusLine();
        return target;
    }
    removeFileList_.append(path);
    statusTexts_[1] = filesCount;
    statusTexts_[3] = outcome + done;
    if (host_.openCacheFileName() == path)
        host_.closeCurrentCache();
    buildStatusLine();
    return target;
}

QString TfileLocator1::reasonToKeepSource(const QString& path, const platform::CopiedSource& read) const
{
    const StringTable& t = host_.strings();
    const auto sizeAndTime = [&](const platform::FileIdentity& file) {
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(file.modified.seconds, QTimeZone::utc())
                                       .addMSecs(file.modified.nanoseconds / 1000000);
        return t.S(Text::Size) + QStringLiteral(": ") + QString::number(file.size) + QStringLiteral(", ")
            + t.S(Text::Modified) + QStringLiteral(": ") + locator::modifiedText(modified);
    };
    const auto change = [&](const platform::FileIdentity& was, const platform::FileIdentity& is) {
        if (was.size != is.size || was.modified != is.modified)
            return sizeAndTime(was) + QStringLiteral(" -> ") + sizeAndTime(is);
        // Written with its size and last write as they were (or set back): only the time no program
        // can set tells, so it is shown to the nanosecond.
        return t.S(Text::ChangedWhileCopied) + QStringLiteral(", ") + t.S(Text::StatusChanged) + QStringLiteral(": ")
            + nanosecondTimeText(was.changed) + QStringLiteral(" -> ") + nanosecondTimeText(is.changed);
    };
    if (!read.before || !read.after)
        return qt_error_string(ENOENT);
    // What the name holds now comes first: a file deleted or replaced meanwhile has also changed as its
    // open handle saw it (its link count, and with it the status-change time), but "changed" would hide
    // that it is gone.
    const std::optional<platform::FileIdentity> now = platform::identityOf(path);
    if (!now)
        return t.S(Text::DeletedWhileCopied);
    if (now->device != read.before->device || now->inode != read.before->inode)
        return t.S(Text::ReplacedWhileCopied);
    if (!read.unchanged())
        return change(*read.before, *read.after);
    if (*now != *read.before)
        return change(*read.before, *now);
    return {};
}

std::optional<quint16> TfileLocator1::zubSetFileArc(const QString& path)
{
    const platform::ArchiveMark mark = platform::setFileArchivable(path);
    if (mark.failed) {
        host_.log().writeLog(LogCode::locator, path, QStringLiteral("attributes not changed"));
        host_.errFilesListBox().append(host_.strings().S(Text::FatalError));
        return std::nullopt;
    }
    return mark.previous;
}

bool TfileLocator1::zubCopyFile(const QString& source, const QString& target, platform::CopiedSource* read)
{
    const StringTable& t = host_.strings();
    const QFileInfo existing(target);
    // The copy replaces an existing target by a rename once it is whole, so the target needs no
    // write permission of its own and keeps every byte until then; its attributes pass to the copy.
    if ((existing.exists() || existing.isSymLink()) && !askConfirmation(target, t.S(Text::ConfirmFileOverwrite)))
        return false;
    QString why;
    bool whole = false;
    {
        locator::FileProgressCard card(*progressCard_, clock_,
                                       t.S(Text::CopySelectedFileTo) + QLatin1Char(' ') + target);
        whole = files_.copyWhole(
            source, target, [&card](qint64 done, qint64 total) { card.report(done, total); }, &why, read);
    }
    if (!whole) {
        host_.log().writeLog(LogCode::locator, source, why);
        host_.errFilesListBox().append(t.S(Text::FatalError) + QStringLiteral(": ") + source + QStringLiteral(" - ")
                                       + why);
    }
    return whole;
}

void TfileLocator1::syncResultList(const QStringList& copies)
{
    ListView2_->setUpdatesEnabled(false);
    QSet<QByteArray> removed;
    for (const QString& path : std::as_const(removeFileList_))
        removed.insert(QFile::encodeName(path));
    if (!removed.isEmpty()) {
        for (int i = resultCount() - 1; i >= 0; --i)
            if (const ResultItem* item = resultAt(i); item && removed.contains(item->record().nativePath))
                delete ListView2_->takeTopLevelItem(i);
        forgetListedPaths(removed);
    }
    for (const QString& root : std::as_const(rootsList_))
        for (const QString& copy : copies)
            if (copy.startsWith(root) && QFileInfo::exists(copy))
                addFoundFile(copy);
    statusTexts_[1] = host_.strings().S(Text::Found) + QStringLiteral(": ") + QString::number(resultCount());
    ListView2_->setUpdatesEnabled(true);
    // Once for the whole batch: the number column's width looks at every row.
    fitColumns();
}

bool TfileLocator1::askConfirmation(const QString& path, const QString& question)
{
    if (!askEachFile_)
        return true;
    const platform::Button answer =
        host_.dialogs().message(platform::MessageKind::Question, question, question + QStringLiteral("\n\n") + path,
                                {platform::Button::Yes, platform::Button::No, platform::Button::YesToAll});
    if (answer == platform::Button::YesToAll)
        askEachFile_ = false;
    return answer == platform::Button::Yes || answer == platform::Button::YesToAll;
}

QString TfileLocator1::Shred_File(const QString& path, int passes)
{
    const StringTable& t = host_.strings();
    locator::LocatorShredResult result;
    {
        locator::FileProgressCard card(*progressCard_, clock_, t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path);
        result = locator::shredFoundFile(
            path, passes, [&card](qint64 done, qint64 total) { card.report(done, total); },
            [this](const QString& target, platform::ShredFailure* failure) -> std::unique_ptr<platform::ShredTarget> {
                // The read-only mark is cleared first, as the file would otherwise refuse the overwrite.
                // A link is left to the opener to refuse; its target's attributes stay as they are.
                const QFileInfo info(target);
                if (info.isFile() && !info.isSymLink())
                    zubSetFileArc(target);
                return files_.openShredTarget(target, failure);
            });
    }
    if (result.status == locator::LocatorShredStatus::shredded)
        return {};
    // A file that is no longer there has not been shredded by this run: the user must not read it so.
    host_.log().writeLog(LogCode::locator, path, result.why.detail);
    return QLatin1Char(' ') + path + QStringLiteral(" - ") + t.S(Text::Error) + QStringLiteral("! ")
        + shredReasonText(t, result.why);
}

QString TfileLocator1::makeTargetFolder(const QString& destination, const QString& sourceFolder, const QString& file)
{
    const StringTable& t = host_.strings();
    QString target = locator::targetFolderPath(destination, sourceFolder);
    const std::optional<locator::FolderRefusal> refused =
        destination.isEmpty() ? locator::FolderRefusal{QString(), ENOENT} : locator::makeFolderPath(target);
    if (!refused)
        return target;
    // A file in the folder's place is said in plain words: the system's alone ("File exists") reads as if
    // the folder were there.
    const QString why =
        refused->error == EEXIST ? t.S(Text::AFileHasTheTargetFoldersName) : qt_error_string(refused->error);
    host_.errFilesListBox().append(t.S(Text::IncorrectPath) + QStringLiteral(": ") + file + QStringLiteral(" - ")
                                   + (refused->path.isEmpty() ? why : refused->path + QStringLiteral(": ") + why));
    return {};
}
