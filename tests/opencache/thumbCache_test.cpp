/*
 * Exercises TthumbCache's constructor across what it can be handed: a missing file, a FIFO, a
 * too-short file, an exception during listing, a sparse file above 4 GiB, headers of each known
 * kind, real XP databases and carving. Each case builds a fresh EngineHarness and constructs the
 * cache from the harness context, a number, the path and the carving flag. It then reads the list,
 * the log, the panel texts and the display order. The last test checks that the global busy state
 * is held for the whole listing, refuses actions started meanwhile, and is cleared afterwards.
 */
#include "base/busy_state.h"
#include "base/file_kind.h"
#include "base/log_sink.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/fixture_files.h"
#include "support/header_bytes.h"
#include "support/temp_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Puts a record numbered from the caption into the list, so a test can see that the next listing
// clears items left from an earlier one.
void addItem(ThumbList& list, const QString& caption)
{
    auto record = std::make_unique<TaList>();
    record->setNumber(caption.toInt());
    list.add(std::move(record));
}

} // namespace

TEST(ThumbCache, NameOfNoFileClearsTheListAndListsNothing)
{
    QTemporaryDir dir;
    EngineHarness harness;
    addItem(harness.list, QStringLiteral("1"));
    const QString path = dir.filePath(QStringLiteral("gone.db"));
    // The constructor neither fails nor logs here; it clears the list and fills only the panel's
    // path text.
    TthumbCache cache(harness.context(), 12, path, false);
    EXPECT_TRUE(harness.list.isEmpty()) << "items of the previous file stayed behind";
    // -1 marks a size that could not be read.
    EXPECT_EQ(cache.fileInfo().fileSize, -1);
    EXPECT_EQ(cache.fileInfo().text(1), path);
    EXPECT_EQ(cache.fileTypeCode(), 0);
    EXPECT_TRUE(cache.typeName().isEmpty());
    EXPECT_TRUE(harness.log.entries().empty());
    // Opening the cache did not create the file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

#ifdef Q_OS_UNIX
// Opening or carving a FIFO must neither hang nor list: the engine opens regular files only.
TEST(ThumbCache, FifoIsRefusedWhenListedAndWhenCarved)
{
    for (const bool carving : {false, true}) {
        SCOPED_TRACE(carving ? "carving" : "listing");
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pagefile.sys"));
        // The FIFO gets owner read and write permission. Reaching the checks below at all shows
        // that the cache did not block waiting on the pipe.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        EngineHarness harness;
        addItem(harness.list, QStringLiteral("1"));
        TthumbCache cache(harness.context(), 12, fifo, carving);
        EXPECT_TRUE(harness.list.isEmpty());
        // The log names the refused path in both modes.
        EXPECT_TRUE(harness.log.contains(QStringLiteral("not a regular file: ") + fifo));
    }
}
#endif

TEST(ThumbCache, ShortFileIsLoggedTwiceAndListsNothing)
{
    QTemporaryDir dir;
    EngineHarness harness;
    addItem(harness.list, QStringLiteral("1"));
    // 8 bytes of a compound file's header: too short to read as one.
    const QString path = writeFixture(dir.filePath(QStringLiteral("short.db")), compoundFileHead(8));
    TthumbCache cache(harness.context(), 12, path, false);
    EXPECT_TRUE(harness.list.isEmpty());
    EXPECT_EQ(cache.fileInfo().fileSize, 8);
    EXPECT_EQ(cache.fileTypeCode(), 0);
    // First comes the caught failure, then an unknown-kind entry that has no message but carries
    // the file's name.
    ASSERT_EQ(harness.log.entries().size(), 2u);
    EXPECT_EQ(harness.log.entries()[0].code, LogCode::caught);
    EXPECT_EQ(harness.log.entries()[1].code, LogCode::unknownKind);
    EXPECT_TRUE(harness.log.entries()[1].message.isEmpty());
    EXPECT_EQ(harness.log.entries()[1].fileName, path);
    for (int text = 2; text <= 5; ++text)
        EXPECT_TRUE(cache.fileInfo().text(text).isEmpty()) << text;
    // The list is not left in its updating state after the failure.
    EXPECT_FALSE(harness.list.updating());
}

TEST(ThumbCache, WhatEscapesTheListingIsLoggedByTheConstructorsLine)
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("thumbcache_idx.db")), win8IndexHead(32));
    EngineHarness harness;
    // The first thing the listing does is clear the list; a failure there escapes every reader's handler.
    bool thrown = false;
    // Throws only on the first change notification, which the comment above identifies as the
    // clear; any later changes go through.
    harness.list.onChanged = [&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("list refused");
        }
    };
    TthumbCache cache(harness.context(), 12, path, false);
    ASSERT_TRUE(thrown);
    ASSERT_EQ(harness.log.entries().size(), 1u);
    EXPECT_EQ(harness.log.entries()[0].message, QStringLiteral("#!!!# line: 128 file: thumbCache f: TthumbCache"));
    EXPECT_EQ(harness.log.entries()[0].code, LogCode::caught);
    EXPECT_EQ(harness.log.entries()[0].fileName, path);
    EXPECT_EQ(cache.fileTypeCode(), 0);
    // The busy state is cleared even though the listing ended by an exception.
    EXPECT_FALSE(busyState().isBusy());
}

