/*
 * Drives the two entry display routines end to end. Each test writes a cache file holding one
 * entry, then calls ShowVistaStream (for Vista and Windows 7, with a flag for Windows 7) or
 * ShowWin8Stream with a DisplaySite, a target and a work image. The return is the picture's frame
 * count, or zero when nothing is drawn, in which case the target is null. When the site points at
 * a TthumbInfo record, the routines fill its header rows, and also its data fields whenever the
 * data was read, even if it cannot be drawn.
 */
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "platform/md5.h"
#include "support/display_images.h"
#include "support/image_fixtures.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/entry_display.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace thumbcache_builder;

namespace {

class EntryDisplayTest : public ::testing::Test {
protected:
    // A cache file of `generation` holding one entry with `data`; returns the entry's position.
    qint64 writeEntry(Generation generation, const QByteArray& data, std::optional<quint32> dataSize = {})
    {
        CacheFile cache(generation);
        CacheEntry entry;
        entry.identifier = QStringLiteral("5f3a");
        entry.data = data;
        entry.dataSize = dataSize;
        const qint64 at = cache.add(entry);
        // Removes the file left by an earlier call in the same test before writing the new one.
        QFile::remove(path);
        EXPECT_TRUE(thumbcache_builder::writeFile(path, cache.bytes()));
        return at;
    }

    int show(Generation generation, const QByteArray& data)
    {
        const qint64 at = writeEntry(generation, data);
        // Non-null start, so a failed show shows up as a cleared target.
        target = fixtures::solidImage(5, 5, Qt::blue);
        const DisplaySite s = site();
        if (generation == Generation::Vista || generation == Generation::Win7)
            return ShowVistaStream(s, target, work, at, path, generation == Generation::Win7);
        return ShowWin8Stream(s, target, work, at, path);
    }

    // view is read at each call, so a test that points it at a record before show gets that record
    // filled.
    DisplaySite site() { return DisplaySite{strings, log, QStringLiteral("/evidence/thumbcache_idx.db"), view}; }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("thumbcache_256.db"));
    StringTable strings;
    MemoryLogSink log;
    TthumbInfo* view = nullptr;
    QImage target;
    QImage work;
};

} // namespace

// JPEGs in Windows 8 and later layouts must be wider than 10 pixels (10 refused, 11 and 12 drawn),
// while PNG and bitmap data there, and Vista or Windows 7 pictures of side 1, are drawn.
TEST_F(EntryDisplayTest, SizeRulesPerLayoutAndFormat)
{
    struct Case {
        const char* name;
        Generation generation;
        const char* format;
        int side;
        int frames;
    };
    const Case cases[] = {
        {"Windows 10 JPEG of 10", Generation::Win10, "jpg", 10, 0},
        {"Windows 10 JPEG of 11", Generation::Win10, "jpg", 11, 1},
        {"Windows 8 PNG of 10 (drawn like a file)", Generation::Win8, "png", 10, 1},
        {"Windows 10 bitmap of 10 (drawn like a file)", Generation::Win10, "bmp", 10, 1},
        {"Windows 7 bitmap of 1", Generation::Win7, "bmp", 1, 1},
        {"Vista JPEG of 1", Generation::Vista, "jpg", 1, 1},
        {"Windows 8.1 JPEG of 12", Generation::Win81, "jpg", 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray picture = fixtures::solidPicture(c.side, c.side, Qt::green, c.format);
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_EQ(show(c.generation, picture), c.frames);
        EXPECT_EQ(target.isNull(), c.frames == 0);
        if (c.frames) {
            EXPECT_EQ(target.size(), QSize(c.side, c.side));
            // The work image ends up the same size as the target.
            EXPECT_EQ(work.size(), target.size());
        }
    }
}

TEST_F(EntryDisplayTest, MultiFramePictureReportsEveryFrame)
{
    const QByteArray tiff =
        fixtures::greyTiffPages({{12, 12}, {20, 15}, {13, 13}, {14, 14}, {11, 11}}, {10, 20, 30, 40, 50});
    // Five pages report 5, but only the first two are laid side by side: 12+20 = 32 wide and
    // max(12,15) = 15 high.
    EXPECT_EQ(show(Generation::Win10, tiff), 5);
    EXPECT_EQ(target.size(), QSize(32, 15));
}

TEST_F(EntryDisplayTest, ViewRecordHoldsTheDataEvenWhenItCannotBeDrawn)
{
    TthumbInfo info;
    view = &info;
    // Only the leading JPEG marker bytes are real, so the type row reads .jpg while decoding
    // fails.
    QByteArray garbage("\xFF\xD8\xFF\xE0 not really a JPEG, only its first bytes", 44);
    EXPECT_EQ(show(Generation::Win10, garbage), 0);
    EXPECT_TRUE(target.isNull());
    // Path, size, type and MD5 are recorded from the bytes read even though the draw fails.
    EXPECT_EQ(info.dataFile, path);
    EXPECT_EQ(info.dataSize, garbage.size());
    EXPECT_EQ(info.imageType, QStringLiteral(".jpg"));
    EXPECT_EQ(info.md5Text, platform::md5Hex(garbage));
    EXPECT_EQ(info.win8HeaderTexts[0], QStringLiteral("Entry Header (thumbcache_256.db)"));
    ASSERT_EQ(log.entries().size(), 1u);
    // A failed decode on this path logs with the #!# tag and the Windows 8 routine's name.
    EXPECT_TRUE(log.entries()[0].message.startsWith(QStringLiteral("Exception: #!# line: ")));
    EXPECT_TRUE(log.entries()[0].message.contains(QStringLiteral("f: ShowWin8Stream")));
}

TEST_F(EntryDisplayTest, FewerThanTwelveBytesAreRecordedNotDrawn)
{
    TthumbInfo info;
    view = &info;
    // Six bytes, fewer than the twelve needed for a draw, are still recorded: size 6, type .png
    // from the PNG marker, and row 6 of the Windows 7 header gives the size in decimal and hex.
    const QByteArray shortData("\x89PNG\r\n", 6);
    EXPECT_EQ(show(Generation::Win7, shortData), 0);
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(info.dataSize, 6);
    EXPECT_EQ(info.imageType, QStringLiteral(".png"));
    EXPECT_EQ(info.win7HeaderTexts[6], QStringLiteral("6 (0x00000006)"));
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(EntryDisplayTest, FailedReadWritesNoDataRows)
{
    TthumbInfo info;
    view = &info;
    // A declared data size of 0 with no data makes the read fail.
    const qint64 at = writeEntry(Generation::Win10, QByteArray(), 0u);
    target = fixtures::solidImage(5, 5, Qt::blue);
    EXPECT_EQ(ShowWin8Stream(site(), target, work, at, path), 0);
    EXPECT_TRUE(target.isNull());
    // With no data read, the path and MD5 stay empty while the header rows are still filled.
    EXPECT_TRUE(info.dataFile.isEmpty());
    EXPECT_EQ(info.dataSize, 0);
    EXPECT_TRUE(info.md5Text.isEmpty());
    EXPECT_EQ(info.win8HeaderTexts[6], QStringLiteral("0 (0x00000000)")) << "the rows say the entry has no data";
}
