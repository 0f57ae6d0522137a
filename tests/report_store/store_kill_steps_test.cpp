// The store's changes that take several steps on several files (the import of the previous store, a
// report's deletion, a start that makes a lost shared file again), each killed right after every one of
// its lasting steps in turn, and the store then started again: it must come to what the uninterrupted
// change gives, and say what an uninterrupted start says.
#include "store_harness.h"

#include "base/log_sink.h"
#include "platform/md5.h"
#include "report_store/store_ledger.h"
#include "support/extract_fixtures.h"
#include "support/lasting_calls.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

using namespace report_store;

namespace {

// A kept copy's name with its stamp left out, so that runs at different times compare.
QString withoutStamp(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("\\.damaged-\\d{8}-\\d{6}(-\\d+)?"));
    return text.replace(stamp, QStringLiteral(".damaged-*"));
}

// What a store folder holds, file by file: a store file's rows, any other file's MD5. The kept copies of
// one file stand under one name; "differ" when they do not all hold the same bytes.
std::map<QString, QString> contentsOf(const QString& folder)
{
    std::map<QString, QString> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = QDir(folder).filePath(name);
        QString described;
        try {
            if (!name.startsWith(QStringLiteral("thumbs")) && name.endsWith(QStringLiteral(".zub")))
                described = rowsOf(path).join(QLatin1Char('\n'));
        } catch (const std::exception&) {
        }
        if (described.isEmpty())
            described = platform::md5Hex(fixtures::readWholeFile(path));
        const auto [at, added] = contents.emplace(withoutStamp(name), described);
        if (!added && at->second != described)
            at->second = QStringLiteral("differ");
    }
    return contents;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

QString joined(const std::map<QString, QString>& contents)
{
    QStringList lines;
    for (const auto& [name, described] : contents)
        lines << name + QStringLiteral(" = ") + described.left(300);
    return lines.join(QLatin1Char('\n'));
}

// A start of the store in `folder`, as the report window starts it: what it said, its stamps left out,
// and then told, so that the next start says only what is new. Empty with "failed: " when it failed.
QStringList startAndTell(const StoreHarness& harness, const QString& folder)
{
    ReportStore store(folder, harness.previousFolder);
    const auto started = store.openReportDatabases(harness.startUpTexts());
    if (!started)
        return {QStringLiteral("failed: ") + started.errorText()};
    MemoryLogSink log;
    QStringList lines;
    for (const QString& line : startUpErrorLines(*started, folder, harness.previousFolder, harness.strings, log))
        lines << withoutStamp(line).replace(folder, QStringLiteral("<store>"));
    EXPECT_TRUE(store.startUpTold());
    return lines;
}

// Runs `change` on the store in a copy of `original` once to its end, then once killed after each of its
// lasting steps; after each kill the store is started twice. `check` judges each result against the
// uninterrupted one (`whole`) with what the first start after the kill said; returns the steps tried.
long killAtEveryStep(const StoreHarness& harness, const QString& original,
                     const std::function<void(ReportStore& store)>& change,
                     const std::function<void(long step, const QString& folder, const QStringList& said)>& check)
{
    const QString whole = harness.root.filePath(QStringLiteral("whole"));
    copyFolder(original, whole);
    const long steps = fixtures::lastingCallsOf([&] {
        ReportStore store(whole, harness.previousFolder);
        change(store);
    });
    EXPECT_GT(steps, 0);
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed after lasting step " + std::to_string(step) + " of " + std::to_string(steps));
        const QString folder = harness.root.filePath(QStringLiteral("killed%1").arg(step));
        copyFolder(original, folder);
        EXPECT_TRUE(fixtures::killedAfterLastingCall(step, [&] {
            ReportStore store(folder, harness.previousFolder);
            change(store);
        }));
        const QStringList said = startAndTell(harness, folder);
        check(step, folder, said);
        // A second start after that finds the store whole and has nothing more to say.
        EXPECT_EQ(startAndTell(harness, folder), QStringList());
        QDir(folder).removeRecursively();
    }
    return steps;
}

// The store every deletion and repair starts from: report 1 ("Case 1") holds three thumbnails, report 2
// two, and report 3 was made and deleted.
void fillStore(StoreHarness& store)
{
    ASSERT_TRUE(store.start());
    ASSERT_TRUE(store.store->startUpTold());
    ASSERT_EQ(store.makeReport(), 2);
    for (int reportId : {1, 2}) {
        const auto batch = store.store->beginAdd(someCache());
        for (int item = 0; item < 5 - reportId; ++item) {
            ContentRow row;
            row.Number = item + 1;
            row.InternalFileKey = QStringLiteral("key-%1-%2").arg(reportId).arg(item);
            ASSERT_EQ(batch->add(reportId, QByteArray(300 + item, char('a' + item + reportId)), row).outcome,
                      AddOutcome::Added);
        }
        ASSERT_TRUE(batch->commit().isEmpty());
    }
    ASSERT_EQ(store.makeReport(), 3);
    ASSERT_TRUE(store.store->deleteReport(3));
    ASSERT_TRUE(store.store->setReportTexts(1, QStringLiteral("Case 1"), QStringLiteral("first")));
    store.store.reset();
}

} // namespace

