#include "store_harness.h"

#include "base/log_sink.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "platform/md5.h"
#include "report_store/cache_item_adder.h"
#include "report_store/report_store.h"
#include "report_store/thumb_search.h"
#include "report_store/thumb_writer.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/opened_container.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <numeric>
#include <sqlite3.h>

using namespace report_store;
using report_store::Recordset;

namespace {

const QString kRealIndex = QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db");

ContentRow named(const char* name)
{
    ContentRow fields;
    fields.OriginalName = QString::fromLatin1(name);
    return fields;
}

} // namespace

// Every listed entry with data becomes one row whose range of the container is what the extraction
// writes for it; adding the set again adds nothing.
TEST(ThumbWriter, ARealWindows10SetIsStoredAsTheExtractionWritesIt)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    StoreHarness store;
    ASSERT_TRUE(store.start());
    EngineHarness engine;
    TthumbCache cache(engine.context(), 20, real + kRealIndex, false);
    ASSERT_GT(engine.list.count(), 0);

    QTemporaryDir out;
    QStringList expectedFiles;
    int added = 0;
    for (int i = 0; i < engine.list.count(); ++i) {
        const QString written = extract::extractListItem(cache, i, out.path());
        const AddResult result = addCacheItem(*store.store, 1, cache, i);
        SCOPED_TRACE(i);
        if (written.isEmpty()) {
            EXPECT_EQ(result.outcome, AddOutcome::NoImage);
            continue;
        }
        // Entries whose bytes equal another's are entries all the same: each gets its row.
        EXPECT_EQ(result.outcome, AddOutcome::Added) << result.error.toStdString();
        expectedFiles << platform::md5Hex(fixtures::readWholeFile(written));
        ++added;
    }
    EXPECT_EQ(added, 96);

    Recordset content;
    report_store::loadRecordset(content, store.path(QStringLiteral("content1.zub")));
    EXPECT_EQ(content.recordCount(), added);
    auto container = fixtures::openedContainer(store.path(QStringLiteral("thumbs1.zub")));
    int id = 0;
    for (content.first(); !content.eof(); content.next()) {
        EXPECT_EQ(content.asInteger(QStringLiteral("Id")), ++id);
        const auto range =
            rangeOfRow(content.asDouble(QStringLiteral("fileOffsetHigh")),
                       content.asDouble(QStringLiteral("fileOffsetLow")), content.asDouble(QStringLiteral("ThumbLen")));
        ASSERT_TRUE(range);
        const auto bytes = container->read(*range);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(content.asText(QStringLiteral("hashMD5")), platform::md5Hex(*bytes));
        EXPECT_EQ(content.asText(QStringLiteral("hashMD5")), expectedFiles[id - 1]);
        EXPECT_EQ(content.asInteger(QStringLiteral("originalThumbsDbId")), 1);
        EXPECT_FALSE(content.asText(QStringLiteral("FileExt")).isEmpty());
    }
    const QStringList fileInfo = rowsOf(store.path(QStringLiteral("fileinfo.zub")));
    ASSERT_EQ(fileInfo.size(), 1);
    EXPECT_TRUE(fileInfo.front().startsWith(QStringLiteral("1|thumbcache_idx.db|")
                                            + QFileInfo(real + kRealIndex).absolutePath() + QStringLiteral("/|14688|")))
        << fileInfo.front().toStdString();

    const qint64 size = container->size();
    for (int i = 0; i < engine.list.count(); ++i)
        EXPECT_NE(addCacheItem(*store.store, 1, cache, i).outcome, AddOutcome::Added);
    EXPECT_EQ(container->size(), size);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("content1.zub"))).size(), added);
}

