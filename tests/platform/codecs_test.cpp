#include "platform/image_decoder.h"
#include "platform/jpeg_codec.h"
#include "platform/md5.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::span<const std::byte> span(const QByteArray& bytes)
{
    return std::as_bytes(std::span(bytes.constData(), static_cast<size_t>(bytes.size())));
}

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

    const QByteArray again = encodeJpeg(decoded.image, 90);
    EXPECT_TRUE(near(decodeJpeg(span(again)).image.pixel(3, 3), qRgb(200, 30, 60), 10));
}

TEST(JpegCodec, GreyJpegBecomesRgb)
{
    const auto decoded = decodeJpeg(span(fixtures::greyJpeg(16, 16, 120)));
    ASSERT_FALSE(decoded.image.isNull());
    EXPECT_EQ(decoded.components, 1);
    EXPECT_TRUE(near(decoded.image.pixel(8, 8), qRgb(120, 120, 120), 3));
}

TEST(JpegCodec, DamagedDataFailsWithoutCrashing)
{
    const QByteArray jpeg = fixtures::solidJpeg(64, 64, Qt::blue);
    for (qsizetype cut : {0, 2, 3, 20, 150}) {
        const auto decoded = decodeJpeg(span(jpeg.left(cut)));
        EXPECT_TRUE(decoded.image.isNull() || decoded.image.width() == 64) << cut;
    }
    const auto garbage = decodeJpeg(span(QByteArray(500, '\x7F')));
    EXPECT_TRUE(garbage.image.isNull());
    EXPECT_FALSE(garbage.error.isEmpty());
    EXPECT_EQ(jpegSize(span(QByteArray("\xFF\xD8\xFF", 3))), QSize(0, 0));
}

TEST(ImageDecoder, CountsGifFramesAndTiffPages)
{
    const ImageDecoder gif(fixtures::animatedGif(3));
    EXPECT_EQ(gif.format(), QStringLiteral("gif"));
    EXPECT_EQ(gif.frameCount(), 3);
    EXPECT_FALSE(gif.frame(2).isNull());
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

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(md5Hex(""), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}
