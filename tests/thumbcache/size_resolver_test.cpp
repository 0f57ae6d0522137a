/*
 * Tests the functions that resolve which of an index record's sizes are usable: a size counts when
 * its offset is nonzero and the cache file named for it exists as a regular file. For each size
 * found they copy its offset into the caller's array at the table slot and append a slot=caption
 * line when a list is given; the return is the offset of the last found size in table order. The
 * tested path ends as the name built for the last size with a set offset, found or not. Files are
 * created with touch in a fresh temporary folder for each test.
 */
#include "thumbcache/size_resolver.h"

#include "support/thumbcache_builder.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

class SizeResolver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    // Only the file's existence is relied on here; its content is just the signature.
    void touch(const QString& name) { ASSERT_TRUE(thumbcache_builder::writeFile(folder() + name, "CMMM")); }

    QTemporaryDir dir_;
};

// Fill value for the offsets array; any slot still holding it was never written.
constexpr quint32 kUntouched = 0xABABABAB;

} // namespace

TEST_F(SizeResolver, FindsTheSizesWhoseOffsetIsSetAndWhoseFileExists)
{
    touch(QStringLiteral("thumbcache_32.db"));
    touch(QStringLiteral("thumbcache_256.db"));
    touch(QStringLiteral("thumbcache_1024.db"));
    TaList record;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::s32) = 100;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::s256) = 300;
    std::array<quint32, 5> offsets;
    offsets.fill(kUntouched);
    QStringList lines{QStringLiteral("old")};
    QString tested = QStringLiteral("before");

    // 32 and 256 are set and present, so the last one, 300, is returned; the 1024 file exists but
    // its offset is zero.
    EXPECT_EQ(vistaIdxSizes(record, folder(), &lines, offsets, tested), 300u);
    EXPECT_EQ(offsets, (std::array<quint32, 5>{100, kUntouched, 300, kUntouched, kUntouched}));
    // Lines are appended after what the list already held, not replacing it.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("old"), QStringLiteral("0=32x32"), QStringLiteral("2=256x256")}));
    // The tested path is that of the last size with a set offset.
    EXPECT_EQ(tested, folder() + QStringLiteral("thumbcache_256.db"));
}

TEST_F(SizeResolver, AnEntryWithoutOffsetsTouchesNothing)
{
    touch(QStringLiteral("thumbcache_32.db"));
    const TaList record;
    std::array<quint32, 5> offsets;
    offsets.fill(kUntouched);
    QStringList lines;
    QString tested = QStringLiteral("before");
    EXPECT_EQ(vistaIdxSizes(record, folder(), &lines, offsets, tested), 0u);
    for (quint32 offset : offsets)
        EXPECT_EQ(offset, kUntouched);
    EXPECT_TRUE(lines.isEmpty());
    // With no offset set, no file name is built and tested keeps its old value.
    EXPECT_EQ(tested, QStringLiteral("before"));
}

TEST_F(SizeResolver, AMissingFileOrAFolderOfThatNameIsAnAbsentSize)
{
    touch(QStringLiteral("thumbcache_32.db"));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("thumbcache_96.db")));
    TaList record;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::s32) = 10;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::s96) = 20;
    sizeOffsetOf(record, IndexVersion::Vista, CacheSize::SR) = 30;
    std::array<quint32, 5> offsets{};
    QString tested;
    // A null list is allowed; 96 is a folder and SR has no file, so only 32 survives.
    EXPECT_EQ(vistaIdxSizes(record, folder(), nullptr, offsets, tested), 10u);
    EXPECT_EQ(offsets, (std::array<quint32, 5>{10, 0, 0, 0, 0}));
    // tested still names the missing SR file, the last size with a set offset.
    EXPECT_EQ(tested, folder() + QStringLiteral("thumbcache_sr.db"));
}

