/*
 * Checks the platform picture readers: the JPEG codec's decode, encode and size probe,
 * ImageDecoder's choice of format by leading bytes, its frame and page counts, its JPEG size taken
 * from the frame header and its bound on pixels decoded across frames, and the MD5 hex digest.
 * Pictures come from fixture builders, and colours are compared within a per-channel tolerance
 * because JPEG is lossy.
 */
#include "platform/image_decoder.h"
#include "platform/jpeg_codec.h"
#include "platform/md5.h"
#include "support/display_images.h"
#include "support/hostile_images.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A byte view over the array without copying; it stays valid only while the array lives, which
// holds for the temporaries here since each is used within the same full expression.
std::span<const std::byte> span(const QByteArray& bytes)
{
    return std::as_bytes(std::span(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// True when red, green and blue each differ by at most `tolerance`; alpha is not compared.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(JpegCodec, EncodesAndDecodesColours)
{
    const QByteArray jpeg = fixtures::solidJpeg(40, 24, QColor(200, 30, 60));
    ASSERT_FALSE(jpeg.isEmpty());
    const auto decoded = decodeJpeg(span(jpeg));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.size(), QSize(40, 24));
    EXPECT_EQ(decoded.components, 3);
    EXPECT_TRUE(near(decoded.image.pixel(20, 12), qRgb(200, 30, 60)));
    EXPECT_EQ(jpegSize(span(jpeg)), QSize(40, 24));

    // A second lossy round at quality 90 gets the wider tolerance of 10.
    const QByteArray again = encodeJpeg(decoded.image, 90);
    EXPECT_TRUE(near(decodeJpeg(span(again)).image.pixel(3, 3), qRgb(200, 30, 60), 10));
}

TEST(JpegCodec, GreyJpegBecomesRgb)
{
    // A one-component JPEG still decodes to equal red, green and blue.
    const auto decoded = decodeJpeg(span(fixtures::greyJpeg(16, 16, 120)));
    ASSERT_FALSE(decoded.image.isNull());
    EXPECT_EQ(decoded.components, 1);
    EXPECT_TRUE(near(decoded.image.pixel(8, 8), qRgb(120, 120, 120), 3));
}

TEST(JpegCodec, DamagedDataFailsWithoutCrashing)
{
    const QByteArray jpeg = fixtures::solidJpeg(64, 64, Qt::blue);
    // A prefix may fail or decode partially; either way the width stays 64 and nothing crashes,
    // the empty cut 0 included.
    for (qsizetype cut : {0, 2, 3, 20, 150}) {
        const auto decoded = decodeJpeg(span(jpeg.left(cut)));
        EXPECT_TRUE(decoded.image.isNull() || decoded.image.width() == 64) << cut;
    }
    const auto garbage = decodeJpeg(span(QByteArray(500, '\x7F')));
    EXPECT_TRUE(garbage.image.isNull());
    EXPECT_FALSE(garbage.error.isEmpty());
    // jpegSize reports 0 x 0 when no frame header follows.
    EXPECT_EQ(jpegSize(span(QByteArray("\xFF\xD8\xFF", 3))), QSize(0, 0));
}

TEST(ImageDecoder, CountsGifFramesAndTiffPages)
{
    const ImageDecoder gif(fixtures::animatedGif(3));
    EXPECT_EQ(gif.format(), QStringLiteral("gif"));
    EXPECT_EQ(gif.frameCount(), 3);
    EXPECT_FALSE(gif.frame(2).isNull());
    // A frame past the last one comes back null.
    EXPECT_TRUE(gif.frame(5).isNull());

    const ImageDecoder tiff(fixtures::multiPageTiff(2));
    EXPECT_EQ(tiff.format(), QStringLiteral("tiff"));
    EXPECT_EQ(tiff.frameCount(), 2);
    EXPECT_EQ(tiff.size(), QSize(1, 1));
    EXPECT_FALSE(tiff.frame(1).isNull());
}

TEST(ImageDecoder, UnreadableBytes)
{
    const ImageDecoder none(QByteArray("not a picture at all"));
    EXPECT_FALSE(none.canRead());
    EXPECT_EQ(none.frameCount(), 0);
    EXPECT_TRUE(none.frame(0).isNull());
}

// Only the kinds caches hold are decoded, and the kind comes from the leading bytes: the other
// installed readers (MNG, whose loops froze the window, ICO, WebP, PPM, ...) never see evidence.
TEST(ImageDecoder, ReadsOnlyTheFiveKindsByTheirLeadingBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* format; // empty: refused
    };
    const QByteArray png = fixtures::solidPicture(3, 2, Qt::red, "png");
    const Case cases[] = {
        {"bmp", fixtures::solidPicture(3, 2, Qt::red, "bmp"), "bmp"},
        {"png", png, "png"},
        {"jpeg", fixtures::solidPicture(3, 2, Qt::red, "jpg"), "jpeg"},
        {"gif", fixtures::colouredGif(1), "gif"},
        {"tiff", fixtures::multiPageTiff(1), "tiff"},
        {"looping mng", fixtures::loopingMng(8), ""},
        {"ico", fixtures::solidPicture(3, 2, Qt::red, "ico"), ""},
        {"ppm", fixtures::solidPicture(3, 2, Qt::red, "ppm"), ""},
        {"png behind one stray byte", QByteArray(1, '\0') + png, ""},
    };
    // The last case shows that the kind is read only from the very first bytes: one leading zero
    // byte hides a whole PNG.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const ImageDecoder image(c.bytes);
        // An empty format string marks a case the decoder must refuse.
        const bool readable = *c.format != '\0';
        EXPECT_EQ(image.canRead(), readable);
        EXPECT_EQ(image.format(), QString::fromLatin1(c.format));
        EXPECT_EQ(image.frameCount(), readable ? 1 : 0);
        const QImage first = image.frame(0);
        EXPECT_EQ(first.isNull(), !readable);
        if (readable) {
            EXPECT_EQ(first.size(), image.size());
        }
    }
}

