/*
 * Tests extractListItem and extractListItemBytes against thumbcache sets and plain files written
 * into a temporary folder. The fixture makes separate cache and output folders. Before any
 * extraction, a test calls openSet, which writes a one-item cache set and hand-builds its list
 * record, or openPlainFile, which opens any file and lists one record whose fields the test then
 * sets; both replace the cache and the engine's list. Each test then checks the returned path, the
 * bytes written, the slots of the cache's extraction status and the engine log. The last test
 * counts the thread's reads to show that a batch reads each item once.
 */
#include "extract/extraction_dispatcher.h"

#include "extract/extraction_batch.h"
#include "extract/extraction_status.h"
#include "extract/item_bytes.h"
#include "extract/output_names.h"
#include "extract/unique_file_name.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/read_count.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/size_tables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace extract;
namespace tb = thumbcache_builder;
namespace es = ExtractionStatus;

namespace {

// The key text expected below, 0x0123456789ABCDEF, is this value's bytes written least significant
// first.
constexpr quint64 kHash = 0xEFCDAB8967452301ULL;

// Maps a builder generation to the index version whose size table and display order the tests use;
// Win10 falls through to the default return.
IndexVersion versionOf(tb::Generation generation)
{
    switch (generation) {
    case tb::Generation::Vista:
        return IndexVersion::Vista;
    case tb::Generation::Win7:
        return IndexVersion::Win7;
    case tb::Generation::Win8:
        return IndexVersion::Win8;
    case tb::Generation::Win81:
        return IndexVersion::Win81;
    case tb::Generation::Win10:
        break;
    }
    return IndexVersion::Win10;
}

// Gives the entryKind that openSet stores on the record for each generation, so the dispatcher
// sees the kind that matches the set that was written.
int entryKindOf(tb::Generation generation)
{
    switch (generation) {
    case tb::Generation::Vista:
        return 10;
    case tb::Generation::Win7:
        return 11;
    case tb::Generation::Win8:
        return 30;
    case tb::Generation::Win81:
        return 31;
    case tb::Generation::Win10:
        break;
    }
    return 32;
}

// Each test gets a fresh temporary work folder, so output names never collide with another test's
// files.
class ExtractionDispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("cache")));
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("out")));
        cacheFolder = work.filePath(QStringLiteral("cache"));
        // The trailing slash matters: tests build expected paths as outputFolder plus a bare file
        // name.
        outputFolder = work.filePath(QStringLiteral("out")) + QLatin1Char('/');
    }

    // Writes a cache set of one item and opens its index; the list then holds that item alone,
    // with the offsets the set was written with.
    void openSet(tb::Generation generation, const std::map<int, QByteArray>& dataBySize)
    {
        tb::SetItem item;
        item.hash = kHash;
        item.identifier = QStringLiteral("6d8c5c9ef7b7d4c2");
        item.dataBySize = dataBySize;
        const auto set = tb::writeCacheSet(cacheFolder, generation, {item});
        ASSERT_TRUE(set);
        written = *set;
        // Opening a cache file can fill the engine's list by itself, as the run test below relies
        // on; the clear that follows replaces that with one hand-made record.
        cache = std::make_unique<TthumbCache>(engine.context(), 20, written.indexPath, false);
        engine.list.clear();
        auto record = std::make_unique<TaList>();
        record->setNumber(1);
        record->entryKind = entryKindOf(generation);
        const auto table = sizeTable(versionOf(generation));
        // Stops at the shorter of the size table and the offsets written, so sizes the set never
        // wrote get no offset on the record.
        for (size_t i = 0; i < table.size() && i < written.offsets[0].size(); ++i)
            record->setSizeOffset(static_cast<int>(i), written.offsets[0][i]);
        engine.list.add(std::move(record));
    }

    // Opens a plain file as the cache and lists one record for it.
    TaList& openPlainFile(const QByteArray& bytes)
    {
        const QString path = work.filePath(QStringLiteral("pagefile.sys"));
        EXPECT_TRUE(fixtures::writeFile(path, bytes));
        // Any bytes serve as the cache here; the record, not the file's content, tells the
        // dispatcher where the item lies.
        cache = std::make_unique<TthumbCache>(engine.context(), 20, path, false);
        engine.list.clear();
        auto record = std::make_unique<TaList>();
        record->setNumber(1);
        return *engine.list.add(std::move(record)).record;
    }

    // Reads one slot of the cache's extraction status, the per-item result that extraction fills
    // or clears.
    const QString& status(size_t slot) { return es::field(cache->extractionStatus(), slot); }

    // Only regular files are listed, so an empty result proves that nothing was written to the
    // output folder.
    QStringList outputs() const { return QDir(outputFolder).entryList(QDir::Files); }

    QTemporaryDir work;
    QString cacheFolder;
    QString outputFolder;
    EngineHarness engine;
    tb::WrittenSet written;
    std::unique_ptr<TthumbCache> cache;
};

} // namespace

