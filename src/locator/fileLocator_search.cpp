#include "locator/fileLocator.h"

#include "base/log_sink.h"
#include "base/progress_ticker.h"
#include "base/string_table.h"
#include "locator/disk_search.h"
#include "locator/locator_host.h"
#include "locator/locator_progress.h"
#include "platform/dialogs.h"
#include "ui/widgets/activity_indicator.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

using locator::ResultRecord;

void TfileLocator1::searchAllfileLActExecute()
{
    if (isBusy())
        return;
    // From here on the window counts as busy, so that an activation while a dialog of this search is
    // open starts no second one.
    searchStarting_ = true;
    auto notStarting = qScopeGuard([this] { searchStarting_ = false; });
    const StringTable& t = host_.strings();
    statusTexts[3].clear();
    previousSelection_ = -1;
    previousCount_ = -1;
    captionLabel2->setText(t.S(Text::Found) + QStringLiteral(": "));

    const std::optional<QString> folder = host_.dialogs().chooseFolder(t.S(Text::CollectAllThumbnailCacheFilesFrom), QString());
    if (!folder || folder->isEmpty())
        return;
    chosenFolder = *folder;

    searchMasks_.clear();
    for (const QString& mask : options_.chooseMasks(maskListBox))
        if (!mask.isEmpty())
            searchMasks_.append(mask);
    if (searchMasks_.isEmpty())
        return;

    if (resultCount() > 0) {
        const platform::Button answer = host_.dialogs().message(platform::MessageKind::Question, t.S(Text::CollectAllThumbnailCacheFilesFrom), t.S(Text::ClearList),
                                                                 {platform::Button::Yes, platform::Button::No});
        if (answer == platform::Button::Yes) {
            clearResultList();
        } else {
            previousCount_ = resultCount();
            previousSelection_ = selectedIndex();
        }
    }
    rootsList.append(chosenFolder);
    showProgressWidgets(false);
    ActivityIndicator1->setVisible(host_.osMajorVersion() >= 6);
    host_.closeCurrentCache();
    startTick_.start();
    showCard(QStringLiteral("progressCard"));
    notStarting.dismiss();
    searchStarting_ = false;
    runSearch();
    update();
}

void TfileLocator1::showFoundCount()
{
    statusLabel2->setText(QString::number(foundCount_));
    ActivityIndicator1->update();
    QCoreApplication::processEvents();
}

void TfileLocator1::runSearch()
{
    foundCount_ = 0;
    showFoundCount();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The count is redrawn as time passes, not per candidate: a disk holds thousands of them.
    ProgressPace pace;
    pace.restart(progressClock());
    const std::optional<QStringList> walked = locator::findCacheFiles(chosenFolder, [&](const QString& name) {
        QCoreApplication::processEvents();
        const bool accepted = locator::matchesAnyMask(name, searchMasks_);
        if (accepted)
            ++foundCount_;
        if (pace.due(progressClock()))
            showFoundCount();
        return accepted;
    });
    showFoundCount();
    QApplication::restoreOverrideCursor();
    if (!walked) {
        // A root that is gone lists nothing: the files of an earlier walk are not this search's results.
        host_.log().writeLog(LogCode::caught, QString(), host_.strings().S(Text::IncorrectPath) + QStringLiteral(": ") + chosenFolder);
        foundFiles_.clear();
    } else {
        foundFiles_ = *walked;
    }
    const qsizetype n = foundFiles_.size();
    locator::ProgressCardSink card(*this, QString());
    std::optional<ProgressTicker> percent;
    if (n > fileProgressThreshold) {
        percent.emplace(card);
        percent->start(n);
    }
    ListView2->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < n; ++i) {
        addFoundFile(foundFiles_.at(i));
        if (percent)
            percent->tick(i);
    }
    percent.reset();
    ListView2->setUpdatesEnabled(true);
    finishSearch(static_cast<int>(startTick_.elapsed() / 1000));
    if (!walked) {
        const StringTable& t = host_.strings();
        host_.dialogs().message(platform::MessageKind::Error, t.S(Text::CollectAllThumbnailCacheFilesFrom), t.S(Text::IncorrectPath) + QStringLiteral(": ") + chosenFolder,
                                {platform::Button::Ok});
    }
}

void TfileLocator1::addFoundFile(const QString& fullPath)
{
    const locator::FileFacts facts = locator::fileFacts(fullPath);
    const QFileInfo info(fullPath);
    ResultRecord record;
    record.name = info.fileName();
    record.folder = fullPath.left(fullPath.size() - record.name.size());
    record.fullPath = fullPath;
    record.size = facts.size;
    record.modified = facts.modified;
    addResultItem(std::move(record));
    statusLabel2->setText(QString::number(resultCount()));
}

void TfileLocator1::addResultItem(ResultRecord record)
{
    int greatest = 0;
    for (int i = 0; i < resultCount(); ++i) {
        if (const ResultItem* item = resultAt(i)) {
            if (item->record().fullPath == record.fullPath)
                return;
            greatest = std::max(greatest, item->record().number);
        }
    }
    record.number = greatest + 1;
    ListView2->addTopLevelItem(new ResultItem(std::move(record)));
    statusLabel2->setText(QString::number(resultCount()));
}

void TfileLocator1::finishSearch(int elapsedSeconds)
{
    const StringTable& t = host_.strings();
    statusTexts[0] = t.S(Text::Root) + QStringLiteral(": ") + chosenFolder;
    statusTexts[1] = t.S(Text::Found) + QStringLiteral(": ") + QString::number(resultCount());
    statusTexts[2] = t.S(Text::Time) + QStringLiteral(": ") + QString::number(elapsedSeconds) + QLatin1Char(' ') + t.S(Text::Seconds);
    buildStatusLine();
    showCard(QStringLiteral("fileLCard"));

    if (resultCount() > 0) {
        int index = previousSelection_;
        if (previousCount_ == -1)
            index = 0;
        else if (previousCount_ < resultCount())
            index = previousCount_;
        ListView2->setFocus();
        if (index >= 0) {
            QTreeWidgetItem* item = ListView2->topLevelItem(index);
            ListView2->clearSelection();
            ListView2->setCurrentItem(item);
            item->setSelected(true);
            ListView2->scrollToItem(item);
            const ResultItem* result = resultAt(index);
            if (index != previousSelection_ && result
                && locator::fileFacts(result->record().fullPath).size <= autoShowLimit)
                showFilefileLActExecute();
        }
        ListView2->viewport()->update();
    }
    updateActions();
}

void TfileLocator1::clearResultList()
{
    rootsList.clear();
    ListView2->clear();
    sortAscending = false;
    sortColumn = -1;
    retitleColumns();
    statusLabel2->clear();
}
