// A store in use that lost one of its shared files, or a report row: what the next start makes of it.
#include "store_harness.h"

#include "base/log_sink.h"
#include "platform/sqlite_file.h"
#include "report_store/store_repair.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace report_store;

namespace {

const QString kRestored = QStringLiteral("Restored Custom Thumbnail Database");

SourceRow cacheFile(const QString& name)
{
    SourceRow source = someCache();
    source.FileName = name;
    return source;
}

// Every thumbnail names the cache file it came from in its OriginalName, so that a row shown as coming
// from another file is seen. Each cache file has entries of the same keys: only the source tells them apart.
ContentRow entry(const QString& cache, int item)
{
    ContentRow fields;
    fields.Number = item + 1;
    fields.InternalFileKey = QStringLiteral("key-%1").arg(item);
    fields.OriginalName = cache + QLatin1Char('#') + QString::number(item);
    return fields;
}

QString cacheOf(const ContentRow& row)
{
    return row.OriginalName.section(QLatin1Char('#'), 0, 0);
}

// `count` thumbnails of `cache` added to report `reportId` in one batch, as the main window adds them:
// the outcome of each.
std::vector<AddResult> addFrom(StoreHarness& store, int reportId, const QString& cache, int count)
{
    const auto batch = store.store->beginAdd(cacheFile(cache));
    std::vector<AddResult> results;
    for (int item = 0; item < count; ++item)
        results.push_back(
            batch->add(reportId, (cache + QString::number(item)).toUtf8().repeated(30), entry(cache, item)));
    EXPECT_TRUE(batch->commit().isEmpty());
    return results;
}

std::vector<int> idsOf(const std::vector<ContentRow>& rows)
{
    std::vector<int> ids;
    for (const ContentRow& row : rows)
        ids.push_back(row.Id);
    return ids;
}

// The store every case starts from: report 1 ("Case 1") holds three thumbnails of thumbcache_256.db
// (its newest, the fourth, deleted again), report 2 three of thumbcache_96.db, and report 3 was made
// and deleted.
void fillStore(StoreHarness& store)
{
    ASSERT_TRUE(store.start());
    ASSERT_EQ(store.makeReport(), 2);
    for (const AddResult& added : addFrom(store, 1, QStringLiteral("thumbcache_256.db"), 4))
        ASSERT_EQ(added.outcome, AddOutcome::Added) << added.error.toStdString();
    ASSERT_TRUE(store.store->deleteRow(1, 4));
    for (const AddResult& added : addFrom(store, 2, QStringLiteral("thumbcache_96.db"), 3))
        ASSERT_EQ(added.outcome, AddOutcome::Added) << added.error.toStdString();
    ASSERT_EQ(store.makeReport(), 3);
    ASSERT_TRUE(store.store->deleteReport(3));
    ASSERT_TRUE(store.store->setReportTexts(1, QStringLiteral("Case 1"), QStringLiteral("first")));
}

enum class Damage { emptied, tableDropped, removed };

void damage(const QString& path, Damage how)
{
    switch (how) {
    case Damage::emptied:
        ASSERT_TRUE(fixtures::writeFile(path, {}));
        break;
    case Damage::tableDropped:
        platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting)
            ->execute(QStringLiteral("DROP TABLE recordset"));
        break;
    case Damage::removed:
        ASSERT_TRUE(QFile::remove(path));
        break;
    }
}

// The copies of `name` kept beside the store.
QStringList keptCopies(const StoreHarness& store, const QString& name)
{
    const QRegularExpression kept(QLatin1Char('^') + QRegularExpression::escape(name)
                                  + QStringLiteral("\\.damaged-\\d{8}-\\d{6}(-\\d+)?$"));
    QStringList copies;
    for (const QString& file : store.files())
        if (kept.match(file).hasMatch())
            copies << file;
    return copies;
}

bool anyLine(const QStringList& lines, const std::function<bool(const QString&)>& matches)
{
    return std::any_of(lines.begin(), lines.end(), matches);
}

} // namespace

