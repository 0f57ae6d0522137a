/*
 * Builds small cache sets in a temporary folder with the test builder, opens their index through
 * TthumbCache and checks what showThumbnail draws and which details it leaves on the cache and its
 * list records. The fixture's open writes the set and constructs the cache, which fills the
 * harness list with one record per item; show forwards an item and a size index, -1 meaning the
 * automatic choice, together with the fixture's images and target. The target starts as a 3 x 3
 * blue picture so that a failed draw must visibly clear it. The last two tests check
 * rotateThumbImage on its own.
 */
#include "base/busy_state.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "support/display_images.h"
#include "support/engine_harness.h"
#include "support/image_fixtures.h"
#include "support/thumbcache_builder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace thumbcache_builder;

namespace {

// A gallery target; drawing into it drops the cache's thumbInfo, unlike
// TthumbCache::thumbImageName.
const QString kGalleryCell = QStringLiteral("galleryImage3");

QByteArray jpeg(int side, QColor colour = Qt::green)
{
    return fixtures::solidJpeg(side, side, colour);
}

class ThumbnailDisplayTest : public ::testing::Test {
protected:
    // Writes a cache set and opens its index.
    TthumbCache& open(Generation generation, const std::vector<SetItem>& items)
    {
        // set keeps the written paths and offsets that later tests rewrite or compare against.
        set = writeCacheSet(dir.path(), generation, items);
        EXPECT_TRUE(set.has_value());
        cache = std::make_unique<TthumbCache>(harness.context(), 12, set->indexPath, false);
        EXPECT_EQ(harness.list.count(), static_cast<int>(items.size()));
        return *cache;
    }

    bool show(int item, int sizeIndex, const QString& targetName = kGalleryCell)
    {
        return showThumbnail(*cache, images, target, targetName, item, sizeIndex);
    }

    QTemporaryDir dir;
    EngineHarness harness;
    std::optional<WrittenSet> set;
    std::unique_ptr<TthumbCache> cache;
    DisplayImages images;
    QImage target = fixtures::solidImage(3, 3, Qt::blue);
};

} // namespace

TEST_F(ThumbnailDisplayTest, AutomaticSizeTakesTheLargestThatDraws)
{
    // Windows 10 size indexes: 3 = 96, 4 = 256, 1 = 32. The 256 picture is damaged.
    SetItem item{
        0x1111, {}, {{4, QByteArray("\xFF\xD8\xFF\xE0 broken beyond repair", 25)}, {3, jpeg(96)}, {1, jpeg(32)}}};
    // The automatic choice tries 256 first; its bytes do not decode, so it moves on to 96 before
    // 32 and records size index 3 as chosen.
    open(Generation::Win10, {item});
    EXPECT_TRUE(show(0, -1));
    EXPECT_EQ(target.size(), QSize(96, 96));
    // The preview image gets the same picture as the target.
    EXPECT_EQ(images.preview.size(), QSize(96, 96));
    EXPECT_EQ(cache->chosenSizeIndex, 3);
    // The identifier shown is the one the builder derives from the item's hash.
    EXPECT_EQ(cache->entryIdentifierText, hashIdentifier(0x1111));
    EXPECT_EQ(harness.list.record(0)->headerTexts[1], QStringLiteral("Entry Header (thumbcache_idx.db)"));
}

TEST_F(ThumbnailDisplayTest, DataTooShortForAPictureIsPassedOverQuietly)
{
    // Windows 10 size indexes: 8 = 2560 holds six bytes of a PNG signature, 4 = 256 a picture.
    open(Generation::Win10, {SetItem{0x1212, {}, {{8, QByteArray("\x89PNG\r\n", 6)}, {4, jpeg(44)}}}});
    // The six bytes at size 8 are skipped without failing the automatic choice, which lands on
    // size 4.
    EXPECT_TRUE(show(0, -1, TthumbCache::thumbImageName));
    EXPECT_EQ(target.size(), QSize(44, 44));
    EXPECT_EQ(cache->chosenSizeIndex, 4);
    // Asked for size 8 directly, the draw fails and clears the target, yet thumbInfo still
    // describes the entry.
    EXPECT_FALSE(show(0, 8, TthumbCache::thumbImageName));
    EXPECT_TRUE(target.isNull());
    ASSERT_TRUE(cache->thumbInfo);
    EXPECT_EQ(cache->thumbInfo->dataSize, 6) << "the short data is still described";
}

TEST_F(ThumbnailDisplayTest, PicturesNotAboveTheMinimumSideArePassedOver)
{
    // Windows 8 size indexes: 5 = 1024 (an 8 x 8 JPEG), 4 = 256.
    open(Generation::Win8, {SetItem{0x2222, {}, {{5, jpeg(8)}, {4, jpeg(40)}}}});
    // The 8 x 8 picture at size 5 is at or below the minimum side, so the 40 x 40 one at size 4 is
    // drawn instead.
    EXPECT_TRUE(show(0, -1));
    EXPECT_EQ(target.size(), QSize(40, 40));
    EXPECT_EQ(cache->chosenSizeIndex, 4);
}