TEST(ThumbWriter, RowsAddedToTheSelectedReportSurviveALaterSaveOfIt)
{
    StoreHarness store;
    ASSERT_TRUE(store.start()); // report 1
    ASSERT_EQ(addThumbnail(*store.store, 1, "first picture", named("a"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.store, 1, "second picture", named("b"), someCache()).outcome, AddOutcome::Added);
    // The window reads the report again to show what the add stored, and comments on its first row.
    const auto shown = store.store->rows(1);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->size(), 2u);
    ASSERT_TRUE(store.store->setRowComment(1, shown->front().Id, QStringLiteral("a comment")));
    const QStringList rows = rowsOf(store.path(QStringLiteral("content1.zub")));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("|a comment|")));
    EXPECT_TRUE(rows[1].contains(platform::md5Hex("second picture")));
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("first picturesecond picture"));
}

// A picture stored once and named by two rows, between two other pictures; then, or not, one byte of
// its range changed. The same picture added again from a copy of its cache file by two entries: a range
// that still holds the picture is shared, one that does not stays with the rows that named it, and the
// new rows get the bytes anew, both the same new range, read back whole through the store's checked read.
TEST(ThumbWriter, AStoredRangeIsSharedOnlyWhileItStillHoldsItsBytes)
{
    const QByteArray picture = QByteArrayLiteral("a picture the cache held twice; ").repeated(1000);
    const QString md5 = platform::md5Hex(picture);
    const auto add = [](ReportStore& store, const SourceRow& source, const std::vector<QByteArray>& pictures) {
        const auto batch = store.beginAdd(source);
        for (size_t i = 0; i < pictures.size(); ++i) {
            ContentRow fields = named("entry");
            fields.Number = int(i) + 1;
            EXPECT_EQ(batch->add(1, pictures[i], fields).outcome, AddOutcome::Added);
        }
        EXPECT_TRUE(batch->commit().isEmpty());
    };
    const auto rowsOf = [](ReportStore& store) {
        const auto rows = store.rows(1);
        EXPECT_TRUE(rows) << rows.errorText().toStdString();
        return rows ? *rows : std::vector<ContentRow>{};
    };
    const auto rangeOf = [](const ContentRow& row) {
        return rangeOfRow(row.fileOffsetHigh, row.fileOffsetLow, row.ThumbLen).value_or(ContainerRange{});
    };
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a byte of the range changed" : "the range as stored");
        StoreHarness harness;
        ASSERT_TRUE(harness.start());
        ReportStore& store = *harness.store;
        add(store, someCache(), {"the first picture", picture, picture, "the last picture"});
        const std::vector<ContentRow> before = rowsOf(store);
        ASSERT_EQ(before.size(), 4u);
        const ContainerRange shared = rangeOf(before[1]);
        ASSERT_EQ(rangeOf(before[2]).position, shared.position);
        const QString thumbs = harness.path(QStringLiteral("thumbs1.zub"));
        const qint64 stored = QFileInfo(thumbs).size();
        if (damaged) {
            QFile file(thumbs);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(shared.position + 1000));
            ASSERT_EQ(file.write("#"), 1);
        }

        SourceRow copy = someCache();
        copy.FilePath = QStringLiteral("/evidence/copy of Explorer");
        add(store, copy, {picture, picture});
        const std::vector<ContentRow> after = rowsOf(store);
        ASSERT_EQ(after.size(), 6u);
        const ContainerRange added = rangeOf(after[4]);
        EXPECT_EQ(rangeOf(after[5]).position, added.position) << "the batch's two entries share one range";
        EXPECT_EQ(added.position, damaged ? stored : shared.position);
        EXPECT_EQ(QFileInfo(thumbs).size(), damaged ? stored + picture.size() : stored);
        const auto container = store.openThumbsFile(1);
        ASSERT_TRUE(container);
        for (const int row : {1, 2, 4, 5}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(after[size_t(row)].hashMD5, md5);
            const auto bytes = (*container)->readNamed(rangeOf(after[size_t(row)]), md5);
            // The damage stays where it is, seen by the rows that named the range before.
            EXPECT_EQ(bytes.ok(), !damaged || row >= 4) << bytes.errorText().toStdString();
            EXPECT_EQ(bytes.ok() ? *bytes : QByteArray(), bytes.ok() ? picture : QByteArray());
        }
    }
}

