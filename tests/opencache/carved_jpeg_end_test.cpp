/*
 * Checks carvedJpegEnd, which walks a JPEG's marker segments and entropy-coded data from a start
 * offset and returns the offset just past its end marker, or nothing. It also checks that carving
 * a file through BruteForce lists each planted JPEG at exactly its own bytes. The small helpers
 * build byte strings and run carvedJpegEnd over an in-memory source. The larger tests plant images
 * in filler, write them to a temporary file, carve it into an EngineHarness list, and compare each
 * record's data and end positions with where the images were put.
 */
#include "base/records.h"
#include "opencache/bruteForce.h"
#include "opencache/carved_jpeg_end.h"
#include "platform/jpeg_codec.h"
#include "platform/memory_byte_source.h"
#include "support/engine_harness.h"
#include "support/fixture_files.h"
#include "support/jpeg_variants.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the walk from offset 0. A negative limit stands for the whole array, so endOf(b) may use
// all b.size() bytes, while a smaller limit makes the bytes at or past it unavailable.
std::optional<qint64> endOf(const QByteArray& bytes, qint64 limit = -1)
{
    const platform::MemoryByteSource source(bytes);
    return carvedJpegEnd(source, 0, limit < 0 ? bytes.size() : limit);
}

// Takes each value as a single byte, so values from 0x80 to 0xFF yield the raw marker bytes the
// cases need.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// SOI, a two-byte-payload segment, SOS with an empty header, then `entropy` and whatever follows it.
QByteArray scanOf(const QByteArray& entropy)
{
    // The header is 12 bytes, so an entropy string of n bytes gives an image of 12 + n. The
    // segment's length 0x0004 counts itself plus its two payload bytes, and the scan header's
    // 0x0002 counts only itself.
    return bytes({0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 0x11, 0x22, 0xFF, 0xDA, 0x00, 0x02}) + entropy;
}

// Carves the file at `path` into the harness's list, as the program's carving does.
bool carve(const QString& path, EngineHarness& harness)
{
    // Only the file name, the target list and the placeholder label and extension are set; the
    // rest keeps TBruteForceCtx's defaults.
    TBruteForceCtx ctx;
    ctx.fileName = path;
    ctx.list = &harness.list;
    ctx.label = ctx.extension = QStringLiteral("---");
    // Returns BruteForce's own success flag; its log entries and progress go to the harness.
    return BruteForce(ctx, harness.log, harness.progress);
}

} // namespace

TEST(CarvedJpegEnd, TheEntropyCodedDataEndsOnlyAtARealMarker)
{
    const QByteArray eoi = bytes({0xFF, 0xD9});
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<qint64> end;
    };
    // 12 header bytes, the 4-byte run with a stuffed FF 00, and the end marker make 18. The case
    // appends two more bytes, so the expected 18 shows that FF 00 was not taken as a marker and
    // that the trailing bytes are not part of the image.
    const QByteArray stuffed = scanOf(bytes({0x12, 0xFF, 0x00, 0x34}) + eoi);
    // 12 + 7 + 2 = 21. The case appends a second end marker, and the expected 21 shows that the
    // restart markers FF D0 and FF D7 are passed through while the first end marker stops the
    // walk.
    const QByteArray restarts = scanOf(bytes({0x12, 0xFF, 0xD0, 0x34, 0xFF, 0xD7, 0x56}) + eoi);
    // The run of FF fill bytes ends at FF D9, so the image is all 17 bytes.
    const QByteArray filled = scanOf(bytes({0x12, 0xFF, 0xFF, 0xFF, 0xD9}));
    // After the first scan's data come a table segment (length 3, one payload byte) and a second
    // scan header. These must be walked as segments, not as data, and the expected end is the
    // whole 25 bytes.
    const QByteArray twoScans = scanOf(bytes({0x12, 0xFF, 0xC4, 0x00, 0x03, 0x99, 0xFF, 0xDA, 0x00, 0x02, 0x34}) + eoi);
    // Each nullopt case is refused rather than given a partial end. These are: a segment length
    // past the bytes (0x4000), a length below the two bytes of the length field itself, a
    // non-marker byte where a marker must follow, a second start marker inside the entropy data,
    // and an input whose first marker is not the start marker.
    const Case cases[] = {
        {"stuffed zero", stuffed + bytes({0x61, 0x62}), stuffed.size()},
        {"restart markers", restarts + bytes({0xFF, 0xD9}), restarts.size()},
        {"fill bytes before the end marker", filled, filled.size()},
        {"a table and a second scan", twoScans, twoScans.size()},
        {"no end marker", scanOf(bytes({0x12, 0x34, 0x56})), std::nullopt},
        {"end marker before any scan", bytes({0xFF, 0xD8, 0xFF, 0xD9}), std::nullopt},
        {"a segment longer than the bytes", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 0xFF, 0xD9}), std::nullopt},
        {"a segment length below two", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xD9}), std::nullopt},
        {"no marker where one must be", bytes({0xFF, 0xD8, 0x41, 0xFF, 0xD9}), std::nullopt},
        {"a second start marker", scanOf(bytes({0x12, 0xFF, 0xD8, 0xFF, 0xD9})), std::nullopt},
        {"no start marker", bytes({0xFF, 0xE0}) + scanOf(eoi), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(endOf(c.bytes), c.end);
    }
}

