#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "opencache/bruteForce.h"
#include "platform/byte_source.h"
#include "support/engine_harness.h"
#include "support/fixture_files.h"
#include "support/header_bytes.h"
#include "support/jpeg_variants.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Item {
    qint64 start;
    qint64 length;
    qint64 end;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{start " << item.start << ", length " << item.length << ", end " << item.end << "}";
}

std::vector<Item> itemsOf(const ThumbList& list)
{
    std::vector<Item> items;
    for (int i = 0; i < list.count(); ++i) {
        const TaList& record = *list.record(i);
        items.push_back({record.dataPosition, record.dataLength, record.endPosition});
    }
    return items;
}

struct Carved {
    bool result;
    std::vector<Item> items;
};

Carved carve(EngineHarness& harness, const QString& path, CarvingOptions options = {})
{
    TBruteForceCtx ctx;
    ctx.fileName = path;
    ctx.strings = &harness.strings;
    ctx.list = &harness.list;
    ctx.label = QStringLiteral("---");
    ctx.extension = QStringLiteral("---");
    const bool result = BruteForce(ctx, harness.log, harness.progress, options);
    return {result, itemsOf(harness.list)};
}

Carved carve(const QString& path, CarvingOptions options = {})
{
    EngineHarness harness;
    return carve(harness, path, options);
}

// Filler, then each image at its offset, then filler up to `size`.
QByteArray layout(qint64 size, const std::vector<std::pair<qint64, QByteArray>>& images)
{
    QByteArray bytes = fillerBytes(size);
    for (const auto& [offset, image] : images)
        bytes.replace(offset, image.size(), image);
    return bytes;
}

// Serves bytes from memory and fails every read from `failAt` on.
class FailingSource final : public platform::ByteSource {
public:
    FailingSource(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 position, std::span<std::byte> out) const override
    {
        if (position >= failAt_)
            return -1;
        const qint64 count =
            std::min<qint64>({static_cast<qint64>(out.size()), bytes_.size() - position, failAt_ - position});
        std::memcpy(out.data(), bytes_.constData() + position, static_cast<size_t>(count));
        return count;
    }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

} // namespace

TEST(BruteForce, ImagesRunToTheNextStartOrTheEndOfTheFile)
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("two.bin")),
                                      layout(5000, {{100, jfifImage(300)}, {1200, jfifImage(500)}}));
    EngineHarness harness;
    const Carved run = carve(harness, path);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.items, (std::vector<Item>{{100, 1100, 1200}, {1200, 3800, 5000}}));

    ASSERT_EQ(harness.list.count(), 2);
    for (int i = 0; i < 2; ++i) {
        const ThumbListItem& item = harness.list.item(i);
        EXPECT_EQ(item.caption(), QString::number(i + 1));
        EXPECT_EQ(item.record->caption(), QString::number(i + 1));
        EXPECT_EQ(item.storedTexts, (QStringList{QStringLiteral("---"), QStringLiteral("---")}));
        EXPECT_EQ(item.record->name(), QStringLiteral("---"));
        EXPECT_EQ(item.record->extensionText(), QStringLiteral("---"));
        EXPECT_EQ(item.record->entryKind, 99);
    }
    // A run of a million items must not hold a million copies of two texts.
    EXPECT_TRUE(harness.list.item(1).storedTexts.sharesWith(harness.list.item(0).storedTexts));
    EXPECT_EQ(harness.progress.calls.front(), (std::pair<qint64, qint64>{0, 5000}));
    EXPECT_EQ(harness.progress.calls.back(), (std::pair<qint64, qint64>{5000, 5000}));
    EXPECT_TRUE(harness.log.entries().empty());
}

TEST(BruteForce, BlockBoundariesDoNotChangeWhatIsFound)
{
    QTemporaryDir dir;
    // The identifier of the second image is cut by the 4096-byte boundary ('J' at 4090), the third's
    // start marker lies before the boundary and its identifier after it.
    const QByteArray bytes = layout(9000, {{17, jfifImage(40)}, {4084, jfifImage(100)}, {8186, jfifImage(200)}});
    const QString path = writeFixture(dir.filePath(QStringLiteral("cut.bin")), bytes);
    const std::vector<Item> expected = {{17, 4067, 4084}, {4084, 4102, 8186}, {8186, 814, 9000}};
    EXPECT_EQ(carve(path).items, expected);
    for (qint64 blockSize : {1, 2, 5, 9, 10, 11, 13, 4096, 4093, 8192, 9000, 100000}) {
        SCOPED_TRACE(blockSize);
        EXPECT_EQ(carve(path, {blockSize, 0}).items, expected);
    }
}