TEST_F(ThumbnailDisplayTest, Windows81SizesAndDetails)
{
    // Windows 8.1 size indexes: 6 = 1600, 10 = WIDE ALT.
    open(Generation::Win81, {SetItem{0x3333, {}, {{6, jpeg(64)}, {10, jpeg(20)}}}});
    EXPECT_TRUE(show(0, -1));
    EXPECT_EQ(target.size(), QSize(64, 64));
    EXPECT_EQ(cache->chosenSizeIndex, 6);
    const TaList& record = *harness.list.record(0);
    // Formats a value as its decimal followed by eight upper-case hex digits, for example 4096
    // gives "4096 (0x00001000)".
    const auto row = [](quint32 value) {
        return QStringLiteral("%1 (0x%2)")
            .arg(value)
            .arg(QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper());
    };
    // Rows 12 and 18 hold the offsets of sizes 6 and 10 in their cache files, set->offsets[0]
    // being the first item's.
    EXPECT_EQ(record.headerTexts[12], row(set->offsets[0][6])) << "1600 stands between 1024 and SR";
    EXPECT_EQ(record.headerTexts[18], row(set->offsets[0][10]));
    EXPECT_EQ(record.headerTexts[20], row(0)) << "the value behind the eleven offsets";
    // Size 10 draws when asked for explicitly, though the automatic choice preferred 6.
    EXPECT_TRUE(show(0, 10));
    EXPECT_EQ(target.size(), QSize(20, 20));
}

