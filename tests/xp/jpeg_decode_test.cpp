/*
 * Tests zub_IJLJpegfromStream14, which decodes a JPEG held in a ByteSpan into an upright RGB
 * QImage or throws Exception. It covers colour JPEGs and four-component data rebuilt by
 * rebuildTablelessJpeg from a table-less stream. It also covers grey, two-channel and Adobe CMYK
 * input, plus input that is empty, not a JPEG, cut short or too large.
 */
#include "xp/jpeg_decode.h"

#include "base/errors.h"
#include "support/thumbs_db_fixtures.h"
#include "xp/jpeg_rebuild.h"
#include "xp/picture_checks.h"

#include <gtest/gtest.h>

namespace {
ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}
}

TEST(JpegDecode, ColourJpegsComeOutUprightAtTheirOwnSize)
{
    const QImage image = zub_IJLJpegfromStream14(span(xpfixtures::rgbJpeg(xpfixtures::quadrantPicture(40, 24))));
    EXPECT_EQ(image.size(), QSize(40, 24));
    expectQuadrants(image);
}

TEST(JpegDecode, RebuiltFourComponentDataIsRgbStoredBottomRowFirst)
{
    // The data of older Catalogs: components R, G, B and A, no Adobe marker, bottom row first. Read as
    // CMYK it would come out with inverted colours, and without turning it upside down.
    const QByteArray stream = xpfixtures::tablelessJpegStream(xpfixtures::quadrantPicture(32, 20));
    // The stream itself lacks the tables, so rebuildTablelessJpeg supplies them before decoding.
    const QByteArray jpeg = rebuildTablelessJpeg(span(stream));
    const QImage image = zub_IJLJpegfromStream14(span(jpeg));
    EXPECT_EQ(image.size(), QSize(32, 20));
    expectQuadrants(image);
}

TEST(JpegDecode, GreyTwoChannelAndCmykJpegsBecomeRgb)
{
    struct Case {
        const char* what;
        QByteArray jpeg;
        QRgb colour;
    };
    QImage grey(10, 6, QImage::Format_RGB32);
    grey.fill(qRgb(90, 90, 90));
    // Each picture is a single colour, so its first and last corners are checked against that
    // colour within 6 per channel.
    const Case cases[] = {
        {"grey", xpfixtures::greyJpeg(grey), qRgb(90, 90, 90)},
        {"two channels: the first as grey", xpfixtures::twoChannelJpeg(9, 5, 200, 40), qRgb(200, 200, 200)},
        {"Adobe CMYK, red ink", xpfixtures::adobeCmykJpeg(8, 8, 0, 255, 255, 0), qRgb(255, 0, 0)},
        {"Adobe CMYK, half black", xpfixtures::adobeCmykJpeg(8, 8, 0, 0, 0, 128), qRgb(127, 127, 127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = zub_IJLJpegfromStream14(span(c.jpeg));
        ASSERT_FALSE(image.isNull());
        for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_TRUE(near(image.pixel(p), c.colour, 6)) << std::hex << image.pixel(p);
    }
}

TEST(JpegDecode, RefusesWhatIsNoThumbnail)
{
    QByteArray huge = xpfixtures::rgbJpeg(xpfixtures::quadrantPicture(8, 8));
    // FFC0 starts the baseline frame header. After its two length bytes and one precision byte
    // come the 16-bit height and width, whose high bytes sit at +5 and +7.
    const qsizetype frame = huge.indexOf(QByteArray::fromHex("FFC0"));
    ASSERT_GT(frame, 0);
    huge[frame + 5] = char(0xFF); // height 0xFF08
    huge[frame + 7] = char(0xFF); // width 0xFF08
    // Empty input, plain text, the first 20 bytes of a valid JPEG, and a JPEG claiming 0xFF08
    // pixels a side must all throw.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a JPEG at all"),
        xpfixtures::rgbJpeg(xpfixtures::quadrantPicture(8, 8)).left(20),
        huge,
    };
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(zub_IJLJpegfromStream14(span(bytes)), Exception) << bytes.size();
}
