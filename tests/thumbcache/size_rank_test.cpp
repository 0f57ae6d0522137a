/*
 * Tests the rank text that orders index entries by their best available size, and the per-item
 * size list. The SizeRank fixture places a CMMM placeholder for every cache-file name of four
 * builder generations in a temporary folder, so file presence never removes a size and only the
 * set offsets decide. Its rank helper sets a nonzero offset for each requested size the version
 * has and ranks the record against that folder's index with the version's display order. A rank is
 * the version's size count minus the display position of the best present size, written with two
 * digits; 00 means none.
 */
#include "thumbcache/size_rank.h"

#include "base/thumb_list.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/size_tables.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SizeRank : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Every size file of every version, so that only the offsets decide.
        for (auto generation : {thumbcache_builder::Generation::Win7, thumbcache_builder::Generation::Win81,
                                thumbcache_builder::Generation::Win10, thumbcache_builder::Generation::Win8}) {
            for (const QString& name : thumbcache_builder::cacheFileNames(generation)) {
                // Builder names without the thumbcache_ prefix get it, so every file matches the
                // thumbcache index name the helpers use.
                const QString path = folder()
                    + (name.startsWith(QLatin1String("thumbcache_")) ? name : QStringLiteral("thumbcache_") + name);
                // Generations share names such as thumbcache_16.db, so each file is written only
                // once.
                if (!QFileInfo::exists(path)) {
                    ASSERT_TRUE(thumbcache_builder::writeFile(path, "CMMM"));
                }
            }
        }
    }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString index() const { return folder() + QStringLiteral("thumbcache_idx.db"); }

    QString rank(IndexVersion version, std::initializer_list<CacheSize> sizes) const
    {
        TaList record;
        for (CacheSize size : sizes)
            if (sizeIndexOf(version, size) >= 0) // a size the version lacks has no offset to set
                sizeOffsetOf(record, version, size) = 1000;
        // Uses the folder's thumbcache_idx.db path so cache-file names resolve into this folder;
        // any nonzero offset counts as set.
        return idxEntrySizeRank(record, version, index(), idxDisplayOrder(version));
    }

    QTemporaryDir dir_;
};

} // namespace

TEST(ZeroPadInt, PadsOneDigitToTwo)
{
    // Pads to the given width without cutting longer numbers; -5 already fills two characters and
    // stays as it is.
    EXPECT_EQ(zeroPadInt(0, 2), QStringLiteral("00"));
    EXPECT_EQ(zeroPadInt(7, 2), QStringLiteral("07"));
    EXPECT_EQ(zeroPadInt(14, 2), QStringLiteral("14"));
    EXPECT_EQ(zeroPadInt(123, 2), QStringLiteral("123"));
    EXPECT_EQ(zeroPadInt(-5, 2), QStringLiteral("-5"));
}

TEST(BestSizeRank, RanksTheFirstPresentDisplayPosition)
{
    // Trace with offsets {1,0,0,9,0}: display position 0 is slot 3, whose offset 9 is set, so the
    // rank is 5 - 0 = 5; with only slot 0 set, the first hit is position 4, giving 5 - 4 = 1. All
    // zeros or a count of 0 give an empty text.
    const std::array<int, 5> order{3, 2, 4, 1, 0};
    EXPECT_EQ(bestSizeRankText(std::array<quint32, 5>{0, 0, 0, 0, 0}, order, 5), QString());
    EXPECT_EQ(bestSizeRankText(std::array<quint32, 5>{1, 0, 0, 0, 0}, order, 5), QStringLiteral("01"));
    EXPECT_EQ(bestSizeRankText(std::array<quint32, 5>{1, 0, 0, 9, 0}, order, 5), QStringLiteral("05"));
    EXPECT_EQ(bestSizeRankText(std::array<quint32, 5>{1, 0, 0, 9, 0}, order, 0), QString());
}

