/*
 * Drives runBatch through a Batch fixture that bundles scripted ticked items, a folder answer
 * counted per ask, a recording progress and a BusyState of its own, with a RecordingStep that
 * notes each item it is run on. The tests check the outcome chosen before any work is done
 * (nothing ticked, folder refused, busy elsewhere). They also check the order of step runs, the
 * hand-back of the written files to finish, the busy signal around the work, and the ten-item
 * threshold for showing the wait card.
 */
#include "base/batch_runner.h"

#include "base/busy_state.h"
#include "support/engine_harness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

namespace {

// Reports items by membership in a set, so any item number not in `ticked`, including one beyond
// `count`, reads as unticked.
class TickedItems final : public BatchItems {
public:
    TickedItems(int count, std::set<int> ticked) : count_(count), ticked_(std::move(ticked)) {}
    int count() const override { return count_; }
    bool isTicked(int item) const override { return ticked_.count(item) != 0; }

private:
    int count_;
    std::set<int> ticked_;
};

// Answers every ask with the same value and counts the asks in `asked`; std::nullopt stands for a
// refused folder, which the tests expect to end the batch as NoFolder.
class ScriptedFolder {
public:
    explicit ScriptedFolder(std::optional<QString> answer) : answer_(std::move(answer)) {}
    std::optional<QString> operator()()
    {
        ++asked;
        return answer_;
    }
    int asked = 0;

private:
    std::optional<QString> answer_;
};

// Writes "<folder>item<n>" for every item except those it is told write nothing.
class RecordingStep final : public BatchStep {
public:
    explicit RecordingStep(std::set<int> silent = {}, BusyState* busy = nullptr)
        : silent_(std::move(silent)), busy_(busy)
    {}
    std::optional<WrittenFile> run(int item, const QString& folder) override
    {
        ran.push_back(item);
        // An AND over every run: one run outside the busy state leaves it false, and with no run
        // at all it stays true, so the tests that check it also check `ran`.
        if (busy_)
            busyWhileRunning = busyWhileRunning && busy_->isBusy();
        if (silent_.count(item))
            return std::nullopt;
        return WrittenFile{folder + QStringLiteral("item%1").arg(item), QStringLiteral("picture %1").arg(item)};
    }
    // The runner calls this only when something was written (see NoSummaryWhenNothingWasWritten),
    // so finishedFolder stays empty otherwise.
    void finish(const QString& folder, const std::vector<WrittenFile>& written) override
    {
        finishedFolder = folder;
        summary = written;
        if (busy_)
            busyInSummary = busy_->isBusy();
    }

    std::vector<int> ran;
    QString finishedFolder;
    std::vector<WrittenFile> summary;
    bool busyWhileRunning = true;
    bool busyInSummary = false;

private:
    std::set<int> silent_;
    BusyState* busy_;
};

struct Batch {
    // The default folder ends in a slash because RecordingStep joins folder and name with no
    // separator, giving "/out/item1".
    Batch(int count, std::set<int> ticked, std::optional<QString> folder = QStringLiteral("/out/"))
        : items(count, std::move(ticked)), folders(std::move(folder))
    {}
    BatchResult run(BatchStep& step)
    {
        // The chooser captures `this` so each ask lands on `folders` and is counted there; the
        // Batch must outlive the run.
        const BatchFolderChooser chooseFolder = [this] { return folders(); };
        // The last field names the card the batch hands back to; that hand-back is what ends a
        // shown wait card.
        return runBatch({items, chooseFolder, progress, busy, QStringLiteral("galleryCard")}, step);
    }

    TickedItems items;
    ScriptedFolder folders;
    RecordingProgress progress;
    BusyState busy;
};

} // namespace

