// A store that is killed while it adds, and store files made to do harm: what stays and what is refused.
#include "store_harness.h"

#include "platform/md5.h"
#include "platform/sqlite_file.h"
#include "report_store/thumb_writer.h"
#include "report_store/thumbs_container.h"
#include "support/extract_fixtures.h"
#include "support/opened_container.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <csignal>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace report_store;
using report_store::Recordset;

namespace {

QByteArray pictureBytes(int batch, int item)
{
    return QStringLiteral("picture %1.%2 ").arg(batch).arg(item).toUtf8().repeated(40);
}

ContentRow entry(int batch, int item)
{
    ContentRow fields;
    fields.Number = item + 1;
    fields.InternalFileKey = QStringLiteral("%1-%2").arg(batch).arg(item);
    fields.OriginalName = fields.InternalFileKey;
    return fields;
}

// Adds batch after batch of 300 thumbnails to report 1 until it is killed; each child adds entries
// of its own.
[[noreturn]] void addBatchesForever(const QString& storeFolder)
{
    ReportStore store(storeFolder);
    for (int batch = getpid() * 1000;; ++batch) {
        const auto adding = store.beginAdd(someCache());
        for (int item = 0; item < 300; ++item)
            if (adding->add(1, pictureBytes(batch, item), entry(batch, item)).outcome != AddOutcome::Added)
                _exit(3);
        if (!adding->commit().isEmpty())
            _exit(4);
    }
}

// Content row Id -> MD5, every range read back from the container and checked against its MD5.
std::map<int, QString> checkedRows(StoreHarness& store)
{
    Recordset content;
    report_store::loadRecordset(content, store.path(QStringLiteral("content1.zub")));
    auto container = fixtures::openedContainer(store.path(QStringLiteral("thumbs1.zub")));
    std::map<int, QString> rows;
    for (content.first(); !content.eof(); content.next()) {
        const int id = content.asInteger(QStringLiteral("Id"));
        EXPECT_FALSE(rows.count(id)) << "Id " << id << " given twice";
        const auto range =
            rangeOfRow(content.asDouble(QStringLiteral("fileOffsetHigh")),
                       content.asDouble(QStringLiteral("fileOffsetLow")), content.asDouble(QStringLiteral("ThumbLen")));
        const auto bytes = range ? fixtures::storedBytes(*container, *range) : std::nullopt;
        EXPECT_TRUE(bytes) << "row " << id;
        const QString md5 = content.asText(QStringLiteral("hashMD5"));
        EXPECT_EQ(bytes ? platform::md5Hex(*bytes) : QString(), md5) << "row " << id;
        rows[id] = md5;
    }
    return rows;
}

QString integrityOf(const QString& path)
{
    return platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting)->integrityCheck();
}

} // namespace

TEST(StoreDurability, AKilledBatchLosesAtMostItselfAndTheRerunCompletes)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    store.store.reset(); // the child is the only writer while it lives

    std::map<int, QString> before;
    // Early, mid-batch and late: the later rounds find committed batches to keep.
    for (const int delayMs : {2, 40, 150, 400, 900}) {
        SCOPED_TRACE(delayMs);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            addBatchesForever(store.storeFolder);
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        // The last rounds wait for a batch in flight, so that the kill lands inside a transaction.
        for (int wait = 0; delayMs >= 400 && wait < 4000; ++wait) {
            if (QFileInfo::exists(store.path(QStringLiteral("content1.zub-journal"))))
                break;
            usleep(250);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

        for (const QString& name : {QStringLiteral("content1.zub"), QStringLiteral("fileinfo.zub"),
                                    QStringLiteral("reports.zub"), QStringLiteral("servicer.zub")})
            EXPECT_EQ(integrityOf(store.path(name)), QStringLiteral("ok")) << name.toStdString();
        const std::map<int, QString> after = checkedRows(store);
        for (const auto& [id, md5] : before)
            EXPECT_EQ(after.count(id) ? after.at(id) : QString(), md5) << "committed row " << id << " lost";
        EXPECT_EQ(after.size() % 300, 0u) << "only whole batches are committed";
        before = after;
    }
    // The rerun: a batch runs to its end beside what the kills left.
    const auto rerun = store.reopen().beginAdd(someCache());
    for (int item = 0; item < 300; ++item)
        ASSERT_EQ(rerun->add(1, pictureBytes(-1, item), entry(-1, item)).outcome, AddOutcome::Added);
    EXPECT_TRUE(rerun->commit().isEmpty());
    EXPECT_EQ(checkedRows(store).size(), before.size() + 300);
    // A journal a kill left is rolled back by the next reader, or dropped by the next writer.
    for (const QString& name : store.files())
        EXPECT_FALSE(name.contains(QLatin1String(".new")) || name.endsWith(QLatin1String("-journal")))
            << name.toStdString() << " left behind";
}