// A JPEG's size comes from its frame header, wherever the segments before it put it; a header the walk
// cannot reach leaves the size to the picture reader, and a damaged one never claims a size.
TEST(ImageDecoder, JpegSizeFromTheFrameHeader)
{
    const QByteArray plain = fixtures::solidJpeg(40, 24, Qt::red);
    ASSERT_TRUE(plain.startsWith("\xFF\xD8"));
    // A comment segment: its length 7 counts the two length bytes and the five of hello, giving 9
    // bytes with the marker.
    QByteArray comment("\xFF\xFE\x00\x07hello", 9);
    QByteArray withSegments = plain;
    withSegments.insert(2, comment + QByteArray("\xFF\xFF", 2)); // a comment and a fill byte first
    // indexOf finds the first frame-header marker; keeping 6 bytes from it ends the header before
    // its dimensions are complete.
    const QByteArray cut = plain.left(plain.indexOf("\xFF\xC0") + 6); // frame header without its width
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
    };
    const Case cases[] = {
        {"plain", plain, {40, 24}},
        {"segments and fill before the frame", withSegments, {40, 24}},
        {"frame header cut short", cut, {}},
        {"start of image alone", QByteArray("\xFF\xD8\xFF", 3), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Case size {} is QSize(), invalid at -1 x -1, so an unreachable or damaged header must
        // give that rather than 0 x 0.
        EXPECT_EQ(ImageDecoder(c.bytes).size(), c.size);
    }
    EXPECT_EQ(ImageDecoder(withSegments).frame(0).size(), QSize(40, 24));
}

// A GIF's frames are laid on its whole canvas: one frame of 3000 x 3000 passes the bound, a second not.
TEST(ImageDecoder, FramesStopAtThePixelBound)
{
    QByteArray gif = fixtures::animatedGif(4);
    // Bytes 6 to 9 of a GIF header are the canvas width and height, little-endian: 3000 is 0x0BB8,
    // stored as 0xB8 then 0x0B.
    gif[6] = static_cast<char>(3000 & 0xFF);
    gif[7] = static_cast<char>(3000 >> 8);
    gif[8] = gif[6];
    gif[9] = gif[7];
    const ImageDecoder image(gif);
    EXPECT_EQ(image.size(), QSize(3000, 3000));
    EXPECT_EQ(image.frameCount(), 4);
    // Each frame is laid on the 3000 x 3000 canvas, 9 million pixels; the first passes the bound,
    // but a second would bring the total to 18 million and is refused, so the bound lies between
    // these.
    const std::vector<QImage> frames = image.frames(0, 2);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), QSize(3000, 3000));
    EXPECT_TRUE(image.refusal().contains(QStringLiteral("frame 1 claims 3000 x 3000 pixels")));
    // Frames passed on the way to a chosen one count too.
    EXPECT_TRUE(image.frame(3).isNull());
    EXPECT_FALSE(image.refusal().isEmpty());
    // An unaltered four-frame GIF stays under the bound and reaches frame 3.
    EXPECT_FALSE(ImageDecoder(fixtures::animatedGif(4)).frame(3).isNull());
}

TEST(Md5, KnownDigests)
{
    // Digests are compared as lowercase hex of 32 characters.
    EXPECT_EQ(md5Hex(""), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}