TEST(BruteForce, OnlyPositionsWithNineBytesBehindThemAreTested)
{
    QTemporaryDir dir;
    const QByteArray start("\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11);
    // 'J' at size - 10 is found; at size - 9 it is not.
    QByteArray found = fillerBytes(100);
    found.replace(84, start.size(), start);
    QByteArray missed = fillerBytes(100);
    missed.replace(85, start.size() - 1, start.left(start.size() - 1));
    for (qint64 blockSize : {4, 4096}) {
        SCOPED_TRACE(blockSize);
        EXPECT_EQ(
            carve(writeFixture(dir.filePath(QStringLiteral("found%1").arg(blockSize)), found), {blockSize, 0}).items,
            (std::vector<Item>{{84, 16, 100}}));
        const Carved none =
            carve(writeFixture(dir.filePath(QStringLiteral("missed%1").arg(blockSize)), missed), {blockSize, 0});
        EXPECT_TRUE(none.items.empty());
        EXPECT_FALSE(none.result);
    }
}

namespace {

// What a carving layout should give: each item by its offset and its exact bytes, and how many
// identifiers were passed over as no image's start.
struct Expected {
    qint64 at;
    QByteArray bytes;
};

struct Layout {
    const char* name;
    QByteArray file;
    std::vector<Expected> items;
    qint64 passedOver;
};

// A picture whose scan holds a JFIF identifier that is no image's start, planted where no marker is cut;
// still a complete JPEG by its structure.
QByteArray withIdentifierInScan(QByteArray image)
{
    const QByteArray planted("\x12\x34\x56\x78\x9A\xBCJFIF\0", 11);
    qsizetype at = image.lastIndexOf(QByteArray("\xFF\xDA", 2)) + 40;
    while (static_cast<unsigned char>(image[at - 1]) == 0xFF)
        ++at;
    EXPECT_LT(at + planted.size(), image.size() - 2) << "the scan is long enough";
    return image.replace(at, planted.size(), planted);
}

std::vector<Layout> carvingLayouts()
{
    const QByteArray image = jpegOfShape(JpegShape::Baseline, 64, 48, 11);
    const QByteArray other = jpegOfShape(JpegShape::Progressive, 40, 40, 12);
    const JpegWithThumbnail usual = jpegWithJfifExifThumbnail();
    const JpegWithThumbnail thumbnailFirst = jpegWithExifThumbnailBeforeJfifHeader();
    const QByteArray falseStartInScan = withIdentifierInScan(image);
    const QByteArray identifier("JFIF\0", 5);
    const QByteArray noise = noiseBytes(300, 2);
    const QByteArray tail = noiseBytes(500, 3);
    const qint64 n = noise.size();
    // Where a 4096-byte block boundary falls 3 bytes into the image's start, and 2 into its identifier.
    const QByteArray beforeCutStart = noiseBytes(4096 - 3, 4);
    const QByteArray beforeCutIdentifier = noiseBytes(4096 - 6 - 2, 5);
    return {
        {"an image in random bytes", noise + image + tail, {{n, image}}, 0},
        {"an image at the very start of the file", image + tail, {{0, image}}, 0},
        {"a fragment without its start-of-image marker", noise + image.mid(2) + tail, {}, 1},
        {"a fragment, then an image",
         noise + image.mid(2) + tail + other,
         {{n + image.size() - 2 + tail.size(), other}},
         1},
        {"an identifier in random bytes", noise + identifier + tail, {}, 1},
        {"an identifier at the file's first byte", identifier + tail, {}, 1},
        {"a start cut off by the file's head", QByteArray("\xD8\xFF\xE0\x00\x10", 5) + image.mid(6) + tail, {}, 1},
        {"a start marker followed by APP1, not APP0",
         noise + QByteArray("\xFF\xD8\xFF\xE1\x00\x10", 6) + image.mid(6),
         {},
         1},
        {"an APP0 too short to hold its identifier",
         noise + QByteArray("\xFF\xD8\xFF\xE0\x00\x06", 6) + image.mid(6) + tail,
         {},
         1},
        {"the Exif thumbnail after the JFIF header",
         noise + usual.bytes + tail,
         {{n, usual.bytes}, {n + usual.thumbnailAt, usual.thumbnail}},
         0},
        {"the Exif thumbnail before the JFIF header",
         noise + thumbnailFirst.bytes + tail,
         {{n + thumbnailFirst.thumbnailAt, thumbnailFirst.thumbnail}},
         1},
        {"an identifier in an image's entropy-coded data",
         noise + falseStartInScan + tail + other,
         {{n, falseStartInScan}, {n + falseStartInScan.size() + tail.size(), other}},
         1},
        {"an image whose start is cut by a block boundary",
         beforeCutStart + image + tail,
         {{beforeCutStart.size(), image}},
         0},
        {"an image whose identifier is cut by a block boundary",
         beforeCutIdentifier + image + tail,
         {{beforeCutIdentifier.size(), image}},
         0},
        {"a fragment whose identifier is cut by a block boundary", beforeCutIdentifier + image.mid(2) + tail, {}, 1},
    };
}

// Carves the layout's file at one block size and checks what it gives against what it should.
void expectCarvedAsLaidOut(const Layout& layout, const QString& path, qint64 blockSize)
{
    EngineHarness harness;
    CarvingOptions options;
    options.blockSize = blockSize;
    const Carved run = carve(harness, path, options);
    EXPECT_EQ(run.result, !layout.items.empty());
    EXPECT_EQ(run.items.size(), layout.items.size());
    for (size_t i = 0; i < std::min(run.items.size(), layout.items.size()); ++i) {
        EXPECT_EQ(run.items[i].start, layout.items[i].at) << i;
        const QByteArray carved = layout.file.mid(run.items[i].start, run.items[i].length);
        EXPECT_EQ(carved.size(), layout.items[i].bytes.size()) << i;
        EXPECT_EQ(carved, layout.items[i].bytes) << i;
    }
    if (layout.passedOver == 0) {
        EXPECT_TRUE(harness.log.entries().empty());
        return;
    }
    ASSERT_EQ(harness.log.entries().size(), 1u);
    const MemoryLogSink::Entry& note = harness.log.entries()[0];
    EXPECT_EQ(note.code, LogCode::carvingNote);
    EXPECT_EQ(note.fileName, path);
    EXPECT_EQ(note.message,
              harness.strings.S(Text::JfifIdentifiersPassedOver) + QStringLiteral(": ")
                  + QString::number(layout.passedOver));
}

} // namespace

// Only an identifier behind a JPEG's start makes an item; any other is passed over, ends no item and is
// counted once in the log. Each layout gives the same at every block size, boundaries through every
// byte of a start included.
TEST(BruteForce, OnlyAnIdentifierAtAnImagesStartMakesAnItem)
{
    QTemporaryDir dir;
    int fileNumber = 0;
    for (const Layout& layout : carvingLayouts()) {
        SCOPED_TRACE(layout.name);
        const QString path = writeFixture(dir.filePath(QString::number(++fileNumber)), layout.file);
        for (qint64 blockSize : {qint64{1}, qint64{7}, qint64{16}, qint64{4096}, CarvingOptions{}.blockSize}) {
            SCOPED_TRACE(blockSize);
            expectCarvedAsLaidOut(layout, path, blockSize);
        }
    }
}

TEST(BruteForce, EmptyFilesAndFilesWithoutImages)
{
    QTemporaryDir dir;
    EngineHarness harness;
    const Carved empty = carve(harness, writeFixture(dir.filePath(QStringLiteral("empty")), {}));
    EXPECT_FALSE(empty.result);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(harness.progress.calls, (std::vector<std::pair<qint64, qint64>>{{0, 0}, {0, 0}}));

    const Carved plain = carve(writeFixture(dir.filePath(QStringLiteral("plain")), fillerBytes(20000)));
    EXPECT_FALSE(plain.result);
    EXPECT_TRUE(plain.items.empty());
}

TEST(BruteForce, ItemsAreCutAtTenMebibytes)
{
    QTemporaryDir dir;
    const qint64 beyond = kMaxCarvedLength + 4096;
    // The first image is closed by the next start, the second by the end of the file: both are cut,
    // their end positions still say where they stopped.
    const QByteArray bytes = layout(2 * beyond + 300, {{300, jfifImage(10)}, {300 + beyond, jfifImage(10)}});
    const Carved run = carve(writeFixture(dir.filePath(QStringLiteral("long.bin")), bytes));
    EXPECT_EQ(
        run.items,
        (std::vector<Item>{{300, kMaxCarvedLength, 300 + beyond}, {300 + beyond, kMaxCarvedLength, 2 * beyond + 300}}));
}

TEST(BruteForce, ImageBeyondFourGibibytesKeepsItsOffset)
{
    QTemporaryDir dir;
    const qint64 at = (qint64{1} << 32) + 1000;
    const qint64 size = at + 70000;
    const QString path = writeSparseFixture(dir.filePath(QStringLiteral("sparse.bin")), size,
                                            {{100, jfifImage(50)}, {at, jfifImage(5000)}});
    EngineHarness harness;
    const Carved run = carve(harness, path);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.items, (std::vector<Item>{{100, kMaxCarvedLength, at}, {at, 70000, size}}));
    EXPECT_EQ(harness.progress.calls.back(), (std::pair<qint64, qint64>{size, size}));
}

