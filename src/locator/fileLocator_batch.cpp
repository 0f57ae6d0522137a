#include "locator/fileLocator.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "disk/shred_passes.h"
#include "locator/locator_host.h"
#include "locator/locator_progress.h"
#include "locator/target_folder.h"
#include "platform/dialogs.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimeZone>
#include <QTreeWidget>

#include <cerrno>


namespace {

const QString kCopy = QStringLiteral("copyfileLAct");
const QString kMove = QStringLiteral("movefileLAct");
const QString kShred = QStringLiteral("deletefileLAct");

} // namespace

void TfileLocator1::processFileLActExecute(const QString& operation)
{
    if (operation != kCopy && operation != kMove && operation != kShred)
        return;
    if (isBusy() || resultCount() == 0)
        return;
    int ticked = 0;
    for (int i = 0; i < resultCount(); ++i)
        if (ListView2->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++ticked;
    const int selected = selectedIndex();
    if (ticked == 0 && selected < 0)
        return;
    const StringTable& t = host_.strings();
    QElapsedTimer clock;
    clock.start();

    if (operation != kShred) {
        if (!chosenFolder.isEmpty() && !QFileInfo(chosenFolder).isDir())
            chosenFolder.clear();
        const QString caption = operation == kCopy ? t.S(Text::CopySelectedFileTo) : t.S(Text::MoveSelectedFileTo);
        const std::optional<QString> folder = host_.dialogs().chooseFolder(caption, chosenFolder);
        if (!folder || folder->isEmpty())
            return;
        chosenFolder = platform::includeTrailingBackslash(*folder);
    }
    stopFileShowForBatch();
    QStringList& errors = host_.errFilesListBox();
    errors.clear();
    removeFileList.clear();
    newFileList.clear();
    showProgressWidgets(false);
    showCard(QStringLiteral("progressCard"));
    captionLabel2->setText(t.S(Text::Processed));
    askEachFile = true;

    if (ticked == 0) {
        ProgressBar1->hide();
        pcPanel->hide();
        statusLabel2->setText(QStringLiteral("0/1"));
        processResultFile(*resultAt(selected), chosenFolder, operation);
        statusLabel2->setText(QStringLiteral("1/1"));
    } else {
        int done = 0;
        statusLabel2->setText(QStringLiteral("0/%1").arg(ticked));
        for (int i = 0; i < resultCount(); ++i) {
            if (ListView2->topLevelItem(i)->checkState(0) != Qt::Checked)
                continue;
            processResultFile(*resultAt(i), chosenFolder, operation);
            statusLabel2->setText(QStringLiteral("%1/%2").arg(++done).arg(ticked));
        }
    }

    statusTexts[2] = t.S(Text::Time) + QStringLiteral(": ") + QString::number(clock.elapsed() / 1000) + QLatin1Char(' ') + t.S(Text::Seconds);
    syncResultList();
    buildStatusLine();
    showCard(QStringLiteral("fileLCard"));
    lastBatchTitle_ = operationCaption + QLatin1Char(' ') + chosenFolder;
    lastBatchErrors_ = errors;
    action(QStringLiteral("errorsShowfileLAct"))->setEnabled(!lastBatchErrors_.isEmpty());
    if (!errors.isEmpty()) {
        if (host_.dialogs().message(platform::MessageKind::Question, operationCaption, t.S(Text::DoYouWantToSeeError),
                                    {platform::Button::Yes, platform::Button::No})
            == platform::Button::Yes)
            options_.showErrors(lastBatchTitle_, lastBatchErrors_);
    } else {
        host_.dialogs().message(platform::MessageKind::Information, operationCaption, t.S(Text::OperationComplete), {platform::Button::Ok});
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

void TfileLocator1::processResultFile(const ResultItem& item, const QString& destination, const QString& operation)
{
    const StringTable& t = host_.strings();
    const locator::ResultRecord& record = item.record();
    const QString& path = record.fullPath;
    const QString count = QString::number(resultCount());
    const QString done = QStringLiteral(" - ") + t.S(Text::OperationComplete) + QLatin1Char('.');
    const QString failed = QStringLiteral(" - ") + t.S(Text::Error) + QLatin1Char('!');
    // A name that is not valid UTF-8 would reach another file, or none, through its text: it is
    // refused, never taken for done.
    const bool reachable = locator::isTextPath(record.nativePath);

    if (operation == kShred) {
        if (!askConfirmation(path, t.S(Text::ConfirmFileShred)))
            return;
        operationCaption = t.S(Text::ShredSelectedFile);
        const QString error = reachable ? Shred_File(path, 1) : shredFailureText(path, qt_error_string(EILSEQ));
        statusTexts[1] = t.S(Text::PellucidFiles) + QStringLiteral(": ") + count;
        if (!error.isEmpty()) {
            host_.errFilesListBox().append(error + QStringLiteral(" - ") + t.S(Text::FatalError));
            statusTexts[3] = t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path + failed;
        } else {
            removeFileList.append(path);
            statusTexts[3] = t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path + done;
            if (host_.openCacheFileName() == path)
                host_.closeCurrentCache();
        }
        buildStatusLine();
        return;
    }

    const bool move = operation == kMove;
    operationCaption = move ? t.S(Text::MoveSelectedFileTo) : t.S(Text::CopySelectedFileTo);
    if (!reachable) {
        host_.errFilesListBox().append(t.S(Text::FatalError) + QStringLiteral(": ") + path + QStringLiteral(" - ")
                                       + qt_error_string(EILSEQ));
        statusTexts[3] = operationCaption + QLatin1Char(' ') + path + failed;
        buildStatusLine();
        return;
    }
    const QString folder = makeTargetFolder(destination, record.folder, path);
    if (folder.isEmpty())
        return;
    const QString target = folder + record.name;
    const QString outcome = operationCaption + QLatin1Char(' ') + target;
    platform::CopiedSource read;
    if (!zubCopyFile(path, target, &read)) {
        statusTexts[3] = outcome + failed;
        if (move)
            statusTexts[1] = t.S(Text::PellucidFiles) + QStringLiteral(": ") + count;
        buildStatusLine();
        return;
    }
    newFileList.append(target);
    if (!move) {
        statusTexts[3] = outcome + done;
        buildStatusLine();
        return;
    }
    // The source goes only now that a complete copy stands in its place, and only when it is still the
    // very file the copy read, as it was: a file that grew, shrank or was replaced meanwhile is kept.
    if (const QString kept = reasonToKeepSource(path, read); !kept.isEmpty()) {
        host_.errFilesListBox().append(t.S(Text::SomeFilesNotDeleted) + QStringLiteral(": ") + path + QStringLiteral(" - ") + kept);
        statusTexts[3] = outcome + failed;
        buildStatusLine();
        return;
    }
    zubSetFileArc(path);
    if (!QFile::remove(path)) {
        host_.errFilesListBox().append(t.S(Text::SomeFilesNotDeleted) + QStringLiteral(": ") + path);
        buildStatusLine();
        return;
    }
    removeFileList.append(path);
    statusTexts[1] = t.S(Text::PellucidFiles) + QStringLiteral(": ") + count;
    statusTexts[3] = outcome + done;
    if (host_.openCacheFileName() == path)
        host_.closeCurrentCache();
    buildStatusLine();
}

QString TfileLocator1::reasonToKeepSource(const QString& path, const platform::CopiedSource& read) const
{
    const StringTable& t = host_.strings();
    const auto sizeAndTime = [&](const platform::FileIdentity& file) {
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(file.modifiedNs / 1000000, QTimeZone::utc());
        return t.S(Text::Size) + QStringLiteral(": ") + QString::number(file.size) + QStringLiteral(", ")
            + t.S(Text::Modified) + QStringLiteral(": ") + locator::modifiedText(modified);
    };
    if (!read.before || !read.after)
        return qt_error_string(ENOENT);
    if (!read.unchanged())
        return sizeAndTime(*read.before) + QStringLiteral(" -> ") + sizeAndTime(*read.after);
    const std::optional<platform::FileIdentity> now = platform::identityOf(path);
    if (!now)
        return qt_error_string(ENOENT);
    if (now->device != read.before->device || now->inode != read.before->inode)
        return qt_error_string(ESTALE); // another file holds the name now
    if (*now != *read.before)
        return sizeAndTime(*read.before) + QStringLiteral(" -> ") + sizeAndTime(*now);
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
        locator::FileProgressCard card(*this, t.S(Text::CopySelectedFileTo) + QLatin1Char(' ') + target);
        whole = files_.copyWhole(source, target, [&card](qint64 done, qint64 total) { card.report(done, total); }, &why, read);
    }
    if (!whole) {
        host_.log().writeLog(LogCode::locator, source, why);
        host_.errFilesListBox().append(t.S(Text::FatalError) + QStringLiteral(": ") + source + QStringLiteral(" - ") + why);
    }
    return whole;
}

void TfileLocator1::syncResultList()
{
    ListView2->setUpdatesEnabled(false);
    QSet<QByteArray> removed;
    for (const QString& path : std::as_const(removeFileList))
        removed.insert(QFile::encodeName(path));
    if (!removed.isEmpty()) {
        for (int i = resultCount() - 1; i >= 0; --i)
            if (const ResultItem* item = resultAt(i); item && removed.contains(item->record().nativePath))
                delete ListView2->takeTopLevelItem(i);
        forgetListedPaths(removed);
    }
    for (const QString& root : std::as_const(rootsList))
        for (const QString& copy : std::as_const(newFileList))
            if (copy.startsWith(root) && QFileInfo::exists(copy))
                addFoundFile(copy);
    statusTexts[1] = host_.strings().S(Text::Found) + QStringLiteral(": ") + QString::number(resultCount());
    ListView2->setUpdatesEnabled(true);
}

bool TfileLocator1::askConfirmation(const QString& path, const QString& question)
{
    if (!askEachFile)
        return true;
    const platform::Button answer = host_.dialogs().message(
        platform::MessageKind::Question, question, question + QStringLiteral("\n\n") + path,
        {platform::Button::Yes, platform::Button::No, platform::Button::YesToAll});
    if (answer == platform::Button::YesToAll)
        askEachFile = false;
    return answer == platform::Button::Yes || answer == platform::Button::YesToAll;
}

QString TfileLocator1::Shred_File(const QString& path, int passes)
{
    const StringTable& t = host_.strings();
    locator::LocatorShredResult result;
    {
        locator::FileProgressCard card(*this, t.S(Text::ShredSelectedFile) + QLatin1Char(' ') + path);
        result = locator::shredFoundFile(
            path, passes, [&card](qint64 done, qint64 total) { card.report(done, total); },
            [this](const QString& target, QString* error) -> std::unique_ptr<platform::ShredTarget> {
                // The read-only mark is cleared first, as the file would otherwise refuse the overwrite.
                // A link is left to the opener to refuse; its target's attributes stay as they are.
                const QFileInfo info(target);
                if (info.isFile() && !info.isSymLink())
                    zubSetFileArc(target);
                return files_.openShredTarget(target, error);
            });
    }
    if (result.status == locator::LocatorShredStatus::shredded)
        return {};
    // A file that is no longer there has not been shredded by this run: the user must not read it so.
    host_.log().writeLog(LogCode::locator, path, result.detail);
    return shredFailureText(path, result.detail);
}

QString TfileLocator1::shredFailureText(const QString& path, const QString& cause) const
{
    return QLatin1Char(' ') + path + QStringLiteral(" - ") + host_.strings().S(Text::Error) + QStringLiteral("! ") + cause;
}

QString TfileLocator1::makeTargetFolder(const QString& destination, const QString& sourceFolder, const QString& file)
{
    QString target = locator::targetFolderPath(destination, sourceFolder);
    const QString refused = destination.isEmpty() ? qt_error_string(ENOENT) : locator::makeFolderPath(target);
    if (!refused.isEmpty()) {
        host_.errFilesListBox().append(host_.strings().S(Text::IncorrectPath) + QStringLiteral(": ") + file
                                       + QStringLiteral(" - ") + refused);
        return {};
    }
    return target;
}