// With sizes 1, 4 and 8 present, automatic mode takes 8; the extension follows that image's bytes
// (.png), and the status records that size's cache file and the entry's identifier and key texts.
TEST_F(ExtractionDispatcher, AutomaticWritesTheLargestSize)
{
    const QByteArray small = tb::fakePng(100), middle = tb::fakeJpeg(200), large = tb::fakePng(300);
    openSet(tb::Generation::Win10, {{1, small}, {4, middle}, {8, large}});
    const QString path = extractListItem(*cache, 0, outputFolder);
    EXPECT_EQ(path, outputFolder + QStringLiteral("abd1f5eb813438de5230ab45d9dad884_thmb.png"));
    EXPECT_EQ(fixtures::readWholeFile(path), large);
    EXPECT_EQ(status(es::sourceFile), written.cacheFilePaths[8]);
    EXPECT_EQ(status(es::fileExt), QStringLiteral(".png"));
    EXPECT_EQ(status(es::externalFileRef), QStringLiteral("6d8c5c9ef7b7d4c2"));
    EXPECT_EQ(status(es::internalFileKey), QStringLiteral("0x0123456789ABCDEF"));
    EXPECT_TRUE(status(es::statusText).isEmpty());
    EXPECT_EQ(cache->entryIdentifierText, QStringLiteral("6d8c5c9ef7b7d4c2"));
    EXPECT_EQ(cache->entryHashText, QStringLiteral("0x0123456789ABCDEF"));
}

TEST_F(ExtractionDispatcher, AutomaticFallsBackWhenTheLargestHasNoImage)
{
    const QByteArray middle = tb::fakeJpeg(200);
    openSet(tb::Generation::Win10, {{1, tb::fakePng(100)}, {4, middle}, {8, QByteArray()}});
    const QString path = extractListItem(*cache, 0, outputFolder);
    EXPECT_EQ(fixtures::readWholeFile(path), middle);
    EXPECT_TRUE(path.endsWith(QStringLiteral("_thmb.jpg")));
    EXPECT_EQ(status(es::sourceFile), written.cacheFilePaths[4]);
    EXPECT_EQ(status(es::fileExt), QStringLiteral(".jpg"));
    EXPECT_TRUE(status(es::statusText).isEmpty());
}

// When every size fails, the status gets the failure text and its other slots are cleared, yet the
// cache's identifier and hash texts keep their earlier values; the test holds both behaviours in
// place.
TEST_F(ExtractionDispatcher, EverySizeFailingLeavesNoStaleStatus)
{
    openSet(tb::Generation::Win10, {{1, QByteArray()}, {8, QByteArray()}});
    cache->entryIdentifierText = QStringLiteral("earlier");
    cache->entryHashText = QStringLiteral("0xEARLIER");
    es::field(cache->extractionStatus(), es::externalFileRef) = QStringLiteral("earlier");
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_EQ(status(es::statusText), engine.strings.S(103));
    for (size_t slot : {es::fileExt, es::externalFileRef, es::internalFileKey, es::sourceFile})
        EXPECT_TRUE(status(slot).isEmpty()) << slot;
    EXPECT_EQ(cache->entryIdentifierText, QStringLiteral("earlier"));
    EXPECT_EQ(cache->entryHashText, QStringLiteral("0xEARLIER"));
}

// An explicit size is taken as asked: size 8 is empty, and the dispatcher does not go on to size
// 4.
TEST_F(ExtractionDispatcher, GivenSizeNeverFallsBack)
{
    const QByteArray middle = tb::fakeJpeg(200);
    openSet(tb::Generation::Win10, {{4, middle}, {8, QByteArray()}});
    // Texts of an earlier extraction must not pass for this entry's.
    cache->entryIdentifierText = QStringLiteral("earlier");
    cache->entryHashText = QStringLiteral("0xEARLIER");
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder, 8).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_EQ(status(es::statusText), engine.strings.S(103));
    for (size_t slot : {es::fileExt, es::externalFileRef, es::internalFileKey, es::sourceFile})
        EXPECT_TRUE(status(slot).isEmpty()) << slot;

    // A size the entry lacks and one beyond any table both fail without writing a file.
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder, 2).isEmpty()); // a size the entry does not have
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder, 99).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());

    const QString path = extractListItem(*cache, 0, outputFolder, 4);
    EXPECT_EQ(fixtures::readWholeFile(path), middle);
    EXPECT_EQ(status(es::sourceFile), written.cacheFilePaths[4]);
}