TEST(BruteForce, ReadFailureKeepsTheItemsClosedAtTheBytesRead)
{
    // The identifier at 1500 is no image's start: passed over, and counted after the failure too.
    const QByteArray bytes =
        layout(3000, {{100, jfifImage(50)}, {1000, jfifImage(50)}, {1500, QByteArray("JFIF\0", 5)}});
    const FailingSource source(bytes, 2048);
    EngineHarness harness;
    TBruteForceCtx ctx;
    ctx.fileName = QStringLiteral("failing.bin");
    ctx.list = &harness.list;
    ctx.extension = ctx.label = QStringLiteral("---");
    EXPECT_FALSE(BruteForce(ctx, source, harness.log, harness.progress, {512, 0}));
    EXPECT_EQ(itemsOf(harness.list), (std::vector<Item>{{100, 900, 1000}, {1000, 1048, 2048}}));
    ASSERT_EQ(harness.log.entries().size(), 2u);
    EXPECT_EQ(harness.log.entries()[0].code, LogCode::caught);
    EXPECT_EQ(harness.log.entries()[0].fileName, QStringLiteral("failing.bin"));
    EXPECT_TRUE(harness.log.entries()[0].message.startsWith(
        QStringLiteral("Exception: #!# line: 58 file: bruteForce f: BruteForce")));
    // The context names no string table: the note is in English.
    EXPECT_EQ(harness.log.entries()[1].code, LogCode::carvingNote);
    EXPECT_EQ(harness.log.entries()[1].message,
              QStringLiteral("JFIF identifiers passed over, not at the start of a JPEG: 1"));
    EXPECT_EQ(harness.progress.calls.back(), (std::pair<qint64, qint64>{3000, 3000}));
}

