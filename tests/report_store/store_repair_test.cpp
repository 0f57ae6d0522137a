// A store in use that lost one of its shared files, or a report row: what the next start makes of it.
#include "store_harness.h"

#include "base/log_sink.h"
#include "platform/sqlite_file.h"
#include "report_store/store_repair.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <grp.h>
#include <sys/stat.h>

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
                const QStringList lines =
                    startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log);
                ASSERT_TRUE(store.store->startUpTold());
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

                // The error list says what was found and what was done, also when the start that did it was
                // stopped before it could say so, and what was found is what the first start found.
                ASSERT_EQ(started->findings.remade.size(), 1u);
                EXPECT_EQ(started->findings.remade[0].found,
                          how == Damage::emptied            ? StoreFileState::empty
                              : how == Damage::tableDropped ? StoreFileState::withoutTable
                                                            : StoreFileState::missing);
                const QString said = how == Damage::removed ? QStringLiteral(": Not found. ")
                    : how == Damage::emptied
                    ? QStringLiteral(": Found empty. Kept as ") + store.path(copies.value(0)) + QStringLiteral(". ")
                    : QStringLiteral(": Without its table. Kept as ") + store.path(copies.value(0))
                        + QStringLiteral(". ");
                EXPECT_TRUE(anyLine(lines, [&](const QString& line) {
                    return line.startsWith(path + said + QStringLiteral("Made again from what the store still holds."));
                })) << lines.join(QLatin1Char('\n')).toStdString();
                if (reportsLost) {
                    EXPECT_EQ(started->findings.restored, (std::vector<int>{1, 2}));
                    EXPECT_TRUE(lines.contains(kRestored + QStringLiteral(" 1")));
                    EXPECT_TRUE(lines.contains(kRestored + QStringLiteral(" 2")));
                }
                if (name == servicerFileName()) {
                    EXPECT_TRUE(anyLine(lines, [](const QString& line) {
                        return line.endsWith(QStringLiteral("Ids of reports and thumbnails deleted before may be "
                                                            "given again, since nothing records them."));
                    }));
                }
                if (name == fileInfoFileName()) {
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
                EXPECT_TRUE(again->findings.remade.empty());
                EXPECT_TRUE(again->findings.restored.empty());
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
    EXPECT_EQ(started->findings.restored, std::vector<int>{2});
    EXPECT_TRUE(started->findings.remade.empty());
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
    EXPECT_EQ(startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log),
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

// A shared file whose bytes cannot be read as its table is damage like an empty one: kept with its bytes
// as they were, named, and made again from what the store holds; nothing is ever written into it (a
// second name of the damaged file shows it unchanged).
TEST(StoreRepair, ASharedFileThatCannotBeReadAsItsTableIsKeptAsItWasAndMadeAgain)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> damage;
    };
    const auto randomBytes = [](int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes.append(char((i * 7919 + 17) % 256));
        return bytes;
    };
    const std::vector<Case> cases = {
        {"random bytes", [&](const QString& path) { ASSERT_TRUE(fixtures::writeFile(path, randomBytes(8192))); }},
        {"an SQLite header over random bytes",
         [&](const QString& path) {
             QByteArray bytes = fixtures::readWholeFile(path).left(100) + randomBytes(8092);
             ASSERT_TRUE(fixtures::writeFile(path, bytes));
         }},
        {"cut inside a page",
         [](const QString& path) { ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 1000)); }},
        {"a table of other fields",
         [](const QString& path) {
             const auto file = platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting);
             file->execute(QStringLiteral("DROP TABLE recordset"));
             file->execute(QStringLiteral("CREATE TABLE recordset (other INTEGER)"));
             file->execute(QStringLiteral("INSERT INTO recordset VALUES (7)"));
         }},
        {"a value its field cannot hold",
         [](const QString& path) {
             const auto file = platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting);
             const QString field = path.endsWith(servicerFileName()) ? QStringLiteral("report") : QStringLiteral("Id");
             file->execute(QStringLiteral("UPDATE recordset SET \"%1\" = 'not a number'").arg(field));
         }},
    };
    for (const QString& name : {servicerFileName(), fileInfoFileName(), reportsFileName()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(name.toStdString() + ": " + c.name);
            StoreHarness store;
            fillStore(store);
            store.reopen();
            const QString path = store.path(name);
            c.damage(path);
            const QByteArray damaged = store.bytes(name);
            const QString secondName = store.root.filePath(QStringLiteral("second-name"));
            ASSERT_TRUE(::link(QFile::encodeName(path).constData(), QFile::encodeName(secondName).constData()) == 0);

            const auto started = store.start();
            ASSERT_TRUE(started) << started.errorText().toStdString();
            MemoryLogSink log;
            const QStringList lines =
                startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log);
            const QStringList copies = keptCopies(store, name);
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(store.bytes(copies[0]), damaged);
            EXPECT_EQ(fixtures::readWholeFile(secondName), damaged) << "nothing is written into a damaged file";
            EXPECT_TRUE(anyLine(lines, [&](const QString& line) {
                return line.startsWith(path + QStringLiteral(": Cannot be read as its table. Kept as ")
                                       + store.path(copies[0])
                                       + QStringLiteral(". Made again from what the store still holds."));
            })) << lines.join(QLatin1Char('\n')).toStdString();

            // Every report is there with its rows, and no row of nothing beside them.
            const auto reports = store.store->reports();
            ASSERT_TRUE(reports);
            std::vector<int> ids;
            for (const ReportRow& row : *reports)
                ids.push_back(row.Id);
            EXPECT_EQ(ids, (std::vector<int>{1, 2}));
            EXPECT_EQ(idsOf(*store.store->rows(1)), (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(idsOf(*store.store->rows(2)), (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(store.makeReport(), name == servicerFileName() ? 3 : 4);
        }
    }
}

// A file out of reach for now (locked by another writer, or refused to this user) is not damage: the
// start fails naming the cause, and the file stays as it is, neither kept aside nor made again.
TEST(StoreRepair, AFileOutOfReachIsRefusedWithItsCauseAndLeftAsItIs)
{
    for (const QString& name : {servicerFileName(), fileInfoFileName(), reportsFileName()}) {
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(name.toStdString() + (locked ? " locked" : " refused"));
            StoreHarness store;
            fillStore(store);
            store.reopen();
            const QString path = store.path(name);
            const QByteArray before = store.bytes(name);
            const QStringList filesBefore = store.files();
            QString failure;
            if (locked) {
                const auto writer = platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting);
                writer->execute(QStringLiteral("BEGIN EXCLUSIVE"));
                const auto started = store.start();
                ASSERT_FALSE(started);
                failure = started.errorText();
                writer->execute(QStringLiteral("ROLLBACK"));
                EXPECT_TRUE(failure.contains(QStringLiteral("locked"))) << failure.toStdString();
            } else {
                // Refused to a user without the rights to read it: root reads everything, so the start runs
                // as another user then.
                ASSERT_TRUE(QFile::setPermissions(store.root.path(),
                                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther
                                                      | QFileDevice::ReadOther));
                ASSERT_EQ(::chmod(QFile::encodeName(store.storeFolder).constData(), 0777), 0);
                for (const QString& file : store.files())
                    ASSERT_EQ(::chmod(QFile::encodeName(store.path(file)).constData(), file == name ? 0 : 0666), 0);
                int channel[2];
                ASSERT_EQ(::pipe(channel), 0);
                const pid_t child = ::fork();
                if (child == 0) {
                    ::close(channel[0]);
                    // Neither root's user nor its group: a group of the folders' own would be let in by its bits.
                    if (::getuid() == 0
                        && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                        ::_exit(3);
                    report_store::ReportStore other(store.storeFolder, store.previousFolder);
                    const auto started = other.openReportDatabases(store.startUpTexts());
                    const QByteArray said = started ? QByteArray("started") : started.errorText().toUtf8();
                    [[maybe_unused]] const auto wrote = ::write(channel[1], said.constData(), size_t(said.size()));
                    ::_exit(0);
                }
                ::close(channel[1]);
                QByteArray said;
                char buffer[512];
                for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
                    said.append(buffer, got);
                ::close(channel[0]);
                ::waitpid(child, nullptr, 0);
                failure = QString::fromUtf8(said);
                EXPECT_TRUE(failure.startsWith(path + QStringLiteral(": cannot be opened: "))) << failure.toStdString();
                EXPECT_TRUE(failure.contains(QStringLiteral("ermission"))) << failure.toStdString();
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
            }
            EXPECT_EQ(store.bytes(name), before);
            EXPECT_EQ(store.files(), filesBefore);
            EXPECT_TRUE(keptCopies(store, name).isEmpty());
        }
    }
}

// servicer.zub reads but lacks a report's row: the row comes back above every Id of the report's content
// file, and the start says that Ids of rows deleted before may be given again, which the next add does.
TEST(StoreRepair, AReportWithoutItsServicerRowGetsItBackAndTheLossIsSaid)
{
    StoreHarness store;
    fillStore(store);
    ASSERT_EQ(deleteWhere(store.servicerPath(), fields::servicer::kReport, 1), 1);
    store.reopen();
    const auto started = store.start();
    ASSERT_TRUE(started) << started.errorText().toStdString();
    EXPECT_EQ(started->findings.servicerRowsGivenBack, std::vector<int>{1});
    MemoryLogSink log;
    EXPECT_EQ(
        startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log),
        QStringList{store.servicerPath()
                    + QStringLiteral(": Given back the row of Custom Thumbnail Database 1. Ids of reports and "
                                     "thumbnails deleted before may be given again, since nothing records them.")});
    EXPECT_EQ(store.store->nextContentId(1), 4);
    const auto added = addFrom(store, 1, QStringLiteral("thumbcache_32.db"), 1);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].contentId, 4);
    EXPECT_EQ(store.makeReport(), 4) << "report 3's Id stays used: the servicer rows of the others hold it";
}