// With the cache files gone, extraction fails quietly: no file is written and nothing reaches the
// log, unlike the empty output folder case below.
TEST_F(ExtractionDispatcher, MissingCacheFilesCallNoCopier)
{
    openSet(tb::Generation::Win10, {{4, tb::fakePng(100)}, {8, tb::fakePng(100)}});
    for (const QString& path : written.cacheFilePaths)
        QFile::remove(path);
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(engine.log.entries().empty());
}

// Covers each generation's own size table, taking the first and last sizes of its display order as
// the largest and smallest.
TEST_F(ExtractionDispatcher, EveryIndexVersion)
{
    for (tb::Generation generation : {tb::Generation::Vista, tb::Generation::Win7, tb::Generation::Win8,
                                      tb::Generation::Win81, tb::Generation::Win10}) {
        SCOPED_TRACE(entryKindOf(generation));
        // Clears the previous generation's cache files, so each set is written into an empty
        // folder.
        for (const QString& name : QDir(cacheFolder).entryList(QDir::Files))
            QFile::remove(cacheFolder + QLatin1Char('/') + name);
        // The PNG length differs for each generation, so bytes left over from an earlier pass
        // could not match.
        const QByteArray data = tb::fakePng(150 + entryKindOf(generation));
        const auto order = idxDisplayOrder(versionOf(generation));
        const int largest = order.front();
        const int smallest = order.back();
        openSet(generation, {{largest, data}, {smallest, tb::fakeJpeg(50)}});
        const QString path = extractListItem(*cache, 0, outputFolder);
        EXPECT_EQ(fixtures::readWholeFile(path), data);
        EXPECT_EQ(status(es::sourceFile), written.cacheFilePaths[static_cast<size_t>(largest)]);
        // Removing the output keeps the next pass's name from being taken and numbered.
        QFile::remove(path);
    }
}

// An index with no record, past the end or negative, returns empty and leaves the status as it
// was, so the planted .keep value survives.
TEST_F(ExtractionDispatcher, ItemWithoutRecordChangesNothing)
{
    openSet(tb::Generation::Win7, {{2, tb::fakePng(100)}});
    es::field(cache->extractionStatus(), es::fileExt) = QStringLiteral(".keep");
    EXPECT_TRUE(extractListItem(*cache, 5, outputFolder).isEmpty());
    EXPECT_TRUE(extractListItem(*cache, -1, outputFolder).isEmpty());
    EXPECT_EQ(status(es::fileExt), QStringLiteral(".keep"));
}

// With no output folder nothing can be written; unlike missing cache files, this failure is
// logged.
TEST_F(ExtractionDispatcher, EmptyOutputFolderWritesNothing)
{
    openSet(tb::Generation::Win7, {{2, tb::fakePng(100)}});
    EXPECT_TRUE(extractListItem(*cache, 0, QString()).isEmpty());
    EXPECT_FALSE(engine.log.entries().empty());
}

// For a byte range of an opened file, the name is the MD5 of the record's name text followed by
// _thmb and the record's extension, and the source is the opened file itself.
TEST_F(ExtractionDispatcher, CacheFileEntryIsItsByteRange)
{
    QByteArray bytes(5000, 'x');
    const QByteArray png = tb::fakePng(700);
    bytes.replace(1000, png.size(), png);
    TaList& record = openPlainFile(bytes);
    record.entryKind = 12;
    record.setName(QStringLiteral("6d8c5c9ef7b7d4c2"));
    record.setExtensionText(QStringLiteral(".png"));
    record.dataPosition = 1000;
    record.dataLength = png.size();
    const QString path = extractListItem(*cache, 0, outputFolder);
    EXPECT_EQ(
        QFileInfo(path).fileName(),
        QStringLiteral("%1_thmb.png")
            .arg(QString::fromLatin1(QCryptographicHash::hash("6d8c5c9ef7b7d4c2", QCryptographicHash::Md5).toHex())));
    EXPECT_EQ(fixtures::readWholeFile(path), png);
    EXPECT_EQ(status(es::sourceFile), cache->fileName());
    EXPECT_TRUE(status(es::externalFileRef).isEmpty());

    // The second time the name is taken and numbered.
    EXPECT_EQ(extractListItem(*cache, 0, outputFolder), path.chopped(4) + QStringLiteral("0.png"));
}