TEST(ThumbWriter, RefusesWhatAReportCannotHoldOrLoad)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    EXPECT_EQ(addThumbnail(*store.store, 5, "bytes", named("x"), someCache()).outcome, AddOutcome::Refused)
        << "no content file for report 5";
    const QByteArray foreign("\x01\x02 not a recordset", 19);
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("content6.zub")), foreign));
    EXPECT_EQ(addThumbnail(*store.store, 6, "bytes", named("x"), someCache()).outcome, AddOutcome::Refused);
    EXPECT_EQ(store.bytes(QStringLiteral("content6.zub")), foreign);
    EXPECT_FALSE(store.files().contains(QStringLiteral("thumbs6.zub")));
}

// servicer.zub keeps the next content Id of each report, so a row deleted since never gives its Id
// again, also when it was the newest; a store whose servicer row still holds what the report was made
// with gives one above its largest row.
TEST(ThumbWriter, AContentIdIsNeverGivenTwice)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    ReportStore& reports = *store.store;
    const auto add = [&](const char* bytes, const char* name) {
        const auto batch = reports.beginAdd(someCache());
        const AddResult result = batch->add(1, bytes, named(name));
        EXPECT_TRUE(batch->commit().isEmpty());
        return result.contentId;
    };
    EXPECT_EQ(add("first", "a"), 1);
    EXPECT_EQ(add("second", "b"), 2);
    ASSERT_TRUE(reports.deleteRow(1, 2));
    EXPECT_EQ(add("third", "c"), 3);
    ASSERT_TRUE(reports.deleteRow(1, 3));
    EXPECT_EQ(add("fourth", "d"), 4);

    // A batch that stops before its commit gives nothing away for good.
    {
        const auto dropped = reports.beginAdd(someCache());
        EXPECT_EQ(dropped->add(1, "never committed", named("e")).contentId, 5);
    }
    EXPECT_EQ(add("fifth", "f"), 5);

    // A servicer row as older stores hold it (the 1 the report was made with, or a null): the rows decide.
    namespace f = fields::servicer;
    ASSERT_EQ(updateWhere(store.servicerPath(), f::kReport, 1, {{f::kMaxContentId, qint32(1)}}), 1);
    EXPECT_EQ(add("sixth", "g"), 6);
    ASSERT_EQ(updateWhere(store.servicerPath(), f::kReport, 1, {{f::kMaxContentId, FieldValue{}}}), 1);
    EXPECT_EQ(add("seventh", "h"), 7);
    const auto rows = reports.rows(1);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->back().Id, 7);
}

TEST(ThumbSearch, FindsAThumbnailInEveryReportItWasAddedTo)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    ASSERT_EQ(store.makeReport(), 2);
    ASSERT_EQ(store.makeReport(), 3);
    ASSERT_EQ(addThumbnail(*store.store, 1, "other", named("o"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.store, 1, "wanted", named("w1"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.store, 3, "wanted", named("w3"), someCache()).outcome, AddOutcome::Added);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("fileinfo.zub"))).size(), 1) << "one source file row, shared";

    MemoryLogSink log;
    EXPECT_EQ(searchThumbnails(*store.store, platform::md5Hex("wanted").toUpper(), log), 2);
    const QString md5 = platform::md5Hex("wanted");
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("search.zub"))),
              (QStringList{QStringLiteral("1|Default Custom Thumbnail Database|2|w1||") + md5,
                           QStringLiteral("3||1|w3||") + md5}));
    const auto found = store.store->lastSearch();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ(found->at(1).reportId, 3);
    EXPECT_EQ(found->at(1).contentId, 1);

    EXPECT_EQ(searchThumbnails(*store.store, QStringLiteral("0123"), log), 0);
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("search.zub"))).isEmpty()) << "each search replaces the last";
}