namespace {

// Everything outside the store folder and every store file, by name: what a refusal must leave.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path).toUtf8() : fixtures::readWholeFile(path);
    }
    return files;
}

void setLargestId(const QString& path, const char* field)
{
    auto file = platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting);
    file->execute(QStringLiteral("INSERT INTO recordset (\"%1\") VALUES (2147483647)").arg(QLatin1String(field)));
}

// A row of a received store whose range ends past what a file offset can name.
void nameBytesAtTheLargestPosition(const QString& path)
{
    auto file = platform::SqliteFile::open(path, platform::SqliteFile::Mode::openExisting);
    file->execute(QStringLiteral("INSERT INTO recordset (Id, fileOffsetHigh, fileOffsetLow, ThumbLen, hashMD5) "
                                 "VALUES (5, 2147483647, -1, 100, '0123456789abcdef0123456789abcdef')"));
}

void replaceByLink(const QString& path, const QString& target)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(target, path));
}

} // namespace

TEST(StoreDurability, HostileStoreFilesRefuseTheAddAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(StoreHarness&, const QString& outside)> arrange;
        bool newSource = false; // the add needs a new fileinfo row
    };
    const std::vector<Case> cases = {
        {"content Id at 2^31-1",
         [](StoreHarness& s, const QString&) { setLargestId(s.path(QStringLiteral("content1.zub")), "Id"); }},
        {"source Id at 2^31-1",
         [](StoreHarness& s, const QString&) { setLargestId(s.path(QStringLiteral("fileinfo.zub")), "Id"); }, true},
        {"container is a link",
         [](StoreHarness& s, const QString& outside) {
             replaceByLink(s.path(QStringLiteral("thumbs1.zub")), outside + QStringLiteral("/victim"));
         }},
        {"content file is a link",
         [](StoreHarness& s, const QString& outside) {
             QFile::copy(s.path(QStringLiteral("content1.zub")), outside + QStringLiteral("/content.db"));
             replaceByLink(s.path(QStringLiteral("content1.zub")), outside + QStringLiteral("/content.db"));
         }},
        {"journal name is a link",
         [](StoreHarness& s, const QString& outside) {
             ASSERT_TRUE(
                 QFile::link(outside + QStringLiteral("/victim"), s.path(QStringLiteral("content1.zub-journal"))));
         }},
        {"a row naming bytes at the largest position a file can have",
         [](StoreHarness& s, const QString&) {
             nameBytesAtTheLargestPosition(s.path(QStringLiteral("content1.zub")));
         }},
        {"fileinfo is a link",
         [](StoreHarness& s, const QString& outside) {
             QFile::copy(s.path(QStringLiteral("fileinfo.zub")), outside + QStringLiteral("/fileinfo.db"));
             replaceByLink(s.path(QStringLiteral("fileinfo.zub")), outside + QStringLiteral("/fileinfo.db"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness store;
        ASSERT_TRUE(store.start());
        const QString outside = store.root.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        ASSERT_TRUE(fixtures::writeFile(outside + QStringLiteral("/victim"), "15 bytes here.\n"));
        c.arrange(store, outside);
        const auto before = snapshot(store.root.path());

        const AddResult result = addThumbnail(*store.store, 1, "picture bytes", entry(0, 0), someCache());
        EXPECT_NE(result.outcome, AddOutcome::Added);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(snapshot(store.root.path()), before) << result.error.toStdString();
    }
}

TEST(StoreDurability, AReportIdAtTheLimitRefusesANewReport)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    setLargestId(store.path(QStringLiteral("reports.zub")), "Id");
    store.reopen();
    ASSERT_TRUE(store.start());
    const auto before = snapshot(store.root.path());
    const auto made = store.store->makeReport({});
    EXPECT_FALSE(made);
    EXPECT_EQ(snapshot(store.root.path()), before);
    EXPECT_TRUE(made.errorText().contains(QLatin1String("2147483647"))) << made.errorText().toStdString();
}

// A container lost, cut or replaced by another file while its rows stayed: new thumbnails would take
// the places old rows say their bytes lie in. The add refuses the report, naming the container and what
// its rows would lose, and writes nothing anywhere.
TEST(StoreDurability, AnAddRefusesAContainerThatNoLongerHoldsWhatItsRowsName)
{
    struct Case {
        const char* name;
        std::function<void(const QString& container, qint64 size)> damage;
        QString said; // %1 is the container, %2 the rows past 1,000 bytes
    };
    const auto writeOther = [](const QString& container, qint64 size) {
        QFile::remove(container);
        ASSERT_TRUE(fixtures::writeFile(container, QByteArray(size, 'x')));
    };
    const std::vector<Case> cases = {
        {"cut to 1,000 bytes", [](const QString& container, qint64) { ASSERT_TRUE(QFile::resize(container, 1000)); },
         QStringLiteral("%1 holds 1000 bytes, but %2 rows of the report name bytes up to byte")},
        {"gone", [](const QString& container, qint64) { ASSERT_TRUE(QFile::remove(container)); },
         QStringLiteral("%1 is gone or cannot be opened")},
        {"replaced by another file as long", writeOther,
         QStringLiteral("%1: the stored thumbnail with the Id 1 no longer finds its bytes there")},
        {"replaced by a longer file",
         [&](const QString& container, qint64 size) { writeOther(container, size + 5000); },
         QStringLiteral("%1: the stored thumbnail with the Id 1 no longer finds its bytes there")},
        // The furthest row is checked as well as the first: the refusal names the one whose bytes changed.
        {"its last thumbnail's bytes overwritten",
         [](const QString& container, qint64 size) {
             QFile file(container);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.seek(size - 10));
             ASSERT_EQ(file.write(QByteArray(10, 'x')), 10);
         },
         QStringLiteral("%1: the stored thumbnail with the Id 23 no longer finds its bytes there")},
    };
    // Damaged while the report is shown (its container held open by the store) or while it is not.
    for (const Case& c : cases)
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(shown ? "shown" : "not shown");
            StoreHarness store;
            ASSERT_TRUE(store.start());
            {
                const auto first = store.store->beginAdd(someCache());
                for (int item = 0; item < 23; ++item)
                    ASSERT_EQ(first->add(1, pictureBytes(1, item), entry(1, item)).outcome, AddOutcome::Added);
                ASSERT_TRUE(first->commit().isEmpty());
            }
            int pastCut = 0;
            const auto stored = store.store->rows(1);
            ASSERT_TRUE(stored);
            for (const ContentRow& row : *stored)
                pastCut += row.fileOffsetLow + row.ThumbLen > 1000 ? 1 : 0;
            const QString container = store.path(QStringLiteral("thumbs1.zub"));
            if (shown)
                ASSERT_TRUE(store.store->openThumbsFile(1));
            else
                store.store->closeThumbsFile();
            c.damage(container, QFileInfo(container).size());
            const auto before = snapshot(store.root.path());

            QString said = c.said.arg(container);
            if (said.contains(QStringLiteral("%2")))
                said = said.arg(pastCut);
            const auto second = store.store->beginAdd(someCache());
            for (int item = 0; item < 32; ++item) {
                const AddResult result = second->add(1, pictureBytes(2, item), entry(2, item));
                EXPECT_EQ(result.outcome, AddOutcome::Refused);
                EXPECT_TRUE(result.error.startsWith(said)) << result.error.toStdString();
                if (said.contains(QStringLiteral("no longer finds its bytes"))) {
                    EXPECT_TRUE(result.error.endsWith(
                        QStringLiteral("Delete that thumbnail, or add into another report; nothing was added")))
                        << result.error.toStdString();
                }
            }
            EXPECT_TRUE(second->commit().isEmpty());
            EXPECT_EQ(snapshot(store.root.path()), before) << "the container keeps its size and the report its rows";
        }
}