TEST(BruteForce, MissingFileIsLoggedAndNeverCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.sys"));
    EngineHarness harness;
    const Carved run = carve(harness, path);
    EXPECT_FALSE(run.result);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(harness.log.entries().size(), 1u);
    EXPECT_TRUE(harness.log.entries()[0].message.startsWith(
        QStringLiteral("Exception: #!# line: 48 file: bruteForce f: BruteForce")));
    EXPECT_EQ(harness.progress.calls.back(), (std::pair<qint64, qint64>{0, 0}));
}

TEST(BruteForce, ProgressRisesAndTheWindowIsServed)
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("p.bin")), layout(10000, {{500, jfifImage(10)}}));
    EngineHarness harness;
    carve(harness, path, {1000, 0});
    const auto& calls = harness.progress.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), (std::pair<qint64, qint64>{0, 10000}));
    EXPECT_EQ(calls.back(), (std::pair<qint64, qint64>{10000, 10000}));
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_GT(calls[i].first, calls[i - 1].first);
        EXPECT_LT(calls[i].first, 10000) << "a report in the middle must not end the wait card";
    }
    EXPECT_GT(harness.progress.eventTurns, 0);
}

// A file crafted with an identifier every 100 bytes would list items until memory ran out; carving
// stops at its ceiling, keeps what it found with the last item ending where the next image starts,
// and says so.
TEST(BruteForce, ADenseMarkerFileStopsAtTheCeilingAndSaysWhy)
{
    QByteArray marker("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    QByteArray dense;
    for (int i = 0; i < 40; ++i)
        dense += marker + QByteArray(89, '\0');
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("dense.bin")), dense);
    struct Case {
        int ceiling;
        int listed;
        bool stopped;
    };
    for (const Case c :
         {Case{10, 10, true}, Case{1, 1, true}, Case{0, 0, true}, Case{40, 40, false}, Case{41, 40, false}}) {
        SCOPED_TRACE(c.ceiling);
        EngineHarness harness;
        CarvingOptions options;
        options.maxItems = c.ceiling;
        options.blockSize = 256; // the stop falls inside a block, not at its end
        const Carved run = carve(harness, path, options);
        EXPECT_EQ(run.result, !c.stopped);
        ASSERT_EQ(run.items.size(), static_cast<size_t>(c.listed));
        for (int i = 0; i < c.listed; ++i) {
            const qint64 end = i + 1 < 40 ? (i + 1) * 100 : dense.size();
            EXPECT_EQ(run.items[static_cast<size_t>(i)], (Item{i * 100, end - i * 100, end})) << i;
        }
        EXPECT_EQ(harness.progress.calls.back(), (std::pair<qint64, qint64>{dense.size(), dense.size()}));
        if (c.stopped) {
            ASSERT_EQ(harness.log.entries().size(), 1u);
            EXPECT_EQ(harness.log.entries()[0].code, 100);
            EXPECT_TRUE(harness.log.contains(
                QStringLiteral("carving stopped at %1 items, the most one carving lists; the bytes from offset %2 on "
                               "were not carved")
                    .arg(c.listed)
                    .arg(c.listed * 100)))
                << harness.log.entries()[0].message.toStdString();
        } else {
            EXPECT_TRUE(harness.log.entries().empty());
        }
    }
}