// A carved item with no length gets 409600 bytes (400 KiB) from position 10, even though the file
// holds more. With twelve records listed, item number 1 is padded to two digits, giving 01.
TEST_F(ExtractionDispatcher, CarvedImageWithoutLength)
{
    const QByteArray bytes = tb::fakeJpeg(600000);
    TaList& record = openPlainFile(bytes);
    record.entryKind = 99;
    record.setName(TthumbCache::placeholderLabel);
    record.setExtensionText(TthumbCache::placeholderExtension);
    record.setNumber(1);
    record.dataPosition = 10;
    for (int i = 0; i < 11; ++i)
        engine.list.add(std::make_unique<TaList>());
    const QString path = extractListItem(*cache, 0, outputFolder);
    EXPECT_EQ(path, outputFolder + QStringLiteral("01_thmb.jpg"));
    EXPECT_EQ(fixtures::readWholeFile(path), bytes.mid(10, 409600));
}

// The position equals the file's size, so no bytes remain to copy; the copy fails and sourceFile
// stays empty.
TEST_F(ExtractionDispatcher, ByteRangeFailureLeavesTheStatusClear)
{
    TaList& record = openPlainFile(QByteArray(100, 'x'));
    record.entryKind = 12;
    record.setName(QStringLiteral("n"));
    record.dataPosition = 100;
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(status(es::sourceFile).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
}

// Every candidate name, from the bare stem through stem0 up to stem followed by kLastUniqueNumber,
// is made to exist before extraction. The copy must then fail with a log line about names being
// taken, and the existing files must keep their contents.
TEST_F(ExtractionDispatcher, ExhaustedNumbersFailWithAMessage)
{
    TaList& record = openPlainFile(QByteArray(100, 'x'));
    record.entryKind = 12;
    record.setName(QStringLiteral("n"));
    record.dataLength = 10;
    const QString stem = outputFolder + getMD5fromText(QStringLiteral("n")) + QStringLiteral("_thmb");
    ASSERT_TRUE(fixtures::writeFile(stem + QStringLiteral(".jpg"), "keep"));
    for (int n = 0; n <= kLastUniqueNumber; ++n)
        ASSERT_TRUE(fixtures::writeFile(stem + QString::number(n) + QStringLiteral(".jpg"), "keep"));
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(engine.log.contains(QStringLiteral("taken")));
    EXPECT_EQ(fixtures::readWholeFile(stem + QStringLiteral("9999.jpg")), QByteArray("keep"));
}

// A record marked as a stream in storage, over a file that is not such a database, fails; the
// failure is logged and no status is filled.
TEST_F(ExtractionDispatcher, XpStreamOfADatabaseThatCannotBeOpened)
{
    TaList& record = openPlainFile(QByteArray(2000, 'x'));
    record.inStorage = 1;
    record.setName(QStringLiteral("holiday.jpg"));
    record.setStreamName(QStringLiteral("1"));
    EXPECT_TRUE(extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(status(es::sourceFile).isEmpty());
    EXPECT_FALSE(engine.log.entries().empty());
}

// The bytes the report store takes are those the extraction writes, named by the same extension, and
// taking them writes nothing anywhere: they come even when no temporary folder can be made.
TEST_F(ExtractionDispatcher, BytesOfAnItemAreTheWrittenFileAndNeedNoFolder)
{
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const QByteArray large = tb::fakePng(300);
    QByteArray plain(5000, 'x');
    plain.replace(1000, 700, tb::fakeJpeg(700));
    const Case cases[] = {
        {"index entry", [&] { openSet(tb::Generation::Win10, {{1, tb::fakeJpeg(100)}, {8, large}}); }},
        {"range of an opened file",
         [&] {
             TaList& record = openPlainFile(plain);
             record.entryKind = 12;
             record.setName(QStringLiteral("6d8c5c9ef7b7d4c2"));
             record.setExtensionText(QStringLiteral(".jpg"));
             record.dataPosition = 1000;
             record.dataLength = 700;
         }},
    };
    // The real temporary-folder variable is saved so it can be put back for the later cases and
    // tests.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        const QString written = extractListItem(*cache, 0, outputFolder);
        ASSERT_FALSE(written.isEmpty());
        // This listing of the work folder is compared after the byte read, to show that taking the
        // bytes left no folder or file behind.
        const QStringList before = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Points the temporary folder at a path that does not exist, so any attempt to create a
        // temporary file would fail.
        qputenv("TMPDIR", work.filePath(QStringLiteral("no such folder")).toLocal8Bit());
        const auto item = extractListItemBytes(*cache, 0);
        // Restored before the asserts, so a failing ASSERT cannot leave the variable changed.
        qputenv("TMPDIR", savedTemp);

        ASSERT_TRUE(item);
        EXPECT_EQ(item->bytes, fixtures::readWholeFile(written));
        EXPECT_EQ(item->extension, QLatin1Char('.') + QFileInfo(written).suffix());
        EXPECT_FALSE(status(es::sourceFile).isEmpty()) << "the status is filled as by the extraction";
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(outputs(), QStringList{QFileInfo(written).fileName()});
        // Removes the output, so the second case's extraction is not numbered because of the
        // first.
        QFile::remove(written);
    }
}

// A run of extractions reads each item once and no more of its file than it needs: an entry of a cache
// file through its window, which holds its header and its data alike; a carved range alone, since a
// file without entries has no window to read.
TEST_F(ExtractionDispatcher, ARunReadsEachItemOnce)
{
    // readCount yields nothing where the platform does not count a thread's reads, and then the
    // test cannot measure.
    if (!readCount())
        GTEST_SKIP() << "this system does not count a thread's reads";
    constexpr int kItems = 8;
    struct Case {
        const char* name;
        std::function<void()> open;
        qint64 bytesPerItem; // read from the file for one item
    };
    const Case cases[] = {
        {"entries listed from a cache file",
         [&] {
             tb::CacheFile file(tb::Generation::Win7);
             for (int i = 0; i < kItems; ++i) {
                 tb::CacheEntry entry;
                 entry.hash = kHash + static_cast<quint64>(i);
                 entry.identifier = QStringLiteral("%1").arg(entry.hash, 16, 16, QLatin1Char('0'));
                 entry.data = tb::fakeJpeg(1000);
                 file.add(entry);
             }
             // Far enough apart that each window holds its entry and nothing of another's data.
             file.addRaw(QByteArray(64 * 1024, 'z'));
             const QString path = work.filePath(QStringLiteral("thumbcache_96.db"));
             ASSERT_TRUE(fixtures::writeFile(path, file.bytes()));
             // Opening the cache file lists its entries itself, one record per entry, which the
             // assert checks.
             cache = std::make_unique<TthumbCache>(engine.context(), 20, path, false);
             ASSERT_EQ(engine.list.count(), kItems);
         },
         16 * 1024},
        {"ranges carved from a plain file",
         [&] {
             // openPlainFile makes the cache; its single record is replaced by eight, spaced 2000
             // bytes apart, each 1000 long.
             openPlainFile(QByteArray(kItems * 2000, 'x'));
             engine.list.clear();
             for (int i = 0; i < kItems; ++i) {
                 auto record = std::make_unique<TaList>();
                 record->setNumber(i + 1);
                 record->entryKind = 99;
                 record->dataPosition = i * 2000;
                 record->dataLength = 1000;
                 engine.list.add(std::move(record));
             }
         },
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ExtractionBatch batch;
        // The first item is left out of the count, because it also opens the file for the batch.
        ASSERT_TRUE(extractListItemBytes(*cache, 0, kAutomaticSize, &batch)); // opens the file for the run
        // Taking a count costs reads of its own: measured the same way, with nothing between.
        const ReadCount idle0 = *readCount();
        const ReadCount idle1 = *readCount();
        const ReadCount before = *readCount();
        for (int i = 1; i < kItems; ++i)
            ASSERT_TRUE(extractListItemBytes(*cache, i, kAutomaticSize, &batch)) << i;
        const ReadCount after = *readCount();
        // With the first item excluded, the remaining seven items must take exactly seven read
        // calls, one each.
        EXPECT_EQ(after.calls - before.calls - (idle1.calls - idle0.calls), kItems - 1);
        // A count's own text may grow by a digit between two counts.
        EXPECT_NEAR(after.bytes - before.bytes - (idle1.bytes - idle0.bytes), (kItems - 1) * c.bytesPerItem, 8);
    }
}