// Each shared file emptied, without its table, or gone, in a store in use, also with the start stopped
// after each of its steps: nothing the store holds is hidden, no row is shown as coming from another
// cache file, no Id of anything still stored is given again, the damaged file is kept, and the error
// list says what was found and done.
TEST(StoreRepair, ASharedFileLostFromAStoreInUseIsKeptAndMadeAgainFromWhatTheStoreHolds)
{
    const std::optional<StoreStep> stops[] = {std::nullopt, StoreStep::servicerFileMade, StoreStep::fileInfoFileMade,
                                              StoreStep::reportsFileMade, StoreStep::reportRowsRestored};
    for (const QString& name : {servicerFileName(), fileInfoFileName(), reportsFileName()}) {
        for (const Damage how : {Damage::emptied, Damage::tableDropped, Damage::removed}) {
            for (const std::optional<StoreStep>& stop : stops) {
                // Where the start stops does not depend on how the file was lost: one way is enough.
                if (stop && how != Damage::emptied)
                    continue;
                SCOPED_TRACE(name.toStdString() + " damage " + std::to_string(int(how)) + " stop "
                             + (stop ? std::to_string(int(*stop)) : std::string("none")));
                StoreHarness store;
                fillStore(store);
                const QString path = store.path(name);
                damage(path, how);
                const QByteArray damaged = store.bytes(name);
                if (stop) {
                    ASSERT_TRUE(stopAfter(store, *stop,
                                          [&store](ReportStore& s) { s.openReportDatabases(store.startUpTexts()); }));
                }
                store.reopen();
                const auto started = store.start();
                ASSERT_TRUE(started) << started.errorText().toStdString();
                MemoryLogSink log;
                const QStringList lines = startUpErrorLines(*started, store.previousFolder, store.strings, log);
                EXPECT_FALSE(started->firstStart);
                EXPECT_EQ(started->defaultReport, 0);

                // Nothing hidden: both reports with every row; the deleted report stays deleted.
                const bool reportsLost = name == reportsFileName();
                const auto reports = store.store->reports();
                ASSERT_TRUE(reports);
                ASSERT_EQ(reports->size(), 2u);
                EXPECT_EQ((*reports)[0].Id, 1);
                EXPECT_EQ((*reports)[1].Id, 2);
                EXPECT_EQ((*reports)[0].ReportName, reportsLost ? kRestored + QStringLiteral(" 1") : "Case 1");
                EXPECT_EQ((*reports)[1].ReportName, reportsLost ? kRestored + QStringLiteral(" 2") : QString());
                EXPECT_EQ(idsOf(*store.store->rows(1)), (std::vector<int>{1, 2, 3}));
                EXPECT_EQ(idsOf(*store.store->rows(2)), (std::vector<int>{1, 2, 3}));

                // The damaged file is kept as it was found.
                const QStringList copies = keptCopies(store, name);
                if (how == Damage::removed) {
                    EXPECT_TRUE(copies.isEmpty());
                } else {
                    ASSERT_FALSE(copies.isEmpty());
                    for (const QString& copy : copies)
                        EXPECT_EQ(store.bytes(copy), damaged) << copy.toStdString();
                    if (!stop) {
                        EXPECT_EQ(copies.size(), 1);
                    }
                }

                // The error list says what was found and what was done; a start stopped after the file
                // was made again has told it already, and the rows it gives back are told again.
                const StoreStep made = name == servicerFileName() ? StoreStep::servicerFileMade
                    : name == fileInfoFileName()                  ? StoreStep::fileInfoFileMade
                                                                  : StoreStep::reportsFileMade;
                if (!stop || int(*stop) < int(made)) {
                    ASSERT_EQ(started->remade.size(), 1u);
                    EXPECT_EQ(started->remade[0].found,
                              how == Damage::emptied            ? StoreFileState::empty
                                  : how == Damage::tableDropped ? StoreFileState::withoutTable
                                                                : StoreFileState::missing);
                    const QString said = how == Damage::removed
                        ? QStringLiteral(": Not found. ")
                        : QStringLiteral(": Found empty or without its table, and kept as ")
                            + store.path(copies.value(copies.size() - 1)) + QStringLiteral(". ");
                    EXPECT_TRUE(anyLine(lines, [&](const QString& line) {
                        return line.startsWith(path + said
                                               + QStringLiteral("Made again from what the store still holds."));
                    })) << lines.join(QLatin1Char('\n')).toStdString();
                }
                if (reportsLost && (!stop || *stop != StoreStep::reportRowsRestored)) {
                    EXPECT_EQ(started->restored, (std::vector<int>{1, 2}));
                    EXPECT_TRUE(lines.contains(kRestored + QStringLiteral(" 1")));
                    EXPECT_TRUE(lines.contains(kRestored + QStringLiteral(" 2")));
                }
                if (!stop && name == servicerFileName()) {
                    EXPECT_TRUE(anyLine(lines, [](const QString& line) {
                        return line.endsWith(QStringLiteral("Ids of reports and thumbnails deleted before may be "
                                                            "given again, since nothing records them."));
                    }));
                }
                if (!stop && name == fileInfoFileName()) {
                    EXPECT_TRUE(anyLine(lines, [](const QString& line) {
                        return line.endsWith(
                            QStringLiteral("Thumbnails stored before show their source file as unknown."));
                    }));
                }

                // No Id of anything still stored is given again. Only a lost servicer.zub forgets the
                // Ids of the deleted report and the deleted row.
                const bool servicerLost = name == servicerFileName();
                EXPECT_EQ(store.makeReport(), servicerLost ? 3 : 4);
                const auto added = addFrom(store, 1, QStringLiteral("thumbcache_32.db"), 2);
                ASSERT_EQ(added.size(), 2u);
                for (const AddResult& result : added)
                    EXPECT_EQ(result.outcome, AddOutcome::Added) << "a new cache file's entries are its own";
                EXPECT_EQ(added[0].contentId, servicerLost ? 4 : 5);
                EXPECT_EQ(added[1].contentId, servicerLost ? 5 : 6);

                // No row is shown as coming from another cache file: each names its own file's row, or one
                // that is gone (then no file has that Id), and the new file has an Id of its own.
                const auto sources = store.store->sources();
                ASSERT_TRUE(sources);
                for (int reportId : {1, 2}) {
                    const auto rows = store.store->rows(reportId);
                    ASSERT_TRUE(rows);
                    for (const ContentRow& row : *rows) {
                        const auto source = std::find_if(sources->begin(), sources->end(), [&](const SourceRow& s) {
                            return s.Id == row.originalThumbsDbId;
                        });
                        if (source == sources->end()) {
                            EXPECT_TRUE(name == fileInfoFileName()
                                        && cacheOf(row) != QStringLiteral("thumbcache_32.db"))
                                << row.OriginalName.toStdString() << " has lost its source";
                        } else {
                            EXPECT_EQ(source->FileName, cacheOf(row)) << row.OriginalName.toStdString();
                        }
                    }
                }
                EXPECT_EQ(sources->back().FileName, QStringLiteral("thumbcache_32.db"));
                EXPECT_EQ(sources->back().Id, 3);

                // A later start finds a whole store and says nothing.
                store.reopen();
                const auto again = store.start();
                ASSERT_TRUE(again);
                EXPECT_TRUE(again->remade.empty());
                EXPECT_TRUE(again->restored.empty());
                EXPECT_EQ(store.store->reports()->size(), 3u);
            }
        }
    }
}