TEST(ThumbCache, FileSizeIsTheTrueSizeAboveFourGibibytes)
{
    QTemporaryDir dir;
    // 5 GiB + 3 is 5,368,709,123 bytes, beyond 32 bits; a size cut to 32 bits would read as
    // 1,073,741,827.
    const qint64 size = (qint64{5} << 30) + 3;
    // Only 16 real bytes at offset 0 are written, and the rest of the length is left sparse.
    const QString path = writeSparseFixture(dir.filePath(QStringLiteral("big.sys")), size, {{0, fillerBytes(16)}});
    EngineHarness harness;
    TthumbCache cache(harness.context(), 12, path, false);
    EXPECT_EQ(cache.fileInfo().fileSize, size);
    EXPECT_EQ(getFileSize64(path), size);
    // getFileSize64 gives -1 for a missing path, matching the constructor's unread size.
    EXPECT_EQ(getFileSize64(dir.filePath(QStringLiteral("none"))), -1);
}

TEST(ThumbCache, PanelTextsPerKind)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool carving;
        int code;
        QString text2, text3;
        int displayOrderLength;
    };
    // Two JFIF images each replace 30 bytes, at offsets 100 and 2000 of 4000 filler bytes, so the
    // carve lists 2 and panel text 3 reads "2".
    QByteArray carvedFile = fillerBytes(4000);
    carvedFile.replace(100, 30, jfifImage(8));
    carvedFile.replace(2000, 30, jfifImage(8));
    // Each row gives the header bytes, the carving flag, then the expected type code, type name
    // (also panel text 2), count text 3 and number of sizes. A recognised index or cache file with
    // no entries shows "0", while an unrecognised header or an XP database that cannot open leaves
    // the count empty.
    const Case cases[] = {
        {"no known kind", QByteArray(64, 'x'), false, 0, {}, {}, 0},
        {"XP database that does not open", compoundFileHead(1536), false, 1, QStringLiteral("winXP"), {}, 0},
        {"Windows 10 index without entries", win8IndexHead(32), false, 10, QStringLiteral("win10idx"),
         QStringLiteral("0"), 14},
        {"Windows 8 index without entries", win8IndexHead(30, 48), false, 8, QStringLiteral("win8idx"),
         QStringLiteral("0"), 9},
        {"Windows 7 index without entries", vistaIndexHead(21), false, 4, QStringLiteral("win7idx"),
         QStringLiteral("0"), 5},
        {"Vista index without entries", vistaIndexHead(20), false, 3, QStringLiteral("winVidx"), QStringLiteral("0"),
         5},
        {"Windows 10 cache file without entries", cacheFileHead(32), false, 6, QStringLiteral("win10"),
         QStringLiteral("0"), 0},
        {"Windows 7 cache file without entries", cacheFileHead(21), false, 5, QStringLiteral("win7"),
         QStringLiteral("0"), 0},
        {"index of an unknown version", win8IndexHead(33), false, 5, {}, {}, 0},
        {"carved file", carvedFile, true, 99, QStringLiteral("bruteForce"), QStringLiteral("2"), 0},
        {"carved empty file", {}, true, 99, QStringLiteral("bruteForce"), QStringLiteral("0"), 0},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        // Each case gets its own file name, so no earlier case's file is reopened.
        const QString path = writeFixture(dir.filePath(QStringLiteral("f%1.db").arg(n++)), c.bytes);
        TthumbCache cache(harness.context(), 12, path, c.carving);
        EXPECT_EQ(cache.fileTypeCode(), c.code);
        EXPECT_EQ(cache.typeName(), c.text2);
        EXPECT_EQ(cache.fileInfo().text(1), path);
        EXPECT_EQ(cache.fileInfo().text(2), c.text2);
        EXPECT_EQ(cache.fileInfo().text(3), c.text3);
        EXPECT_TRUE(cache.fileInfo().text(4).isEmpty());
        EXPECT_TRUE(cache.fileInfo().text(5).isEmpty());
        // sizeCount is the display-order length: 14, 9 or 5 for the indexes, and 0 for cache files
        // and carving.
        EXPECT_EQ(cache.sizeCount(), c.displayOrderLength);
        EXPECT_EQ(cache.fileInfo().fileSize, c.bytes.size());
        // A catalog state exists for every kind, but a carving context exists only when carving.
        EXPECT_NE(cache.catalogState(), nullptr);
        EXPECT_EQ(cache.carvingContext() != nullptr, c.carving);
        EXPECT_FALSE(harness.list.updating());
    }
}