// A first start that imports a previous store of three reports, killed after each of its steps: the next
// start sets aside what the stopped import wrote and imports again, to the very store an uninterrupted
// import gives, with no half-copied file left and the previous store unchanged.
TEST(StoreKillSteps, AnImportStoppedAnywhereIsRunAgainToTheWholeStore)
{
    StoreHarness harness;
    writePreviousStore(harness.previousFolder, {1, 2, 4, 5}, {1, 2, 4});
    const auto previous = contentsOf(harness.previousFolder);
    const QString empty = harness.root.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const auto firstStart = [&harness](ReportStore& store) { store.openReportDatabases(harness.startUpTexts()); };

    const QString reference = harness.root.filePath(QStringLiteral("reference"));
    copyFolder(empty, reference);
    const QStringList wholeSaid = startAndTell(harness, reference);
    const auto whole = contentsOf(reference);
    ASSERT_EQ(rowsOf(QDir(reference).filePath(reportsFileName())).size(), 3) << joined(whole).toStdString();
    ASSERT_TRUE(whole.count(QStringLiteral("thumbs4.zub")));

    const long steps =
        killAtEveryStep(harness, empty, firstStart, [&](long, const QString& folder, const QStringList& said) {
            EXPECT_EQ(contentsOf(folder), whole) << joined(contentsOf(folder)).toStdString();
            EXPECT_EQ(said, wholeSaid);
        });
    EXPECT_GT(steps, 20);
    EXPECT_EQ(contentsOf(harness.previousFolder), previous) << "the previous store is only read";
}

// A deletion killed after each of its steps: the next start shows the report whole, as before the
// deletion, or gone with all its files; never half. Either way the store takes adds again.
TEST(StoreKillSteps, ADeletionStoppedAnywhereLeavesTheReportWholeOrGone)
{
    StoreHarness harness;
    fillStore(harness);
    const auto before = contentsOf(harness.storeFolder);
    const QString deleted = harness.root.filePath(QStringLiteral("deleted"));
    copyFolder(harness.storeFolder, deleted);
    {
        ReportStore store(deleted, harness.previousFolder);
        ASSERT_TRUE(store.openReportDatabases(harness.startUpTexts()));
        ASSERT_TRUE(store.deleteReport(2));
    }
    const auto after = contentsOf(deleted);
    ASSERT_FALSE(after.count(QStringLiteral("content2.zub")) || after.count(QStringLiteral("thumbs2.zub")));

    int keptWhole = 0;
    int gone = 0;
    killAtEveryStep(
        harness, harness.storeFolder,
        [&harness](ReportStore& store) {
            store.openReportDatabases(harness.startUpTexts());
            store.deleteReport(2);
        },
        [&](long, const QString& folder, const QStringList& said) {
            EXPECT_EQ(said, QStringList());
            const auto found = contentsOf(folder);
            if (found == before) {
                ++keptWhole;
            } else {
                EXPECT_EQ(found, after) << joined(found).toStdString();
                ++gone;
            }
            // Whole or gone, the store takes adds: to report 2 while it is there, to report 1 always.
            ReportStore store(folder, harness.previousFolder);
            ASSERT_TRUE(store.openReportDatabases(harness.startUpTexts()));
            const auto batch = store.beginAdd(someCache());
            for (int reportId : {1, 2}) {
                if (reportId == 2 && found != before)
                    continue;
                ContentRow row;
                row.InternalFileKey = QStringLiteral("new");
                EXPECT_EQ(batch->add(reportId, QByteArray(500, 'n'), row).outcome, AddOutcome::Added);
            }
            EXPECT_TRUE(batch->commit().isEmpty());
        });
    EXPECT_GT(keptWhole, 0);
    EXPECT_GT(gone, 0);
}

namespace {

// A start that keeps the damaged shared file `name` and makes it again, killed after each of its steps:
// the next start comes to the same store and says what the uninterrupted start says, with what was found
// at the first start ("Not found", "Found empty", ...), never what a stopped start left half made. The
// ways of damage each take their own path: nothing to keep, a file of the start's own making, and bytes
// that are never its making.
void checkRepairStoppedAnywhere(const QString& name)
{
    struct Damage {
        const char* name;
        std::function<void(const QString& path)> apply;
    };
    const std::vector<Damage> damages = {
        {"emptied", [](const QString& path) { ASSERT_TRUE(fixtures::writeFile(path, {})); }},
        {"removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes;
             for (int i = 0; i < 8192; ++i)
                 bytes.append(char((i * 7919 + 13) % 251));
             ASSERT_TRUE(fixtures::writeFile(path, bytes));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(name.toStdString() + " " + damage.name);
        StoreHarness harness;
        fillStore(harness);
        damage.apply(harness.path(name));
        const QString reference = harness.root.filePath(QStringLiteral("reference"));
        copyFolder(harness.storeFolder, reference);
        const QStringList wholeSaid = startAndTell(harness, reference);
        const auto whole = contentsOf(reference);
        ASSERT_FALSE(wholeSaid.isEmpty());
        ASSERT_FALSE(wholeSaid.first().startsWith(QStringLiteral("failed")))
            << wholeSaid.join(QLatin1Char('\n')).toStdString();
        killAtEveryStep(
            harness, harness.storeFolder,
            [&harness](ReportStore& store) { store.openReportDatabases(harness.startUpTexts()); },
            [&](long, const QString& folder, const QStringList& said) {
                EXPECT_EQ(said, wholeSaid);
                EXPECT_EQ(contentsOf(folder), whole) << joined(contentsOf(folder)).toStdString();
            });
    }
}

} // namespace

TEST(StoreKillSteps, AServicerRepairStoppedAnywhereIsFinishedAndSaid)
{
    checkRepairStoppedAnywhere(servicerFileName());
}

TEST(StoreKillSteps, AFileInfoRepairStoppedAnywhereIsFinishedAndSaid)
{
    checkRepairStoppedAnywhere(fileInfoFileName());
}

TEST(StoreKillSteps, AReportsRepairStoppedAnywhereIsFinishedAndSaid)
{
    checkRepairStoppedAnywhere(reportsFileName());
}
