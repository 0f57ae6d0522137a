/*
 * Searches a folder the user picks for cache files that match the chosen masks and lists them as
 * rows of the result list. searchAllfileLActExecute asks for the folder and masks, offers to clear
 * earlier results, and moves to the progress card before runSearch walks the folder and counts
 * matches as it goes. Each found path becomes a record through foundFileRecord, then a row through
 * newResultItem, which uses listedPaths_ and highestNumber_ so that a path is listed once and each
 * new row gets a number above every other. finishSearch then writes the status texts and sets the
 * selection, and listWalkProblems adds what the walk could not read. clearResultList and
 * forgetListedPaths keep listedPaths_ and highestNumber_ in step with the list.
 */
#include "locator/fileLocator.h"

#include "base/log_sink.h"
#include "base/progress_ticker.h"
#include "base/string_table.h"
#include "disk/disk_search.h"
#include "locator/locator_host.h"
#include "locator/locator_progress.h"
#include "platform/dialogs.h"
#include "ui/widgets/activity_indicator.h"
#include "ui/widgets/progress_card.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

using locator::ResultRecord;

void TfileLocator1::searchAllfileLActExecute()
{
    // An activation while the locator is busy does nothing.
    if (isBusy())
        return;
    // From here on the window counts as busy, so that an activation while a dialog of this search is
    // open starts no second one.
    searchStarting_ = true;
    // The guard clears the flag again on each early return below: a cancelled folder dialog, no
    // masks left, and so on.
    auto notStarting = qScopeGuard([this] { searchStarting_ = false; });
    const StringTable& t = host_.strings();
    statusTexts_[3].clear();
    // Both at -1 mean no earlier list is kept, so finishSearch then selects the first row.
    previousSelection_ = -1;
    previousCount_ = -1;
    captionLabel2_->setText(t.S(Text::Found) + QStringLiteral(": "));

    const std::optional<QString> folder =
        host_.dialogs().chooseFolder(t.S(Text::CollectAllThumbnailCacheFilesFrom), QString());
    // A cancelled dialog or an empty folder name ends here, with only the texts above reset.
    if (!folder || folder->isEmpty())
        return;
    chosenFolder_ = *folder;

    searchMasks_.clear();
    // Empty masks are dropped; if none are left, nothing is searched.
    for (const QString& mask : options_.chooseMasks(maskListBox_))
        if (!mask.isEmpty())
            searchMasks_.append(mask);
    if (searchMasks_.isEmpty())
        return;

    // Yes empties the list. No keeps it and records its count and selection so finishSearch can
    // move to the first new row: with 10 kept rows and 4 new ones, row 10 is selected.
    if (resultCount() > 0) {
        const platform::Button answer =
            host_.dialogs().message(platform::MessageKind::Question, t.S(Text::CollectAllThumbnailCacheFilesFrom),
                                    t.S(Text::ClearList), {platform::Button::Yes, platform::Button::No});
        if (answer == platform::Button::Yes) {
            clearResultList();
        } else {
            previousCount_ = resultCount();
            previousSelection_ = selectedIndex();
        }
    }
    // Roots gather across searches until the list is cleared.
    rootsList_.append(chosenFolder_);
    progressCard_->showPieces(false);
    progressCard_->showActivity();
    host_.closeCurrentCache();
    startTick_.start();
    showCard(LocatorCard::progressCard);
    // The flag is cleared by hand before the walk starts, so it covers only the dialogs above.
    notStarting.dismiss();
    searchStarting_ = false;
    runSearch();
    update();
}

void TfileLocator1::showFoundCount()
{
    statusLabel2_->setText(QString::number(foundCount_));
    progressCard_->indicator().update();
    QCoreApplication::processEvents();
}

