/*
 * Tests the two byte-range entry points, ExtractFiletoStream and ShowShadowStream, against a real
 * file written into a temporary directory. The fixture writes the bytes under test to that file.
 * Each call builds a DisplaySite from the fixture's string table, memory log sink, file path and
 * optional TthumbInfo view. A type name is turned into a generation by generationOfTypeName before
 * each call. The tests then check the copied stream, the returned frame count, the drawn target,
 * the rows and fields of the view, and what was logged.
 */
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "platform/md5.h"
#include "support/display_images.h"
#include "support/image_fixtures.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/byte_range.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte i is (i * 13 + 1) & 0xFF, so bytes 0, 1, 2 are 1, 14, 27. Because 13 is odd, any 256
// consecutive bytes are all different, so a copy taken from the wrong offset cannot match.
QByteArray patterned(qint64 length)
{
    QByteArray bytes(length, '\0');
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 13 + 1) & 0xFF);
    return bytes;
}

class ByteRangeTest : public ::testing::Test {
protected:
    // ASSERT_TRUE in a void helper returns only from the helper. The failure is recorded, but the
    // calling test keeps running.
    void writeOpened(const QByteArray& bytes) { ASSERT_TRUE(fixtures::writeFile(opened, bytes)); }

    // The site is rebuilt on every call, so pointing `view` at another TthumbInfo takes effect on
    // the next extract or show.
    DisplaySite site() { return DisplaySite{strings, log, opened, view}; }

    // The stream is cleared first, so each case compares only the bytes of its own call. The
    // return value is the function's own success flag.
    bool extract(const QString& typeName, qint64 position, qint64 length, qint64 entryPosition = 0)
    {
        stream.clear();
        return ExtractFiletoStream(site(), generationOfTypeName(typeName), position, length, entryPosition, stream);
    }

    // The target is set to a 5 x 5 blue image beforehand, so a null target afterwards proves the
    // call cleared it. ShowShadowStream takes the length before the position, the reverse of
    // ExtractFiletoStream. The helper returns its frame count.
    int show(const QString& typeName, qint64 position, qint64 length, qint64 entryPosition = 0, int frame = -1)
    {
        target = fixtures::solidImage(5, 5, Qt::blue);
        return ShowShadowStream(site(), generationOfTypeName(typeName), target, work, frame, entryPosition, animated,
                                length, position);
    }

    // `dir` must stay declared before `opened`, whose initialiser calls dir.filePath. Members are
    // initialised in declaration order.
    QTemporaryDir dir;
    QString opened = dir.filePath(QStringLiteral("pagefile.sys"));
    StringTable strings;
    MemoryLogSink log;
    // Null unless a test points it at a local TthumbInfo. Those tests set it back to nullptr
    // before the local goes out of scope.
    TthumbInfo* view = nullptr;
    QByteArray stream;
    QImage target;
    QImage work;
    bool animated = false;
};

} // namespace

// Length 0 means an open range, capped at kOpenRangeLimit. Any range is clipped at the end of the
// file. A start at or past the end, or a negative length, still succeeds with an empty stream and
// logs nothing.
TEST_F(ByteRangeTest, CopiesWhatTheRangeAndTheFileAllow)
{
    const QByteArray file = patterned(500000);
    writeOpened(file);
    struct Case {
        const char* name;
        qint64 position;
        qint64 length;
        QByteArray expected;
    };
    // For example, position 400000 with length 0 has 100000 bytes left, fewer than the 409600 cap,
    // so the whole rest is copied.
    const Case cases[] = {
        {"length 0 takes at most 409600 bytes", 1000, 0, file.mid(1000, kOpenRangeLimit)},
        {"length 0 near the end takes the rest", 400000, 0, file.mid(400000)},
        {"length 5000", 10, 5000, file.mid(10, 5000)},
        {"length 8192", 10, 8192, file.mid(10, 8192)},
        {"length beyond the file takes the rest", 499000, 5000, file.mid(499000)},
        {"position at the end", 500000, 100, QByteArray()},
        {"position past the end", 900000, 100, QByteArray()},
        {"negative length", 10, -5, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(extract(QStringLiteral("bruteForce"), c.position, c.length));
        EXPECT_EQ(stream, c.expected);
    }
    EXPECT_TRUE(log.entries().empty());
}

// A negative position fails and logs exactly one exception message naming the function. A missing
// file fails without being created, and showing from it returns 0 frames and a null target.
TEST_F(ByteRangeTest, NegativePositionAndMissingFileFail)
{
    writeOpened(patterned(100));
    EXPECT_FALSE(extract(QStringLiteral("bruteForce"), -1, 10));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.entries()[0].message.startsWith(QStringLiteral("Exception: #!# line: ")));
    EXPECT_TRUE(log.entries()[0].message.contains(QStringLiteral("f: ExtractFiletoStream")));

    ASSERT_TRUE(QFile::remove(opened));
    EXPECT_FALSE(extract(QStringLiteral("win10"), 0, 10));
    EXPECT_FALSE(QFileInfo::exists(opened)) << "the evidence file is never created";
    EXPECT_EQ(show(QStringLiteral("win10"), 0, 10), 0);
    EXPECT_TRUE(target.isNull());
}