// An XP database that opens fills the panel with its Catalog's entry count, version and picture size;
// the older Catalogs carry no size of their own and get the fixed one of their generation.
TEST(ThumbCache, RealXpDatabasesFillTheirPanelTexts)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    const struct {
        const char* file;
        const char* count;
        const char* version;
        const char* size;
    } cases[] = {
        {"xp_thumbs_db/v80004_docs_12_fullpath_THUMBS.DB", "12", "4", "120 x 120"},
        {"xp_thumbs_db/v5_quoddb_6_bitmaps_Thumbs.db", "6", "5", "96 x 96"},
        {"xp_thumbs_db/v7_xboard_466_entries_big_Thumbs.db", "466", "7", "96 x 96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EngineHarness harness;
        TthumbCache cache(harness.context(), 12, QDir(real).filePath(QString::fromLatin1(c.file)), false);
        ASSERT_EQ(cache.fileTypeCode(), 1);
        EXPECT_EQ(cache.fileInfo().text(3), QLatin1String(c.count));
        EXPECT_EQ(cache.fileInfo().text(4), QLatin1String(c.version));
        // Panel text 5 is the picture size written as "w x h".
        EXPECT_EQ(cache.fileInfo().text(5), QLatin1String(c.size));
        // The listed items match the Catalog's count text.
        EXPECT_EQ(harness.list.count(), QByteArray(c.count).toInt());
    }
}

TEST(ThumbCache, CarvingFlagCarvesARecognisedFile)
{
    QTemporaryDir dir;
    // A cache-file header, 100 filler bytes, then one JFIF image that runs to the file's end.
    QByteArray bytes = cacheFileHead(32, 24) + fillerBytes(100);
    bytes += jfifImage(64);
    const QString path = writeFixture(dir.filePath(QStringLiteral("thumbcache_256.db")), bytes);
    EngineHarness harness;
    // The carving flag overrides the recognised cache-file kind, so the type code becomes 99 and
    // the name becomes bruteForce.
    TthumbCache cache(harness.context(), 12, path, true);
    EXPECT_EQ(cache.fileTypeCode(), 99);
    EXPECT_EQ(cache.typeName(), QStringLiteral("bruteForce"));
    ASSERT_EQ(harness.list.count(), 1);
    // The single record starts at 124, the header's length plus the 100 filler bytes, and its
    // length takes the rest of the file.
    EXPECT_EQ(harness.list.record(0)->dataPosition, 124);
    EXPECT_EQ(harness.list.record(0)->dataLength, bytes.size() - 124);
    EXPECT_EQ(harness.list.record(0)->entryKind, 99);
    EXPECT_TRUE(harness.log.entries().empty()) << "the cache-file scanner ran";
    ASSERT_NE(cache.carvingContext(), nullptr);
    EXPECT_EQ(cache.carvingContext()->fileName, path);
    EXPECT_EQ(cache.carvingContext()->label, TthumbCache::placeholderLabel);
    // The carving context keeps the path and the placeholder label and extension.
    EXPECT_EQ(cache.carvingContext()->extension, TthumbCache::placeholderExtension);
}

TEST(ThumbCache, SetIdxFileOrderIgnoresOtherKinds)
{
    EngineHarness harness;
    // An empty path lists nothing, which leaves a cache whose order can be set directly.
    TthumbCache cache(harness.context(), 12, QString(), false);
    cache.setIdxFileOrder(FileGeneration::win10Index);
    EXPECT_EQ(cache.displayOrder(), (std::vector<int>{8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0}));
    // A cache-file generation leaves the previous order in place, so sizeCount stays 14.
    cache.setIdxFileOrder(FileGeneration::win10Cache);
    EXPECT_EQ(cache.sizeCount(), 14);
    cache.setIdxFileOrder(FileGeneration::vistaIndex);
    // A Vista index replaces the order with five entries.
    EXPECT_EQ(cache.displayOrder(), (std::vector<int>{3, 2, 4, 1, 0}));
}

TEST(BusyState, ListingRefusesOtherActionsUntilItEnds)
{
    QTemporaryDir dir;
    // 64 KiB of filler with one JFIF image at offset 1000, so the carve lists exactly one item.
    QByteArray bytes = fillerBytes(64 * 1024);
    bytes.replace(1000, 30, jfifImage(8));
    const QString path = writeFixture(dir.filePath(QStringLiteral("pagefile.sys")), bytes);

    EngineHarness harness;
    std::vector<bool> observed;
    // Records every change of the busy state, to check that it was set once and cleared once.
    const QMetaObject::Connection follower =
        QObject::connect(&busyState(), &BusyState::changed, [&](bool busy) { observed.push_back(busy); });
    int refused = 0;
    int ran = 0;
    // What a click on "open" does while the event loop turns inside the listing.
    harness.progress.onEvents = [&] {
        EXPECT_TRUE(busyState().isBusy());
        // unlessBusy runs the action only when not busy and reports whether it ran.
        if (!unlessBusy([&] { ++ran; }))
            ++refused;
    };
    EXPECT_FALSE(busyState().isBusy());
    {
        // The cache is scoped so that its construction, and the listing inside it, finish before
        // the checks below.
        TthumbCache cache(harness.context(), 12, path, true, {1024, 0});
        EXPECT_EQ(harness.list.count(), 1);
    }
    QObject::disconnect(follower);
    EXPECT_FALSE(busyState().isBusy());
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ran, 0);
    // Exactly one rise and one fall means the listing did not toggle the state in between.
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));
    // Once the listing is over, the same action runs.
    EXPECT_TRUE(unlessBusy([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}