TEST(CarvedJpegEnd, NothingAtOrPastTheLimitIsUsed)
{
    const QByteArray image = jpegOfShape(JpegShape::Baseline);
    // The end marker's last byte is the image's last byte, so a limit equal to the image's size is
    // just enough.
    EXPECT_EQ(endOf(image, image.size()), image.size());
    EXPECT_EQ(endOf(image, image.size() - 1), std::nullopt) << "the end marker's last byte lies past the limit";
    // With a second copy placed right after, the result is the first image's size, not the doubled
    // size.
    EXPECT_EQ(endOf(image + image, image.size() * 2), image.size());
}

// Complete JPEGs of each shape, one truncated and two back to back, planted in filler: each complete
// one is carved to exactly its own bytes; the truncated one keeps the range up to the next start.
TEST(CarvedJpegEnd, CarvedItemsAreThePlantedFiles)
{
    struct Planted {
        const char* name;
        QByteArray bytes;
        bool complete;
    };
    // Only the first half of this image is planted, so it has no end marker for the carve to find.
    const QByteArray cut = jpegOfShape(JpegShape::Baseline, 80, 80, 5);
    const std::vector<Planted> planted = {
        {"baseline", jpegOfShape(JpegShape::Baseline, 64, 48, 1), true},
        {"progressive", jpegOfShape(JpegShape::Progressive, 64, 48, 2), true},
        {"restart markers", jpegOfShape(JpegShape::RestartMarkers, 64, 48, 3), true},
        {"Exif thumbnail inside APP1", jpegWithExifThumbnail(), true},
        {"truncated", cut.left(cut.size() / 2), false},
        {"followed directly by the next", jpegOfShape(JpegShape::Baseline, 40, 40, 4), true},
        {"directly after the previous", jpegOfShape(JpegShape::Progressive, 40, 40, 6), true},
    };
    // Guards that the fixtures are what the cases claim: the restart shape really contains an FF
    // D0 marker, and the progressive one decodes.
    ASSERT_NE(planted[2].bytes.indexOf(QByteArray("\xFF\xD0", 2)), -1) << "the restart shape has restart markers";
    ASSERT_FALSE(platform::decodeJpeg(std::as_bytes(std::span(planted[1].bytes.constData(), planted[1].bytes.size())))
                     .image.isNull());

    // 300 filler bytes come before the first image, so no start lies at offset 0.
    QByteArray file = fillerBytes(300);
    std::vector<qint64> starts;
    for (size_t i = 0; i < planted.size(); ++i) {
        // starts[i] records each image's offset in the file before the image is appended.
        starts.push_back(file.size());
        file += planted[i].bytes;
        // Item 5 gets no filler, so item 6 starts on the byte after item 5's end marker. The
        // others get 700 + 13·i bytes, e.g. 700 after the first and 778 after the last, so every
        // gap differs.
        if (i != 5)
            file += fillerBytes(700 + 13 * static_cast<qint64>(i), 'c');
    }
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("memory.bin")), file);
    EngineHarness harness;
    ASSERT_TRUE(carve(path, harness));
    // There is one record per planted image, the truncated one included.
    ASSERT_EQ(harness.list.count(), static_cast<int>(planted.size()));

    QFile carvedFrom(path);
    ASSERT_TRUE(carvedFrom.open(QIODevice::ReadOnly));
    for (size_t i = 0; i < planted.size(); ++i) {
        SCOPED_TRACE(planted[i].name);
        const TaList& record = *harness.list.record(static_cast<int>(i));
        // Records come in file order, so record i must start where image i was put.
        ASSERT_EQ(record.dataPosition, starts[i]);
        carvedFrom.seek(record.dataPosition);
        const QByteArray carved = carvedFrom.read(record.dataLength);
        if (planted[i].complete) {
            EXPECT_EQ(carved, planted[i].bytes);
        } else {
            // The truncated image has no end marker, so its record runs to starts[5] and holds its
            // own half plus the filler after it.
            EXPECT_EQ(record.dataPosition + record.dataLength, starts[i + 1]) << "the range up to the next start";
            EXPECT_TRUE(carved.startsWith(planted[i].bytes));
        }
        // endPosition is the next image's start, or the file's size for the last image, even when
        // the image's data ends earlier.
        EXPECT_EQ(record.endPosition, i + 1 < planted.size() ? starts[i + 1] : file.size());
    }
    // No log entries means nothing was refused or failed during the carve.
    EXPECT_TRUE(harness.log.entries().empty());
}

