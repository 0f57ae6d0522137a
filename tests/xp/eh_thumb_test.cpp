/*
 * Tests ProcessEhThumb, which draws a raw-pixel thumbnail stream into a QImage or throws
 * Exception. Its 24-byte header holds a header size at byte 0, the width at 12, the height at 16
 * and the pixel data size at 20, and the pixels always start at byte 24, with rows that may carry
 * padding. An optional callback receives the header as RawPixels once the header size and stream
 * length pass their checks, before the picture's own values are checked.
 */
#include "xp/eh_thumb.h"

#include "base/errors.h"
#include "support/le_bytes.h"
#include "support/thumbs_db_fixtures.h"
#include "xp/picture_checks.h"

#include <gtest/gtest.h>

namespace {

ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}

// Every pixel differs, so a row or byte out of place shows.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 5) & 0xFF, (y * 7) & 0xFF, (x + y) & 0xFF));
    return picture;
}

} // namespace

TEST(EhThumb, DrawsEveryLayoutExactly)
{
    struct Case {
        int width;
        int height;
        int bytesPerPixel;
        int padding;
    };
    // 96 x 96 x 3 (27648 bytes), 93 x 124 x 3 with one byte after each row (34720), 120 x 120 x 4 (57600),
    // and a single row.
    for (const Case c :
         {Case{96, 96, 3, 0}, Case{93, 124, 3, 1}, Case{120, 120, 4, 0}, Case{7, 1, 3, 0}, Case{5, 1, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bytesPerPixel << "+" << c.padding);
        const QImage picture = gradient(c.width, c.height);
        const QByteArray stream = xpfixtures::rawPixelStream(picture, c.bytesPerPixel, c.padding);
        const QImage drawn = ProcessEhThumb(span(stream));
        ASSERT_EQ(drawn.size(), picture.size());
        // Converting to RGB32 lets the result compare equal to the source whatever format
        // ProcessEhThumb returns.
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), picture);
    }
    // A row is 93 x 3 + 1 = 280 bytes, and 124 rows make 34720, after the 24-byte header.
    EXPECT_EQ(xpfixtures::rawPixelStream(gradient(93, 124), 3, 1).size(), 24 + 34720);
}

TEST(EhThumb, ThePixelsBeginAtTwentyFourWhateverTheHeaderSizeSays)
{
    const QImage picture = gradient(12, 9);
    // The fixture's last argument writes 40 as the header size, yet the picture must still match
    // when the pixels are read from byte 24.
    const QImage drawn = ProcessEhThumb(span(xpfixtures::rawPixelStream(picture, 4, 0, 40)));
    EXPECT_EQ(drawn, picture);
}

TEST(EhThumb, HandsTheHeaderOverBeforeDrawing)
{
    const QByteArray stream = xpfixtures::rawPixelStream(gradient(6, 4), 3);
    QByteArray seen;
    StreamHeaderKind kind = StreamHeaderKind::Jpeg;
    ProcessEhThumb(span(stream), [&](StreamHeaderKind k, ByteSpan header) {
        kind = k;
        seen = QByteArray(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    });
    EXPECT_EQ(kind, StreamHeaderKind::RawPixels);
    EXPECT_EQ(seen, stream.left(24));

    // The header stands even when the drawing fails.
    seen.clear();
    // Thirty bytes hold the header but not the rows, so drawing throws only after the callback has
    // received all 24 header bytes.
    EXPECT_THROW(
        ProcessEhThumb(span(stream.left(30)), [&](StreamHeaderKind, ByteSpan header) { seen.resize(header.size()); }),
        Exception);
    EXPECT_EQ(seen.size(), 24);
}

TEST(EhThumb, RefusesHeadersThatDisagreeWithThemselvesOrTheStream)
{
    const QByteArray good = xpfixtures::rawPixelStream(gradient(10, 8), 3);
    auto with = [&](qint64 at, quint32 value) {
        QByteArray bytes = good;
        fixtures::putU32(bytes, at, value);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray stream;
        const char* detail;
        bool headerHandedOver;
    };
    // For 10 x 8 at 3 bytes a pixel the data size is 240. Sizes of 160 and 400 divide to 2 and 5
    // bytes a pixel, and 240 + 8 * 9 = 312 is 39 bytes a row, 3 a pixel plus 9 padding, more than
    // the stream holds. The first four cases are refused before the header is handed over and the
    // rest after.
    const Case cases[] = {
        {"header size 23", with(0, 23), "below 24", false},
        {"header size negative", with(0, 0x80000000), "below 24", false},
        {"stream of 3 bytes", good.left(3), "no header", false},
        {"stream shorter than the header", good.left(20), "shorter than its 24-byte header", false},
        {"width 0", with(12, 0), "raw pixels of 0 x 8", true},
        {"height negative", with(16, 0xFFFFFFFF), "raw pixels of 10 x -1", true},
        {"two bytes a pixel", with(20, 160), "2 bytes a pixel", true},
        {"five bytes a pixel", with(20, 400), "5 bytes a pixel", true},
        {"no data", with(20, 0), "0 bytes a pixel", true},
        {"huge picture", with(12, 0x7FFFFFFF), "larger than any thumbnail", true},
        {"rows past the stream", good.left(good.size() - 1), "the stream holds", true},
        {"padding past the stream", with(20, 240 + 8 * 9), "the stream holds", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool handed = false;
        try {
            ProcessEhThumb(span(c.stream), [&](StreamHeaderKind, ByteSpan) { handed = true; });
            ADD_FAILURE() << "drawn";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.detail))) << error.message().toStdString();
            // Every refusal message carries the #?# prefix.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("#?#")));
        }
        EXPECT_EQ(handed, c.headerHandedOver);
    }
}