TEST(BatchRunner, WalksTheTickedItemsInsideTheBusyStateAndHandsOnWhatWasWritten)
{
    // Six items, three ticked, item 3 silent: the step runs on 1, 3 and 4, and two files come
    // back.
    Batch batch(6, {1, 3, 4});
    QSignalSpy changes(&batch.busy, &BusyState::changed);
    RecordingStep step({3}, &batch.busy);
    const BatchResult result = batch.run(step);

    EXPECT_EQ(result.outcome, BatchOutcome::Ran);
    EXPECT_EQ(result.ticked, 3);
    EXPECT_EQ(step.ran, (std::vector<int>{1, 3, 4}));
    // Item 3 wrote nothing: it is absent, and the others keep their order.
    const std::vector<WrittenFile> expected{{QStringLiteral("/out/item1"), QStringLiteral("picture 1")},
                                            {QStringLiteral("/out/item4"), QStringLiteral("picture 4")}};
    EXPECT_EQ(result.written, expected);
    EXPECT_EQ(step.summary, expected);
    EXPECT_EQ(step.finishedFolder, QStringLiteral("/out/"));
    EXPECT_TRUE(step.busyWhileRunning);
    EXPECT_TRUE(step.busyInSummary);
    EXPECT_FALSE(batch.busy.isBusy());
    // Exactly two changes, on then off, show the busy state was entered once for the whole batch,
    // not once per item.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
    // A short batch keeps the wait card hidden but still lets events through.
    EXPECT_TRUE(batch.progress.calls.empty());
    EXPECT_GE(batch.progress.eventTurns, 6);
}

TEST(BatchRunner, StopsBeforeTheWorkWhenThereIsNothingToDoOrNoFolder)
{
    struct Case {
        const char* name;
        int count;
        std::set<int> ticked;
        std::optional<QString> folder;
        BatchOutcome outcome;
        int folderAsked;
    };
    // Folder asks are 0 when nothing is ticked because the ticks are checked before the folder is
    // asked for; a refusal is asked only once.
    const Case cases[] = {
        {"empty list", 0, {}, QStringLiteral("/out/"), BatchOutcome::NothingTicked, 0},
        {"nothing ticked", 5, {}, QStringLiteral("/out/"), BatchOutcome::NothingTicked, 0},
        {"folder refused", 5, {2}, std::nullopt, BatchOutcome::NoFolder, 1},
    };
    for (const Case& c : cases) {
        Batch batch(c.count, c.ticked, c.folder);
        RecordingStep step;
        const BatchResult result = batch.run(step);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(batch.folders.asked, c.folderAsked) << c.name;
        EXPECT_TRUE(step.ran.empty()) << c.name;
        EXPECT_TRUE(step.summary.empty()) << c.name;
        EXPECT_FALSE(batch.busy.isBusy()) << c.name;
    }
}

TEST(BatchRunner, RefusesWhileOtherWorkHoldsTheBusyState)
{
    Batch batch(4, {0, 1});
    RecordingStep step;
    // A scope held before the run makes the runner refuse without asking for a folder, and the
    // runner must not release a scope it did not take.
    const BusyScope other(batch.busy);
    const BatchResult result = batch.run(step);
    EXPECT_EQ(result.outcome, BatchOutcome::Busy);
    EXPECT_EQ(batch.folders.asked, 0);
    EXPECT_TRUE(step.ran.empty());
    EXPECT_TRUE(batch.busy.isBusy()) << "the other work's scope is left alone";
}

TEST(BatchRunner, NoSummaryWhenNothingWasWritten)
{
    Batch batch(3, {0, 2});
    // Every ticked item is silent, so nothing is written and finish must not be called.
    RecordingStep step({0, 2});
    const BatchResult result = batch.run(step);
    EXPECT_EQ(result.outcome, BatchOutcome::Ran);
    EXPECT_EQ(step.ran, (std::vector<int>{0, 2}));
    EXPECT_TRUE(result.written.empty());
    EXPECT_TRUE(step.finishedFolder.isEmpty());
}

TEST(BatchRunner, ShowsTheWaitCardAboveTenTickedItems)
{
    std::set<int> ticked;
    // Eleven ticked items, the even numbers 0 to 20, out of thirty: one above the threshold.
    for (int i = 0; i < 11; ++i)
        ticked.insert(i * 2);
    Batch batch(30, ticked);
    RecordingStep step;
    batch.run(step);
    // Shown, then ended once by the hand-back to the gallery card; the card pauses each time its
    // percentage rises, so a batch this quick moves it no further than that.
    ASSERT_EQ(batch.progress.calls.size(), 2u);
    // Progress counts ticked items, not list items: 0 of 11 at the start, 11 of 11 at the end.
    EXPECT_EQ(batch.progress.calls.front(), (std::pair<qint64, qint64>{0, 11}));
    EXPECT_EQ(batch.progress.calls.back(), (std::pair<qint64, qint64>{11, 11}));
    EXPECT_EQ(batch.progress.ends(), 1);

    // Exactly ten ticked items is not above the threshold, so no progress is reported.
    Batch ten(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    RecordingStep quiet;
    ten.run(quiet);
    EXPECT_TRUE(ten.progress.calls.empty());
}