TEST_F(ByteRangeTest, RangeBeyondTheFileShowsNothingQuietly)
{
    writeOpened(patterned(100));
    EXPECT_EQ(show(QStringLiteral("bruteForce"), 100, 50), 0);
    EXPECT_TRUE(target.isNull());
    EXPECT_TRUE(log.entries().empty());
}

// Each picture sits between 77 and 33 filler bytes, and the range selects exactly the picture.
// Frame -1 asks for all frames. The two-page TIFF's expected 8 x 4 equals the widths 3 + 5 and the
// larger height, 4.
TEST_F(ByteRangeTest, DrawsPicturesOfAnyFormatAndSize)
{
    struct Case {
        const char* name;
        QByteArray picture;
        int frame;
        int frames;
        QSize size;
        bool animated;
    };
    const Case cases[] = {
        {"PNG of 1 x 1", fixtures::solidPicture(1, 1, Qt::red, "png"), -1, 1, {1, 1}, false},
        {"bitmap", fixtures::solidPicture(9, 4, Qt::red, "bmp"), -1, 1, {9, 4}, false},
        {"JPEG", fixtures::solidJpeg(30, 20, Qt::red), -1, 1, {30, 20}, false},
        {"GIF of three frames, all", fixtures::colouredGif(3), -1, 3, {2, 1}, true},
        {"GIF of three frames, frame 2", fixtures::colouredGif(3), 2, 3, {1, 1}, true},
        {"TIFF of two pages", fixtures::greyTiffPages({{3, 4}, {5, 2}}, {1, 2}), -1, 2, {8, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = QByteArray(77, '\x42') + c.picture + QByteArray(33, '\x43');
        writeOpened(file);
        // Reset for every case because `show` leaves the flag as it finds it.
        animated = false;
        EXPECT_EQ(show(QStringLiteral("bruteForce"), 77, c.picture.size(), 0, c.frame), c.frames);
        EXPECT_EQ(target.size(), c.size);
        EXPECT_EQ(animated, c.animated);
    }
    EXPECT_TRUE(log.entries().empty());
}

// Shows one entry's data from a builder-made cache of each generation. Only the exact names winV,
// win7, win10 and win81 fill entry-header rows, and "Win10" differs only in case. Every name still
// sets dataFile, dataSize, imageType and the MD5.
TEST_F(ByteRangeTest, RowsFollowTheOpenedFilesTypeName)
{
    using namespace thumbcache_builder;
    const QByteArray picture = fixtures::solidJpeg(16, 16, Qt::green);
    struct Case {
        const char* typeName;
        Generation generation;
        QString caption; // empty: no entry-header rows
    };
    const Case cases[] = {
        {"winV", Generation::Vista, QStringLiteral("Entry Header")},
        {"win7", Generation::Win7, QStringLiteral("Entry Header")},
        {"win10", Generation::Win10, QStringLiteral("Entry Header (pagefile.sys)")},
        {"win81", Generation::Win81, QStringLiteral("Entry Header (pagefile.sys)")},
        {"bruteForce", Generation::Win10, QString()},
        {"Win10", Generation::Win10, QString()}, // type names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        CacheFile cache(c.generation);
        CacheEntry entry;
        entry.identifier = QStringLiteral("77aa");
        entry.data = picture;
        const qint64 at = cache.add(entry);
        const QByteArray bytes = cache.bytes();
        writeOpened(bytes);
        TthumbInfo info;
        view = &info;
        // The data's offset is found by searching the built file for the picture bytes.
        const qint64 dataAt = bytes.indexOf(picture);
        EXPECT_EQ(show(QString::fromLatin1(c.typeName), dataAt, picture.size(), at), 1);
        const bool vista = c.generation == Generation::Vista;
        const bool win7 = c.generation == Generation::Win7;
        // Vista and Windows 7 have row arrays of their own; win10 and win81 both fill
        // win8HeaderTexts.
        const QString shown = vista ? info.vistaHeaderTexts[0]
            : win7                  ? info.win7HeaderTexts[0]
                                    : info.win8HeaderTexts[0];
        EXPECT_EQ(shown, c.caption);
        if (!c.caption.isEmpty()) {
            // The data size row is index 7 for Vista and 6 otherwise. It holds the decimal size,
            // then eight upper-case hex digits; for example 1234 becomes "1234 (0x000004D2)".
            const QString dataSizeRow = vista ? info.vistaHeaderTexts[7]
                : win7                        ? info.win7HeaderTexts[6]
                                              : info.win8HeaderTexts[6];
            EXPECT_EQ(dataSizeRow,
                      QStringLiteral("%1 (0x%2)")
                          .arg(picture.size())
                          .arg(QString::number(picture.size(), 16).toUpper().rightJustified(8, QLatin1Char('0'))));
        }
        EXPECT_EQ(info.dataFile, opened);
        EXPECT_EQ(info.dataSize, picture.size());
        EXPECT_EQ(info.imageType, QStringLiteral(".jpg"));
        EXPECT_EQ(info.md5Text, platform::md5Hex(picture));
    }
    view = nullptr;
}

// The file is the picture plus 20 zero bytes. An entry position of size + 10 leaves only 10 bytes,
// fewer than any entry header, so no rows are filled and one message is logged. An entry position
// of 4 lies inside the picture, and its bytes are shown as rows without a log.
TEST_F(ByteRangeTest, EntryPositionWithoutAHeaderStillShowsThePicture)
{
    const QByteArray picture = fixtures::solidJpeg(16, 16, Qt::green);
    writeOpened(picture + QByteArray(20, '\0'));
    TthumbInfo info;
    view = &info;
    EXPECT_EQ(show(QStringLiteral("win10"), 0, picture.size(), picture.size() + 10), 1);
    EXPECT_TRUE(info.win8HeaderTexts[0].isEmpty()) << "no made-up rows past the end of the file";
    EXPECT_EQ(info.dataSize, picture.size());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.entries()[0].message.contains(QStringLiteral("no whole entry header")));

    log.clear();
    EXPECT_EQ(show(QStringLiteral("win10"), 0, picture.size(), 4), 1);
    EXPECT_EQ(info.win8HeaderTexts[1].left(2), QStringLiteral(" (")) << "whatever bytes lie there, shown unchecked";
    EXPECT_TRUE(log.entries().empty());
    view = nullptr;
}

// Each range cannot be drawn: 0 frames and a null target. dataSize and imageType are still filled
// from the bytes, and exactly one "#?#" exception naming ShowShadowStream is logged.
TEST_F(ByteRangeTest, UndrawableRangesAreRecordedNotDrawn)
{
    struct Case {
        const char* name;
        QByteArray file;
        qint64 length;
        const char* type;
        const char* logged; // the start of the one log message
    };
    const Case cases[] = {
        {"fewer than 12 bytes", QByteArray("\x89PNG\r\n\x1A\n and more", 18), 11, ".png", "Exception: #?# line: "},
        {"an entry header, no picture", QByteArray("CMMM\x20\x00\x00\x00 an entry header, then more header bytes", 48),
         48, ".bmp", "Exception: #?# line: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        writeOpened(c.file);
        TthumbInfo info;
        view = &info;
        EXPECT_EQ(show(QStringLiteral("bruteForce"), 0, c.length), 0);
        EXPECT_TRUE(target.isNull());
        EXPECT_EQ(info.dataSize, c.length);
        EXPECT_EQ(info.imageType, QLatin1String(c.type));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.entries()[0].message.startsWith(QLatin1String(c.logged)));
        EXPECT_TRUE(log.entries()[0].message.contains(QStringLiteral("f: ShowShadowStream")));
    }
    view = nullptr;
}

// Sparse files put a Windows 10 entry at 2^31 + 40 = 2147483688 and at 2^32 + 40. Both header
// decoding and the data read must therefore use positions that do not fit in 32 bits.
TEST_F(ByteRangeTest, RangesAndHeadersBeyondTwoAndFourGiBAreReached)
{
    using namespace thumbcache_builder;
    const QByteArray picture = fixtures::solidJpeg(16, 12, Qt::green);
    CacheFile cache(Generation::Win10);
    CacheEntry entry;
    entry.identifier = QStringLiteral("77aa");
    entry.data = picture;
    const qint64 entryAt = cache.add(entry);
    const QByteArray entryBytes = cache.bytes().mid(entryAt);
    const qint64 dataInEntry = entryBytes.indexOf(picture);
    TthumbInfo info;
    view = &info;
    for (const qint64 at : {(qint64(1) << 31) + 40, (qint64(1) << 32) + 40}) {
        SCOPED_TRACE(at);
        // Cleared on each pass so rows from the first position cannot satisfy the second.
        info = TthumbInfo();
        ASSERT_TRUE(fixtures::writeSparseFile(opened, at + entryBytes.size(), at, entryBytes));
        EXPECT_EQ(show(QStringLiteral("win10"), at + dataInEntry, picture.size(), at), 1);
        EXPECT_EQ(target.size(), QSize(16, 12));
        EXPECT_EQ(info.win8HeaderTexts[1], QStringLiteral("CMMM (0x434D4D4D)"));
        EXPECT_EQ(info.md5Text, platform::md5Hex(picture));
    }
    EXPECT_TRUE(log.entries().empty());
    view = nullptr;
}