// An Exif thumbnail with a JFIF header of its own puts a second start inside the first image's APP1
// segment. The outer image is still carved whole, and the thumbnail is an item of its own.
TEST(CarvedJpegEnd, AThumbnailWithItsOwnJfifHeaderInsideExifDoesNotCutTheOuterImage)
{
    const JpegWithThumbnail outer = jpegWithJfifExifThumbnail();
    // The thumbnail's bytes lie inside the outer image, starting at thumbnailAt.
    ASSERT_EQ(outer.bytes.mid(outer.thumbnailAt, outer.thumbnail.size()), outer.thumbnail);
    // Six bytes past the thumbnail's start marker (its own marker, the next marker and that
    // marker's length) sits the JFIF identifier. So the thumbnail has a JFIF header of its own,
    // and its start marker is a second start inside the outer image.
    ASSERT_EQ(outer.bytes.mid(outer.thumbnailAt + 6, 5), QByteArray("JFIF\0", 5)) << "the inner start is found";
    const QByteArray after = jpegOfShape(JpegShape::Baseline, 40, 40, 4);

    QByteArray file = fillerBytes(300);
    const qint64 outerAt = file.size();
    // 500 filler bytes after the outer image keep the following image's start apart from it.
    file += outer.bytes + fillerBytes(500, 'c');
    const qint64 afterAt = file.size();
    file += after + fillerBytes(200, 'd');
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("memory.bin")), file);
    EngineHarness harness;
    ASSERT_TRUE(carve(path, harness));
    const struct {
        const char* name;
        qint64 at;
        QByteArray bytes;
    } expected[] = {
        {"the outer image", outerAt, outer.bytes},
        {"its thumbnail", outerAt + outer.thumbnailAt, outer.thumbnail},
        {"the image after it", afterAt, after},
    };
    // There are three items: the outer image, the thumbnail found inside it, and the image after
    // it.
    ASSERT_EQ(harness.list.count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const TaList& record = *harness.list.record(i);
        EXPECT_EQ(record.dataPosition, expected[i].at);
        // Compares against the in-memory file rather than rereading the file from disk.
        EXPECT_EQ(file.mid(record.dataPosition, record.dataLength), expected[i].bytes);
        // The end position may reach past the data, as far as the next start.
        EXPECT_GE(record.endPosition, record.dataPosition + record.dataLength);
    }
    EXPECT_TRUE(harness.log.entries().empty());
}

// Only a start inside a segment moves the walk on: one where the image's next marker must be, or inside
// its entropy-coded data, still ends it there, and no start lets it read at or past the end.
TEST(CarvedJpegEnd, OnlyAStartInsideASegmentIsPassed)
{
    const JpegWithThumbnail outer = jpegWithJfifExifThumbnail();
    const platform::MemoryByteSource source(outer.bytes);
    const qint64 size = outer.bytes.size();
    const qint64 inner = outer.thumbnailAt;
    const qint64 app1End = outer.thumbnailAt + outer.thumbnail.size(); // where the next marker lies
    // 20 bytes past the last scan header is taken as a point inside the final scan's entropy-coded
    // data.
    const qint64 scanData = outer.bytes.lastIndexOf(QByteArray("\xFF\xDA", 2)) + 20;
    struct Case {
        const char* name;
        std::vector<qint64> starts;
        qint64 end;
        std::optional<qint64> imageEnd;
    };
    // The starts list holds the other start offsets found in the file. A start inside APP1 is
    // passed over and the walk reaches size. A start past the image, even with a larger end,
    // leaves the result at size. A start exactly where the marker after APP1 must lie, or one
    // inside the scan, gives nullopt. So does an end one byte short of the image's end.
    const Case cases[] = {
        {"inside APP1", {inner}, size, size},
        {"inside APP1, then one after the image", {inner, size + 10}, size + 20, size},
        {"at the marker after APP1", {inner, app1End}, size, std::nullopt},
        {"inside the scan", {scanData}, size, std::nullopt},
        {"inside APP1, but the end before the image's", {inner}, size - 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses the overload that takes the list of starts and an explicit end instead of a limit.
        EXPECT_EQ(carvedJpegEnd(source, 0, c.starts, c.end), c.imageEnd);
    }
}
