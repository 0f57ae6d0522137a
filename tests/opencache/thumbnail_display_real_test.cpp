// Every thumbnail of the real sets, drawn through the display dispatch. Whether a cache entry holds
// data is read here from its header, apart from the entry reader under test.

#include "base/file_kind.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "platform/file_io.h"
#include "support/engine_harness.h"
#include "support/temp_files.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/index_entry.h"
#include "thumbcache/size_resolver.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <array>

namespace {

// A target name other than TthumbCache::thumbImageName, so drawing into it leaves no thumbnail
// information record behind; the sweep uses it for the per-size draws and switches to
// thumbImageName for the automatic draw whose record it then reads.
const QString kGalleryCell = QStringLiteral("galleryImage1");

// Index layout of a record's entry kind; a kind with no known layout is read as Windows 10.
IndexVersion versionOfEntryKind(int entryKind)
{
    return indexLayoutOfEntryKind(entryKind).value_or(IndexVersion::Win10);
}

// Vista and Windows 7 have their own entry-header layouts; every other index version is read with
// the Windows 8 layout, which entryHoldsData relies on.
CacheLayout layoutOf(IndexVersion version)
{
    switch (version) {
    case IndexVersion::Vista:
        return CacheLayout::Vista;
    case IndexVersion::Win7:
        return CacheLayout::Win7;
    default:
        return CacheLayout::Win8;
    }
}

// Whether the cache entry at `offset` says it holds image data.
bool entryHoldsData(const QString& cacheFile, quint32 offset, CacheLayout layout)
{
    // Any failure to open, read or decode counts as no data, so a missing cache file beside the
    // index makes every size expect no draw. Only the header's length is read at `offset`, never
    // the image bytes.
    const auto file = platform::ReadOnlyFile::open(cacheFile);
    if (!file)
        return false;
    const auto bytes = file->readBytes(offset, cacheEntryHeaderLength(layout));
    if (!bytes)
        return false;
    const auto header = decodeCacheEntryHeader(asBytes(bytes->constData(), bytes->size()), offset, layout);
    // The entry must start with the CMMM signature and give a data size that is neither 0 nor
    // 0xFFFFFFFF; the rows checked at the end of sweepIndex show these two no-data values as "0
    // (0x00000000)" and "-1 (0xFFFFFFFF)".
    return header && bytes->startsWith("CMMM") && header->dataSize != 0 && header->dataSize != 0xFFFFFFFFu;
}

// Tallies of one index sweep: items is the list length, sizesDrawn and sizesWithoutData split each
// item-size pair whose offset is non-zero, and itemsDrawn counts items whose automatic draw
// succeeded.
struct SweepCount {
    int items = 0;
    int sizesDrawn = 0;
    int sizesWithoutData = 0;
    int itemsDrawn = 0;
};

// Draws every item of an opened index at every size its index says exists, then automatically.
SweepCount sweepIndex(const QString& indexPath)
{
    SweepCount count;
    EngineHarness harness;
    // Constructing the cache on the harness context fills harness.list with one record per index
    // item, which is read right after.
    TthumbCache cache(harness.context(), 12, indexPath, false);
    DisplayImages images;
    QImage target;
    const QString folder = folderOfFile(indexPath);
    count.items = harness.list.count();
    for (int i = 0; i < harness.list.count(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const TaList& record = *harness.list.record(i);
        const IndexVersion version = versionOfEntryKind(record.entryKind);
        // idxSizes writes, per size index, the entry's offset in that size's cache file; a zero
        // left here means the item has no entry at that size.
        std::array<quint32, kMaxIndexOffsets> offsets{};
        QString tested;
        idxSizes(version, record, folder, indexPath, nullptr, offsets, tested);

        int firstWithData = -1;
        QSize firstSize;
        bool anySize = false;
        // The sizes come in the order the automatic choice tries them, so the first that draws
        // here, kept in firstWithData and firstSize, is what the automatic draw must pick. For
        // example, if the order tries 4 before 3 and only 3 holds data, firstWithData becomes 3.
        for (const int size : idxDisplayOrder(version)) {
            if (offsets[static_cast<size_t>(size)] == 0)
                continue;
            anySize = true;
            SCOPED_TRACE("size index " + std::to_string(size));
            // Data presence comes from the header alone, so an entry that claims data but fails to
            // decode, or the reverse, fails the first expectation.
            const bool hasData = entryHoldsData(cacheFileName(version, folder, size, indexPath),
                                                offsets[static_cast<size_t>(size)], layoutOf(version));
            const bool drawn = showThumbnail(cache, images, target, kGalleryCell, i, size);
            EXPECT_EQ(drawn, hasData);
            // A failed draw must leave the target null rather than keep the picture of the
            // previous size.
            EXPECT_EQ(drawn, !target.isNull() && target.width() > 0 && target.height() > 0);
            if (drawn) {
                ++count.sizesDrawn;
                if (firstWithData < 0) {
                    firstWithData = size;
                    firstSize = target.size();
                }
            } else {
                ++count.sizesWithoutData;
            }
        }

        // Size index -1 asks for the automatic choice, and thumbImageName makes the cache keep
        // thumbInfo for the checks below.
        const bool drawn = showThumbnail(cache, images, target, TthumbCache::thumbImageName, i, -1);
        EXPECT_EQ(drawn, firstWithData >= 0);
        // Row 1 of the list record names the index file it came from; row 0 stays empty for
        // records read from an index.
        EXPECT_EQ(record.headerTexts[1], QStringLiteral("Entry Header (") + QFileInfo(indexPath).fileName() + ')');
        EXPECT_TRUE(record.headerTexts[0].isEmpty()) << record.headerTexts[0].toStdString();
        if (drawn) {
            ++count.itemsDrawn;
            EXPECT_EQ(cache.chosenSizeIndex, firstWithData) << "the largest size with data, in display order";
            EXPECT_EQ(target.size(), firstSize);
            EXPECT_GT(cache.thumbInfo->dataSize, 0);
        } else if (anySize) {
            // The rows of the last entry tried say that it holds no data.
            const TthumbInfo& info = *cache.thumbInfo;
            // The data-size row sits at row 7 of the Vista header texts and at row 6 of the
            // Windows 7 and Windows 8 ones.
            const QString dataRow = version == IndexVersion::Vista ? info.vistaHeaderTexts[7]
                : version == IndexVersion::Win7                    ? info.win7HeaderTexts[6]
                                                                   : info.win8HeaderTexts[6];
            EXPECT_TRUE(dataRow == QStringLiteral("0 (0x00000000)") || dataRow == QStringLiteral("-1 (0xFFFFFFFF)"))
                << dataRow.toStdString();
            EXPECT_EQ(info.dataSize, 0);
        }
    }
    return count;
}

// One real index: path is relative to the real fixtures folder, and holdsPictures says whether at
// least one of its items must draw.
struct IndexSet {
    const char* path;
    bool holdsPictures;
};

class RealIndexSweep : public ::testing::TestWithParam<IndexSet> {};

} // namespace

TEST_P(RealIndexSweep, EveryEntryDrawsAtEverySizeThatHoldsData)
{
    const QString dir = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    const QString indexPath = dir + QLatin1Char('/') + QLatin1String(GetParam().path);
    const SweepCount count = sweepIndex(indexPath);
    EXPECT_GT(count.items, 0);
    // A set whose entries are all empty, or an index without its cache files, must draw nothing at
    // all; the others must draw at least one item.
    if (GetParam().holdsPictures) {
        EXPECT_GT(count.itemsDrawn, 0);
    } else {
        EXPECT_EQ(count.itemsDrawn, 0);
    }
    std::cout << GetParam().path << ": " << count.items << " items, " << count.itemsDrawn << " drawn, "
              << count.sizesDrawn << " sizes drawn, " << count.sizesWithoutData << " without data\n";
}

INSTANTIATE_TEST_SUITE_P(Sets, RealIndexSweep,
                         ::testing::Values(IndexSet{"thumbcache_win7/waffle/thumbcache_idx.db", true},
                                           IndexSet{"thumbcache_win7/dany_all_entries_empty/thumbcache_idx.db", false},
                                           // renamed by Windows, no cache files beside it
                                           IndexSet{"thumbcache_win7/waffle_ThumbCacheToDelete/thm523.tmp", false},
                                           IndexSet{"thumbcache_win10/rathbun_vm/thumbcache_idx.db", true},
                                           IndexSet{"thumbcache_win10/me5uts_partial_set/thumbcache_idx.db", true},
                                           IndexSet{"thumbcache_win11/rathbun_vm/thumbcache_idx.db", true},
                                           IndexSet{"iconcache_win10/me5uts/iconcache_idx.db", true}),
                         [](const ::testing::TestParamInfo<IndexSet>& info) {
                             // "thumbcache_win7/waffle/thumbcache_idx.db" -> "thumbcache_win7_waffle"
                             QString name = QFileInfo(QLatin1String(info.param.path)).path();
                             // Each set lies in its own folder, so the folder part alone gives
                             // distinct test names; a slash may not appear in a test name, hence
                             // the replacement.
                             return name.replace(QLatin1Char('/'), QLatin1Char('_')).toStdString();
                         });

TEST(RealCacheFileSweep, EveryListedEntryOfEveryCacheFileDraws)
{
    const QString dir = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    int files = 0;
    int drawnTotal = 0;
    for (const char* set : {"thumbcache_win7", "thumbcache_win10", "thumbcache_win11", "iconcache_win10"}) {
        QDirIterator it(dir + QLatin1Char('/') + QLatin1String(set), {QStringLiteral("*.db")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Index files are left to the parameterised sweep above.
            if (path.endsWith(QStringLiteral("idx.db")))
                continue;
            SCOPED_TRACE(path.toStdString());
            EngineHarness harness;
            TthumbCache cache(harness.context(), 12, path, false);
            DisplayImages images;
            QImage target;
            for (int i = 0; i < harness.list.count(); ++i) {
                SCOPED_TRACE("item " + std::to_string(i));
                const TaList& record = *harness.list.record(i);
                // Odd items draw into a gallery cell, which drops thumbInfo, so the checks below
                // run on the even items drawn into the single thumbnail window.
                const QString name = i % 2 ? kGalleryCell : TthumbCache::thumbImageName;
                EXPECT_TRUE(showThumbnail(cache, images, target, name, i, -1));
                EXPECT_FALSE(target.isNull());
                if (cache.thumbInfo) {
                    EXPECT_EQ(cache.thumbInfo->dataSize, record.dataLength);
                    EXPECT_EQ(cache.thumbInfo->imageType, record.extensionText());
                    // Only the win7 type keeps its entry header in the Windows 7 rows; every other
                    // type fills the Windows 8 rows.
                    const bool win7 = cache.typeName() == QStringLiteral("win7");
                    EXPECT_FALSE(win7 ? cache.thumbInfo->win7HeaderTexts[0].isEmpty()
                                      : cache.thumbInfo->win8HeaderTexts[0].isEmpty());
                }
                drawnTotal += !target.isNull();
            }
            // Counts only files that listed at least one entry.
            files += harness.list.count() > 0;
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(drawnTotal, 0);
    std::cout << files << " cache files with entries, " << drawnTotal << " entries drawn\n";
}

// Every file in the xp_thumbs_db folder, whatever its name, must list items and draw each at the
// width and height its record gives.
TEST(RealXpSweep, EveryThumbnailOfEveryDatabaseDraws)
{
    const QString dir = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    const QDir xp(dir + QStringLiteral("/xp_thumbs_db"));
    int drawnTotal = 0;
    for (const QString& name : xp.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        EngineHarness harness;
        TthumbCache cache(harness.context(), 12, xp.filePath(name), false);
        EXPECT_GT(harness.list.count(), 0);
        DisplayImages images;
        QImage target;
        for (int i = 0; i < harness.list.count(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            EXPECT_TRUE(
                showThumbnail(cache, images, target, i == 0 ? TthumbCache::thumbImageName : kGalleryCell, i, -1));
            const TaList& record = *harness.list.record(i);
            EXPECT_EQ(QSize(record.pictureWidth(), record.pictureHeight()), target.size());
            drawnTotal += !target.isNull();
        }
        if (harness.list.count() > 0) {
            // Item 0 is drawn once more into the single thumbnail window because the gallery draws
            // after it freed thumbInfo.
            showThumbnail(cache, images, target, TthumbCache::thumbImageName, 0, -1);
            ASSERT_TRUE(cache.thumbInfo);
            EXPECT_FALSE(cache.thumbInfo->streamHeaderTexts[0].isEmpty()) << "the stream header reaches the panel";
        }
    }
    std::cout << drawnTotal << " XP thumbnails drawn\n";
}