// A report given back from its container alone, its content file and row both lost, is one the examiner
// can use: it reads, and takes adds.
TEST(StoreRepair, AReportGivenBackFromItsContainerAloneTakesAdds)
{
    StoreHarness store;
    fillStore(store);
    ASSERT_EQ(deleteWhere(store.path(reportsFileName()), fields::reports::kId, 2), 1);
    ASSERT_TRUE(QFile::remove(store.path(contentFileName(2))));
    store.reopen();
    const auto started = store.start();
    ASSERT_TRUE(started) << started.errorText().toStdString();
    EXPECT_EQ(started->findings.restored, std::vector<int>{2});
    const auto rows = store.store->rows(2);
    ASSERT_TRUE(rows) << rows.errorText().toStdString();
    EXPECT_TRUE(rows->empty());
    const auto added = addFrom(store, 2, QStringLiteral("thumbcache_32.db"), 2);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].outcome, AddOutcome::Added) << added[0].error.toStdString();
    EXPECT_EQ(idsOf(*store.store->rows(2)).size(), 2u);
}

// The store's ledger of work under way, unreadable: kept for whoever looks, said, and the store starts.
TEST(StoreRepair, ALedgerThatCannotBeReadIsKeptAndSaid)
{
    StoreHarness store;
    fillStore(store);
    const QString ledger = store.path(StoreLedger::fileName());
    ASSERT_TRUE(fixtures::writeFile(ledger, QByteArrayLiteral("{\"importUnder")));
    store.reopen();
    const auto started = store.start();
    ASSERT_TRUE(started) << started.errorText().toStdString();
    const QStringList copies = keptCopies(store, StoreLedger::fileName());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(store.bytes(copies[0]), QByteArrayLiteral("{\"importUnder"));
    MemoryLogSink log;
    EXPECT_EQ(startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log),
              QStringList{ledger + QStringLiteral(": Cannot be read. Kept as ") + store.path(copies[0])
                          + QStringLiteral(". A change the store had begun may be left unfinished.")});
    EXPECT_EQ(store.store->reports()->size(), 2u);
}