// Walks the chosen folder, builds the rows from the found paths, then hands over to finishSearch;
// a failed walk still runs all of these steps but with no found files.
void TfileLocator1::runSearch()
{
    foundCount_ = 0;
    showFoundCount();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The count is redrawn as time passes, not per candidate: a disk holds thousands of them.
    ProgressPace pace;
    pace.restart(clock_.nowMs());
    // Pending events are served as the count is redrawn: once per candidate would cost the walk more
    // than the file system does.
    const std::optional<locator::WalkResult> walked = locator::walkCacheFiles(
        chosenFolder_,
        [&](const QString& name) {
            // The walk is told whether the name matched any mask; only matches are counted.
            const bool accepted = locator::matchesAnyMask(name, searchMasks_);
            if (accepted)
                ++foundCount_;
            // The count is shown only when the pace says enough time has passed, so most
            // candidates cost no redraw.
            if (pace.due(clock_.nowMs()))
                showFoundCount();
            return accepted;
        },
        files_.openFolder);
    showFoundCount();
    QApplication::restoreOverrideCursor();
    if (!walked) {
        // A root that is gone lists nothing: the files of an earlier walk are not this search's results.
        host_.log().writeLog(LogCode::caught, QString(),
                             host_.strings().S(Text::IncorrectPath) + QStringLiteral(": ") + chosenFolder_);
        foundFiles_.clear();
    } else {
        foundFiles_ = walked->found;
    }
    const qsizetype n = foundFiles_.size();
    locator::ProgressCardSink card(*progressCard_, clock_, QString());
    std::optional<ProgressTicker> percent;
    // Percent progress is shown only for more files than the threshold; for fewer, no ticker is
    // made.
    if (n > fileProgressThreshold_) {
        percent.emplace(card);
        percent->start(n);
    }
    // Drawing stays off while the rows are built and added.
    ListView2_->setUpdatesEnabled(false);
    // The rows go into the list in one insertion: one by one, the view would take note of each.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // A path that is already listed, for example one kept from an earlier search, gives no
        // row. Its record is still read first.
        if (ResultItem* row = newResultItem(foundFileRecord(foundFiles_.at(i))))
            rows.append(row);
        if (percent)
            percent->tick(i);
    }
    ListView2_->addTopLevelItems(rows);
    // The count shown is the whole list, kept rows included, not foundCount_.
    statusLabel2_->setText(QString::number(resultCount()));
    // The ticker is ended before drawing is turned back on.
    percent.reset();
    ListView2_->setUpdatesEnabled(true);
    fitColumns();
    // Milliseconds are cut to whole seconds: 2999 ms shows as 2.
    finishSearch(static_cast<int>(startTick_.elapsed() / 1000));
    // This runs after finishSearch because it appends to the status text that finishSearch has
    // just written.
    if (walked)
        listWalkProblems(*walked);
    // The error dialog comes after the list and status line have been shown.
    if (!walked) {
        const StringTable& t = host_.strings();
        host_.dialogs().message(platform::MessageKind::Error, t.S(Text::CollectAllThumbnailCacheFilesFrom),
                                t.S(Text::IncorrectPath) + QStringLiteral(": ") + chosenFolder_,
                                {platform::Button::Ok});
    }
}

void TfileLocator1::addFoundFile(const QString& fullPath)
{
    // The name is turned into the file system's byte form before the record is built from it.
    addFoundFile(QFile::encodeName(fullPath));
}

void TfileLocator1::addFoundFile(const QByteArray& nativePath)
{
    addResultItem(foundFileRecord(nativePath));
}

// The name is taken from the text after the last slash and the folder from everything up to and
// including it. For "/a/b.db" the slash is at 2, giving "b.db" and "/a/". Without a slash the name
// is the whole path and the folder is empty.
ResultRecord TfileLocator1::foundFileRecord(const QByteArray& nativePath)
{
    const locator::FileFacts facts = locator::fileFacts(nativePath);
    const qsizetype slash = nativePath.lastIndexOf('/');
    ResultRecord record;
    record.nativePath = nativePath;
    record.fullPath = locator::displayPath(nativePath);
    record.name = locator::displayPath(QByteArrayView(nativePath).sliced(slash + 1));
    record.folder = locator::displayPath(QByteArrayView(nativePath).first(slash + 1));
    record.size = facts.size;
    record.modified = facts.modified;
    return record;
}

ResultItem* TfileLocator1::newResultItem(ResultRecord record)
{
    // A duplicate is dropped and takes no number.
    if (listedPaths_.contains(record.nativePath))
        return nullptr;
    listedPaths_.insert(record.nativePath);
    // Numbers count up from 1 after a clear and are never handed out twice while the highest
    // listed row still holds them.
    record.number = ++highestNumber_;
    return new ResultItem(std::move(record));
}