TEST_F(SizeResolver, TheLastSizeInTableOrderIsTheResult)
{
    const QString index = folder() + QStringLiteral("thumbcache_idx.db");
    touch(QStringLiteral("thumbcache_256.db"));
    touch(QStringLiteral("thumbcache_sr.db"));
    touch(QStringLiteral("thumbcache_custom_stream.db"));
    TaList record;
    sizeOffsetOf(record, IndexVersion::Win10, CacheSize::s256) = 256;
    sizeOffsetOf(record, IndexVersion::Win10, CacheSize::SR) = 999;
    std::array<quint32, 14> offsets{};
    QString tested;
    // 256 sits at slot 4 and SR at slot 9, so SR's 999 comes last and is returned.
    EXPECT_EQ(win10IdxSizes(record, folder(), nullptr, offsets, tested, index), 999u);
    EXPECT_EQ(offsets[4], 256u);
    EXPECT_EQ(offsets[9], 999u);

    TaList custom;
    sizeOffsetOf(custom, IndexVersion::Win10, CacheSize::CUSTOM_STREAM) = 77;
    QStringList lines;
    offsets.fill(0);
    EXPECT_EQ(win10IdxSizes(custom, folder(), &lines, offsets, tested, index), 77u);
    // Slot 13 is the custom stream, listed with its caption.
    EXPECT_EQ(lines, QStringList{QStringLiteral("13=CUSTOM STREAM")});
}

TEST_F(SizeResolver, TheIndexNameChoosesWhichFilesAreTested)
{
    touch(QStringLiteral("thumbcache_16.db"));
    touch(QStringLiteral("thumbcache_1600.db"));
    TaList record;
    sizeOffsetOf(record, IndexVersion::Win81, CacheSize::s16) = 16;
    sizeOffsetOf(record, IndexVersion::Win81, CacheSize::s1600) = 1600;
    std::array<quint32, 11> offsets{};
    QString tested;

    // An icon cache index looks only at icon cache files.
    EXPECT_EQ(win81IdxSizes(record, folder(), nullptr, offsets, tested, folder() + QStringLiteral("iconcache_idx.db")),
              0u);
    // tested names an iconcache file, showing the index name's prefix chose the names.
    EXPECT_EQ(tested, folder() + QStringLiteral("iconcache_1600.db"));
    // An index of any other name has no cache file names at all.
    EXPECT_EQ(win81IdxSizes(record, folder(), nullptr, offsets, tested, folder() + QStringLiteral("Thumbcache_idx.db")),
              0u);
    // The capitalised name yields no cache file name, so tested is left empty.
    EXPECT_TRUE(tested.isEmpty());
    // Its own name finds both, 1600 being Windows 8.1's own size.
    QStringList lines;
    // 1600 is slot 6, after 16 at slot 0, so its offset is the one returned.
    EXPECT_EQ(win81IdxSizes(record, folder(), &lines, offsets, tested, folder() + QStringLiteral("thumbcache_idx.db")),
              1600u);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("0=16x16"), QStringLiteral("6=1600x1600")}));
    // A Windows 8 index has no 1600 size.
    offsets.fill(0);
    lines.clear();
    // The same record under Windows 8 finds only 16, since that table has no 1600 slot.
    EXPECT_EQ(win8IdxSizes(record, folder(), &lines, offsets, tested, folder() + QStringLiteral("thumbcache_idx.db")),
              16u);
    EXPECT_EQ(lines, QStringList{QStringLiteral("0=16x16")});
}

TEST_F(SizeResolver, PresenceProbedOnceAnswersLikeTheFileSystem)
{
    const QString index = folder() + QStringLiteral("thumbcache_idx.db");
    touch(QStringLiteral("thumbcache_48.db"));
    touch(QStringLiteral("thumbcache_2560.db"));
    // Presence is probed once for the index; passing it to idxSizes must give the same offsets,
    // return and tested path as checking each file.
    const SizeFilePresence presence = SizeFilePresence::probe(IndexVersion::Win10, index);
    TaList record;
    sizeOffsetOf(record, IndexVersion::Win10, CacheSize::s48) = 48;
    sizeOffsetOf(record, IndexVersion::Win10, CacheSize::s96) = 96;
    sizeOffsetOf(record, IndexVersion::Win10, CacheSize::s2560) = 2560;
    std::array<quint32, 14> direct{};
    std::array<quint32, 14> probed{};
    QString directPath;
    QString probedPath;
    EXPECT_EQ(idxSizes(IndexVersion::Win10, record, folder(), index, nullptr, direct, directPath),
              idxSizes(IndexVersion::Win10, record, folder(), index, nullptr, probed, probedPath, &presence));
    EXPECT_EQ(direct, probed);
    EXPECT_EQ(directPath, probedPath);
    // Slot 3, the 96 size, stays 0 because no thumbcache_96.db was written.
    EXPECT_EQ(direct[2], 48u);
    EXPECT_EQ(direct[3], 0u);
    EXPECT_EQ(direct[8], 2560u);
}
