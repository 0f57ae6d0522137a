/*
 * Opens real and built cache files through TthumbCache and checks that each format is recognised.
 * The checks cover the type name, the file type code, the first record's entry kind, the panel's
 * count text and the length of the display order. Built Windows 8 and 8.1 index sets are told
 * apart by their version byte. A compound file lacking its Catalog is still named but lists
 * nothing.
 */
#include "base/file_kind.h"
#include "base/log_sink.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tb = thumbcache_builder;

// Every kind reaches its reader through the open-cache object: the real files list what their
// formats hold, with the type name, entry kind and panel count that kind gives.
TEST(ReaderDispatch, RealFilesOfEveryKindList)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    struct Case {
        const char* file;
        const char* typeName;
        int code;
        int entryKind;
        int minItems;
        size_t orderLength;
    };
    // Each row gives the file under the real fixtures folder, its type name, its code, record 0's
    // entry kind, the least item count, and the display-order length. The Windows 11 index is
    // expected to read exactly as the Windows 10 one.
    const Case cases[] = {
        {"xp_thumbs_db/v7_tabulareditor_8_bitmaps_Thumbs.db", "winXP", 1, 0, 8, 0},
        {"thumbcache_win7/waffle/thumbcache_idx.db", "win7idx", 4, 11, 1, 5},
        {"thumbcache_win7/waffle/thumbcache_96.db", "win7", 5, 12, 32, 0},
        {"thumbcache_win10/rathbun_vm/thumbcache_idx.db", "win10idx", 10, 32, 1, 14},
        {"thumbcache_win10/rathbun_vm/thumbcache_96.db", "win10", 6, 12, 83, 0},
        {"thumbcache_win11/rathbun_vm/thumbcache_idx.db", "win10idx", 10, 32, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EngineHarness harness;
        const QString path = QDir(real).filePath(QString::fromLatin1(c.file));
        TthumbCache cache(harness.context(), 50, path, false);
        EXPECT_EQ(cache.typeName(), QLatin1String(c.typeName));
        EXPECT_EQ(cache.fileTypeCode(), c.code);
        ASSERT_GE(harness.list.count(), c.minItems);
        EXPECT_EQ(harness.list.record(0)->entryKind, c.entryKind);
        // Panel text 3 is the Catalog's entry count for code 1, and the list's count for every
        // other kind.
        EXPECT_EQ(cache.fileInfo().text(3),
                  QString::number(c.code == 1 ? cache.catalogState()->entryCount : harness.list.count()));
        EXPECT_EQ(cache.displayOrder().size(), c.orderLength);
    }
}

// Windows 8 and 8.1 share file type code 8; the version byte picks 8.1's eleven sizes.
TEST(ReaderDispatch, Windows81IndexGetsItsOwnDisplayOrder)
{
    QTemporaryDir dir;
    // One item at size 4 holding a fake JPEG, keyed by a hash and the identifier derived from it.
    const auto set81 = tb::writeCacheSet(dir.path(), tb::Generation::Win81,
                                         {{0x1234, tb::hashIdentifier(0x1234), {{4, tb::fakeJpeg()}}}});
    ASSERT_TRUE(set81);
    EngineHarness harness;
    TthumbCache cache(harness.context(), 50, set81->indexPath, false);
    EXPECT_EQ(cache.typeName(), QStringLiteral("win8idx"));
    // The version byte 31 also becomes the listed record's entry kind.
    EXPECT_EQ(cache.versionByte(), 31);
    EXPECT_EQ(cache.displayOrder().size(), 11u);
    ASSERT_EQ(harness.list.count(), 1);
    EXPECT_EQ(harness.list.record(0)->entryKind, 31);

    QTemporaryDir dir8;
    const auto set8 =
        tb::writeCacheSet(dir8.path(), tb::Generation::Win8, {{0x99, tb::hashIdentifier(0x99), {{4, tb::fakeJpeg()}}}});
    ASSERT_TRUE(set8);
    EngineHarness harness8;
    TthumbCache cache8(harness8.context(), 50, set8->indexPath, false);
    // The Windows 8 set of the same shape gets a nine-entry order, against 8.1's eleven.
    EXPECT_EQ(cache8.displayOrder().size(), 9u);
    EXPECT_EQ(harness8.list.count(), 1);
}

// A compound file without a Catalog (as later Windows write on shares) is refused with a log entry.
TEST(ReaderDispatch, CompoundFileWithoutCatalogListsNothing)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    const QDir vista(QDir(real).filePath(QStringLiteral("vista_thumbs_db")));
    const QStringList files = vista.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    EngineHarness harness;
    // Takes whichever file the folder lists first.
    TthumbCache cache(harness.context(), 50, vista.filePath(files.first()), false);
    EXPECT_EQ(cache.typeName(), QStringLiteral("winXP"));
    EXPECT_TRUE(harness.list.isEmpty());
    EXPECT_FALSE(harness.log.entries().empty());
    // The count text stays empty because nothing was listed.
    EXPECT_TRUE(cache.fileInfo().text(3).isEmpty());
}