void TfileLocator1::addResultItem(ResultRecord record)
{
    if (ResultItem* item = newResultItem(std::move(record))) {
        ListView2_->addTopLevelItem(item);
        statusLabel2_->setText(QString::number(resultCount()));
    }
}

// Called after rows are removed. It recomputes the highest number from the remaining rows. With
// rows 1 to 5, removing 5 makes the next row 5 again, while removing 3 makes it 6.
void TfileLocator1::forgetListedPaths(const QSet<QByteArray>& removed)
{
    listedPaths_.subtract(removed);
    // A number is given again only when no listed file holds a higher one.
    highestNumber_ = 0;
    for (int i = 0; i < resultCount(); ++i)
        if (const ResultItem* item = resultAt(i))
            highestNumber_ = std::max(highestNumber_, item->record().number);
}

void TfileLocator1::listWalkProblems(const locator::WalkResult& walked)
{
    // What the walk could not look into, and names that no file operation can reach as text, go to
    // the errors list, so that a search never passes over a place without a word.
    const StringTable& t = host_.strings();
    QStringList lines;
    for (const locator::PassedOver& place : walked.passedOver)
        lines.append(locator::displayPath(place.path) + QStringLiteral(" - ") + qt_error_string(place.error));
    // Names that are not text are still listed as found; they are only reported here as well.
    for (const QByteArray& path : walked.found)
        if (!locator::isTextPath(path))
            lines.append(locator::displayPath(path) + QStringLiteral(" - ") + t.S(Text::NameNotUtf8LeftAsItIs));
    if (lines.isEmpty())
        return;
    // These lines replace whatever the host's list held before.
    host_.errFilesListBox() = lines;
    lastBatchTitle_ = t.S(Text::CollectAllThumbnailCacheFilesFrom) + QLatin1Char(' ') + chosenFolder_;
    lastBatchErrors_ = lines;
    actions_.errorsShowfileLAct->setEnabled(true);
    // This is added to the found-count text that finishSearch set.
    statusTexts_[1] +=
        QStringLiteral(", ") + t.S(Text::ErrorsList) + QStringLiteral(": ") + QString::number(lines.size());
    buildStatusLine();
}

void TfileLocator1::finishSearch(int elapsedSeconds)
{
    const StringTable& t = host_.strings();
    statusTexts_[0] = t.S(Text::Root) + QStringLiteral(": ") + chosenFolder_;
    statusTexts_[1] = t.S(Text::Found) + QStringLiteral(": ") + QString::number(resultCount());
    statusTexts_[2] = t.S(Text::Time) + QStringLiteral(": ") + QString::number(elapsedSeconds) + QLatin1Char(' ')
        + t.S(Text::Seconds);
    buildStatusLine();
    showCard(LocatorCard::fileLCard);

    if (resultCount() > 0) {
        // With no kept list, the first row is chosen. If the kept list grew, the first new row is
        // chosen. Otherwise the earlier selection is kept, which can be -1, and then nothing is
        // selected.
        int index = previousSelection_;
        if (previousCount_ == -1)
            index = 0;
        else if (previousCount_ < resultCount())
            index = previousCount_;
        ListView2_->setFocus();
        if (index >= 0) {
            QTreeWidgetItem* item = ListView2_->topLevelItem(index);
            ListView2_->clearSelection();
            ListView2_->setCurrentItem(item);
            item->setSelected(true);
            ListView2_->scrollToItem(item);
            const ResultItem* result = resultAt(index);
            // The file is shown on its own only when the selection moved to a different row and
            // the file is no larger than the limit.
            if (index != previousSelection_ && result
                && locator::fileFacts(result->record().nativePath).size <= autoShowLimit_)
                showFilefileLActExecute();
        }
        ListView2_->viewport()->update();
    }
    updateActions();
}

void TfileLocator1::clearResultList()
{
    rootsList_.clear();
    ListView2_->clear();
    listedPaths_.clear();
    highestNumber_ = 0;
    fitColumns();
    // The list is left unsorted, with no column chosen.
    sortAscending_ = false;
    sortColumn_ = -1;
    retitleColumns();
    statusLabel2_->clear();
}