// Report files left without their row (a store an earlier version left so, or a row lost alone) get it
// back named as restored; a report deleted (its servicer row alone) stays deleted, and one that was
// being made is finished with its own texts.
TEST(StoreRepair, AReportWhoseFilesStayedWithoutItsRowGetsItBack)
{
    StoreHarness store;
    fillStore(store);
    ASSERT_TRUE(deleteWhere(store.path(reportsFileName()), fields::reports::kId, 2) == 1);
    // Report 4 was being made with the default texts when its start stopped: its container is there.
    ASSERT_TRUE(
        stopAfter(store, StoreStep::containerMade, [&store](ReportStore& s) { s.makeReport(store.defaultTexts()); }));
    store.reopen();
    const auto started = store.start();
    ASSERT_TRUE(started) << started.errorText().toStdString();
    EXPECT_EQ(started->finished, std::vector<int>{4});
    EXPECT_EQ(started->restored, std::vector<int>{2});
    EXPECT_TRUE(started->remade.empty());
    QStringList names;
    const auto reports = store.store->reports();
    ASSERT_TRUE(reports);
    for (const ReportRow& row : *reports)
        names << QString::number(row.Id) + QLatin1Char('|') + row.ReportName;
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("1|Case 1"), QStringLiteral("4|Default Custom Thumbnail Database"),
                           QStringLiteral("2|") + kRestored + QStringLiteral(" 2")}));
    EXPECT_EQ(idsOf(*store.store->rows(2)), (std::vector<int>{1, 2, 3}));
    MemoryLogSink log;
    EXPECT_EQ(startUpErrorLines(*started, store.previousFolder, store.strings, log),
              QStringList{kRestored + QStringLiteral(" 2")});
}

// A damaged file is never written over, and its copy never takes a name that is there already.
TEST(StoreRepair, TheKeptCopyTakesAFreeName)
{
    StoreHarness store;
    const QString path = store.path(QStringLiteral("fileinfo.zub"));
    ASSERT_TRUE(fixtures::writeFile(path, QByteArrayLiteral("lost")));
    const QDateTime now(QDate(2024, 3, 5), QTime(6, 7, 8));
    const QString stamped = path + QStringLiteral(".damaged-20240305-060708");
    ASSERT_TRUE(fixtures::writeFile(stamped, QByteArrayLiteral("kept before")));
    ASSERT_TRUE(QFile::link(store.root.filePath(QStringLiteral("nowhere")), stamped + QStringLiteral("-1")));

    EXPECT_EQ(start_up::keepDamagedFile(path, now), stamped + QStringLiteral("-2"));
    EXPECT_EQ(store.bytes(QStringLiteral("fileinfo.zub.damaged-20240305-060708-2")), QByteArrayLiteral("lost"));
    EXPECT_EQ(store.bytes(QStringLiteral("fileinfo.zub.damaged-20240305-060708")), QByteArrayLiteral("kept before"));
    EXPECT_EQ(store.bytes(QStringLiteral("fileinfo.zub")), QByteArrayLiteral("lost"));
}