TEST_F(SizeRank, RanksByTheBestAvailableSize)
{
    // Worked ranks: Windows 10 has 14 sizes, 2560 sits first in its order giving 14 and 16 sits
    // last giving 1; Windows 8's 256 is second of 9, giving 8; a size the version lacks sets
    // nothing and ranks 00.
    const struct {
        const char* name;
        IndexVersion version;
        std::initializer_list<CacheSize> sizes;
        const char* rank;
    } cases[] = {
        {"nothing", IndexVersion::Win10, {}, "00"},
        {"vista 1024 beats all", IndexVersion::Vista, {CacheSize::s32, CacheSize::s1024, CacheSize::SR}, "05"},
        {"vista SR before 96", IndexVersion::Vista, {CacheSize::s96, CacheSize::SR}, "03"},
        {"seven 32 only", IndexVersion::Win7, {CacheSize::s32}, "01"},
        {"eight 256", IndexVersion::Win8, {CacheSize::s256, CacheSize::s16}, "08"},
        {"eight ignores a 1600 slot", IndexVersion::Win8, {CacheSize::s1600}, "00"},
        {"eight-one 1600 first", IndexVersion::Win81, {CacheSize::s1600, CacheSize::s1024}, "11"},
        {"eight-one wide alt", IndexVersion::Win81, {CacheSize::WIDE_ALT, CacheSize::s96}, "05"},
        {"ten 16 only", IndexVersion::Win10, {CacheSize::s16}, "01"},
        {"ten 2560", IndexVersion::Win10, {CacheSize::s2560, CacheSize::s16}, "14"},
        {"ten 256 before SR", IndexVersion::Win10, {CacheSize::SR, CacheSize::s256}, "10"},
        {"ten custom stream", IndexVersion::Win10, {CacheSize::CUSTOM_STREAM}, "05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rank(c.version, c.sizes), QString::fromLatin1(c.rank));
    }
}

TEST_F(SizeRank, MissingFilesAndUnknownKindsRankZero)
{
    TaList record;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::s1024) = 5;
    // The same record beside an index whose folder holds no cache files.
    QTemporaryDir empty;
    // The offset is set, yet no cache file exists beside this index, so the rank is 00.
    EXPECT_EQ(idxEntrySizeRank(record, IndexVersion::Vista, empty.path() + QStringLiteral("/thumbcache_idx.db"),
                               idxDisplayOrder(IndexVersion::Vista)),
              QStringLiteral("00"));
    // Without a version and with an empty order there is nothing to rank against.
    EXPECT_EQ(idxEntrySizeRank(record, std::nullopt, index(), {}), QStringLiteral("00"));
}

TEST_F(SizeRank, RanksSortAsTextInTheirNumericOrder)
{
    // The texts are 14, 09, 00 and 04; two-digit padding makes text order equal numeric order,
    // where an unpadded 4 would sort after 14.
    const QStringList ranks{rank(IndexVersion::Win10, {CacheSize::s2560}), rank(IndexVersion::Win10, {CacheSize::SR}),
                            rank(IndexVersion::Win10, {}), rank(IndexVersion::Win10, {CacheSize::s96})};
    QStringList sorted = ranks;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(sorted,
              (QStringList{QStringLiteral("00"), QStringLiteral("04"), QStringLiteral("09"), QStringLiteral("14")}));
}

TEST_F(SizeRank, ListEntrySizesRebuildsTheChooserLinesOfOneItem)
{
    ThumbList list;
    auto first = std::make_unique<TaList>();
    sizeOffsetOf(*first, IndexVersion::Win8, CacheSize::s16) = 1;
    sizeOffsetOf(*first, IndexVersion::Win8, CacheSize::s256) = 2;
    sizeOffsetOf(*first, IndexVersion::Win8, CacheSize::EXIF) = 3;
    list.add(std::move(first));
    auto second = std::make_unique<TaList>();
    sizeOffsetOf(*second, IndexVersion::Win8, CacheSize::WIDE) = 4;
    list.add(std::move(second));
    list.add(std::make_unique<TaList>());

    // Listing replaces the lines, so the stale text must be gone, and each line is slot=caption in
    // table order.
    QStringList lines{QStringLiteral("stale")};
    listEntrySizes(lines, list, 0, IndexVersion::Win8, index());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("0=16x16"), QStringLiteral("4=256x256"), QStringLiteral("8=EXIF")}));
    listEntrySizes(lines, list, 1, IndexVersion::Win8, index());
    EXPECT_EQ(lines, QStringList{QStringLiteral("7=WIDE")});
    // An item with no offsets leaves an empty list.
    listEntrySizes(lines, list, 2, IndexVersion::Win8, index());
    EXPECT_TRUE(lines.isEmpty());

    lines = QStringList{QStringLiteral("kept")};
    // No version, or an item index past the three added, leaves the lines as they were.
    listEntrySizes(lines, list, 0, std::nullopt, index());
    listEntrySizes(lines, list, 7, IndexVersion::Win8, index());
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}