TEST_F(ThumbnailDisplayTest, ExplicitSizes)
{
    open(Generation::Win7, {SetItem{0x4444, {}, {{0, jpeg(32)}, {2, jpeg(200)}}}});
    struct Case {
        int sizeIndex;
        QSize drawn; // empty: nothing drawn
        int chosen;
    };
    // Cases run in order against one cache: a failed explicit request leaves chosenSizeIndex at
    // the last success, so after size 2 draws, sizes 1, 5 and 99 all still report 2, and -1 picks
    // the 200 picture at 2 again.
    const Case cases[] = {
        {0, {32, 32}, 0}, {2, {200, 200}, 2}, {1, {}, 2}, {5, {}, 2}, {99, {}, 2}, {-1, {200, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeIndex);
        EXPECT_EQ(show(0, c.sizeIndex), !c.drawn.isEmpty());
        // A null target reports 0 x 0, which the cases with nothing drawn expect.
        EXPECT_EQ(target.size(), c.drawn.isEmpty() ? QSize(0, 0) : c.drawn);
        EXPECT_EQ(cache->chosenSizeIndex, c.chosen);
    }
}

TEST_F(ThumbnailDisplayTest, NoCacheFilesDrawNothingButRefreshTheDetails)
{
    open(Generation::Vista, {SetItem{0x5555, {}, {{3, jpeg(50)}}}});
    for (const QString& path : set->cacheFilePaths)
        ASSERT_TRUE(QFile::remove(path));
    // A chosen size set beforehand must survive a draw that finds no cache file.
    cache->chosenSizeIndex = 4;
    EXPECT_FALSE(show(0, -1, TthumbCache::thumbImageName));
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(cache->chosenSizeIndex, 4);
    // The list row of the identifier is still refreshed though nothing drew.
    EXPECT_EQ(harness.list.record(0)->headerTexts[2], QStringLiteral("0x5555000000000000"));
}

TEST_F(ThumbnailDisplayTest, EntryWithoutDataSaysSoInItsRows)
{
    open(Generation::Win7, {SetItem{0x6666, {}, {{1, jpeg(60)}}}});
    // Rewrite the 96 cache file with the same entry, now holding no data.
    CacheFile empty(Generation::Win7);
    CacheEntry entry;
    entry.hash = 0x6666;
    entry.identifier = hashIdentifier(0x6666);
    entry.data = jpeg(60);
    entry.dataSize = 0;
    ASSERT_EQ(empty.add(entry), set->offsets[0][1]);
    ASSERT_TRUE(QFile::remove(set->cacheFilePaths[1]));
    ASSERT_TRUE(thumbcache_builder::writeFile(set->cacheFilePaths[1], empty.bytes()));

    EXPECT_FALSE(show(0, -1, TthumbCache::thumbImageName));
    ASSERT_TRUE(cache->thumbInfo);
    EXPECT_EQ(cache->thumbInfo->win7HeaderTexts[6], QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(cache->thumbInfo->dataSize, 0);
    // The extraction status reports the missing picture in its row 11.
    EXPECT_EQ(cache->extractionStatus().texts[11], QStringLiteral("No Image"));
}

TEST_F(ThumbnailDisplayTest, ThumbnailInformationBelongsToTheSingleThumbnailWindow)
{
    open(Generation::Win10, {SetItem{0x7777, {}, {{4, jpeg(50)}}}, SetItem{0x8888, {}, {{4, jpeg(60)}}}});
    EXPECT_TRUE(show(1, -1, TthumbCache::thumbImageName));
    ASSERT_TRUE(cache->thumbInfo);
    EXPECT_EQ(cache->thumbInfo->fileTypeCode, 10);
    EXPECT_EQ(cache->thumbInfo->itemIndex, 1);
    EXPECT_EQ(cache->thumbInfo->itemCaption, harness.list.record(1)->caption());
    // The record names the cache file of size 4 that held the picture, and this Windows 10 entry
    // fills the Windows 8 header rows.
    EXPECT_EQ(cache->thumbInfo->dataFile, set->cacheFilePaths[4]);
    EXPECT_EQ(cache->thumbInfo->imageType, QStringLiteral(".jpg"));
    EXPECT_EQ(cache->thumbInfo->win8HeaderTexts[0], QStringLiteral("Entry Header (thumbcache_256.db)"));

    EXPECT_TRUE(show(0, -1));
    EXPECT_FALSE(cache->thumbInfo) << "a gallery cell frees the record";

    // Item 7 is beyond the two items: the draw fails and clears the target, yet a record is still
    // kept, with caption "-1".
    EXPECT_FALSE(show(7, -1, TthumbCache::thumbImageName));
    EXPECT_TRUE(target.isNull());
    ASSERT_TRUE(cache->thumbInfo);
    EXPECT_EQ(cache->thumbInfo->itemCaption, QStringLiteral("-1"));
    // A negative item drawn into a gallery cell fails too.
    EXPECT_FALSE(show(-1, -1));
}

TEST_F(ThumbnailDisplayTest, CacheFileOpenedItselfShowsItsEntries)
{
    CacheFile file(Generation::Win10);
    CacheEntry entry;
    entry.identifier = QStringLiteral("c0ffee");
    entry.data = fixtures::solidPicture(24, 18, Qt::red, "png");
    file.add(entry);
    entry.data = fixtures::colouredGif(4);
    file.add(entry);
    // Free space follows the two entries, so the list is required to hold at least the two rather
    // than exactly two.
    file.addFreeSpace(512);
    const QString path = dir.filePath(QStringLiteral("thumbcache_96.db"));
    ASSERT_TRUE(thumbcache_builder::writeFile(path, file.bytes()));
    cache = std::make_unique<TthumbCache>(harness.context(), 12, path, false);
    ASSERT_GE(harness.list.count(), 2);

    EXPECT_TRUE(show(0, -1, TthumbCache::thumbImageName));
    EXPECT_EQ(target.size(), QSize(24, 18));
    ASSERT_TRUE(cache->thumbInfo);
    EXPECT_EQ(cache->thumbInfo->win8HeaderTexts[0], QStringLiteral("Entry Header (thumbcache_96.db)"));
    EXPECT_EQ(cache->thumbInfo->imageType, QStringLiteral(".png"));
    EXPECT_TRUE(show(1, -1));
    // Each frame of this GIF is 1 x 1, so two frames side by side give 2 x 1.
    EXPECT_EQ(target.size(), QSize(2, 1)) << "the first two frames side by side";
}

TEST_F(ThumbnailDisplayTest, NothingIsDrawnWhileAListingRuns)
{
    open(Generation::Win10, {SetItem{0x9999, {}, {{4, jpeg(50)}}}});
    {
        // While a listing's BusyScope is alive, show returns false and clears the target; once the
        // scope ends, the same draw succeeds.
        const BusyScope listing;
        EXPECT_FALSE(show(0, -1));
        EXPECT_TRUE(target.isNull());
    }
    EXPECT_TRUE(show(0, -1));
}

TEST(RotateThumbImage, QuarterTurns)
{
    struct Case {
        int quarterTurns;
        QSize size;
        QPoint marked; // where the marked top-left pixel of the 160 x 120 picture ends up
    };
    // Positive turns are counter-clockwise and negative ones clockwise; 2 or -2 is a half turn,
    // and 0 or any value beyond 2 in size leaves the picture as it was.
    const Case cases[] = {
        {1, {120, 160}, {0, 159}}, // counter-clockwise: the top-left corner goes to the bottom-left
        {-1, {120, 160}, {119, 0}}, // clockwise: to the top-right
        {2, {160, 120}, {159, 119}}, {-2, {160, 120}, {159, 119}},
        {0, {160, 120}, {0, 0}},     {3, {160, 120}, {0, 0}}, // outside -2..2: unchanged
        {-7, {160, 120}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarterTurns);
        QImage image = fixtures::solidImage(160, 120, Qt::white);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        rotateThumbImage(image, c.quarterTurns);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixel(c.marked), qRgb(255, 0, 0));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 1) << "the turn moves pixels and adds none";
    }
}

TEST(RotateThumbImage, EmptyPictureStaysEmpty)
{
    QImage image;
    rotateThumbImage(image, 1);
    EXPECT_TRUE(image.isNull());
}