namespace {

// Version and ImageDimension of every stored row, read with SQLite itself: "<Version>|<ImageDimension>".
QStringList versionsAndDimensions(const QString& storeFolder)
{
    sqlite3* db = nullptr;
    QStringList rows;
    const QString sql = QStringLiteral("SELECT f.Version, c.ImageDimension FROM c.recordset c JOIN recordset f "
                                       "ON f.Id = c.originalThumbsDbId ORDER BY c.Id");
    if (sqlite3_open_v2(QFile::encodeName(storeFolder + QStringLiteral("/fileinfo.zub")).constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK
        && sqlite3_exec(db, QStringLiteral("ATTACH '%1/content1.zub' AS c").arg(storeFolder).toUtf8().constData(),
                        nullptr, nullptr, nullptr)
            == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            rows << QStringLiteral("%1|%2")
                        .arg(sqlite3_column_int(statement, 0))
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

// The source row keeps the version the file-information card shows; each row the size it is shown at.
TEST(ThumbWriter, RealCachesStoreTheirVersionAndPictureSize)
{
    const QString real = fixtures::realFixturesDir();
    if (real.isEmpty())
        GTEST_SKIP() << "the real fixtures folder is absent";
    struct Case {
        QString file;
        int version;
        QString firstDimension;
    };
    const Case cases[] = {
        {real + QStringLiteral("/xp_thumbs_db/v7_oldcode_1_entry_Thumbs.db"), 7, QString()},
        {real + kRealIndex, 32, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        StoreHarness store;
        ASSERT_TRUE(store.start());
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, c.file, false);
        std::vector<int> items(static_cast<size_t>(engine.list.count()));
        std::iota(items.begin(), items.end(), 0);
        const AddSummary summary = addCacheItems(*store.store, cache, {1}, items);
        ASSERT_GT(summary.added, 0);
        const QStringList rows = versionsAndDimensions(store.storeFolder);
        ASSERT_EQ(rows.size(), summary.added);
        for (const QString& row : rows) {
            EXPECT_EQ(row.section(QLatin1Char('|'), 0, 0).toInt(), c.version) << row.toStdString();
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^\\d+x\\d+$")).match(row.section(QLatin1Char('|'), 1)).hasMatch())
                << row.toStdString();
        }
    }
}

// A batch reads each cache file through one opening, whether the file was opened itself or is reached
// through its index: once the batch has begun, the file may go (moved on as evidence is handed over)
// and the rest of the batch still reads what it opened.
TEST(CacheItemBatch, ReadsEachCacheFileThroughOneOpening)
{
    namespace tb = thumbcache_builder;
    struct Case {
        const char* what;
        bool throughIndex;
    };
    for (const Case c : {Case{"a cache file opened itself", false}, Case{"a cache file reached by its index", true}}) {
        SCOPED_TRACE(c.what);
        StoreHarness store;
        ASSERT_TRUE(store.start());
        QTemporaryDir evidence;
        std::vector<tb::SetItem> items;
        for (quint64 i = 1; i <= 3; ++i)
            items.push_back({0x1000 + i, tb::hashIdentifier(0x1000 + i), {{0, tb::fakeJpeg(100 + int(i))}}});
        const auto set = tb::writeCacheSet(evidence.path(), tb::Generation::Win10, items);
        ASSERT_TRUE(set);
        const QString cacheFile = set->cacheFilePaths.at(0);
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, c.throughIndex ? set->indexPath : cacheFile, false);
        ASSERT_EQ(engine.list.count(), 3);

        CacheItemBatch batch(*store.store, cache, {1});
        ASSERT_EQ(batch.add(0).front().second.outcome, AddOutcome::Added);
        ASSERT_TRUE(QFile::rename(cacheFile, cacheFile + QStringLiteral(".handed-over")));
        for (int item : {1, 2}) {
            const AddResult added = batch.add(item).front().second;
            EXPECT_EQ(added.outcome, AddOutcome::Added) << item << " " << added.error.toStdString();
        }
        EXPECT_TRUE(batch.commit().isEmpty());
        EXPECT_EQ(batch.added(), 3);
    }
}
