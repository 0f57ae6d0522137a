#include "xp/jpeg_rebuild.h"

#include "base/errors.h"
#include "platform/jpeg_codec.h"
#include "support/thumbs_db_fixtures.h"

#include <gtest/gtest.h>

namespace {

QByteArray toBytes(ByteSpan span)
{
    return QByteArray(reinterpret_cast<const char*>(span.data()), static_cast<qsizetype>(span.size()));
}

ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}

// The marker segments of a JPEG, marker byte -> segments in order, up to the scan.
std::vector<QByteArray> segments(const QByteArray& jpeg, unsigned char marker)
{
    std::vector<QByteArray> found;
    qint64 at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA) {
        const qint64 length =
            (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (static_cast<unsigned char>(jpeg[at + 1]) == marker)
            found.push_back(jpeg.mid(at, 2 + length));
        at += 2 + length;
    }
    return found;
}

// A table-less stream of `size` bytes whose every region is recognisable.
QByteArray tablelessStream(qint64 size)
{
    QByteArray stream(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        stream[i] = static_cast<char>(i < 28 ? 0xEE : (i * 13) & 0xFF);
    stream[28] = char(0xFF);
    stream[29] = char(0xD8);
    return stream;
}

} // namespace

TEST(JpegRebuild, PutsTheTablesBetweenTheStreamsPieces)
{
    const qint64 n = 300;
    const QByteArray stream = tablelessStream(n);
    const QByteArray jpeg = rebuildTablelessJpeg(span(stream));
    ASSERT_EQ(jpeg.size(), n + 473);
    EXPECT_EQ(jpeg.left(2), stream.mid(28, 2));
    EXPECT_EQ(jpeg.mid(2, 69), toBytes(quantisationTableSegment()));
    EXPECT_EQ(jpeg.mid(2, 9), QByteArray::fromHex("FFDB00430008060607"));
    EXPECT_EQ(jpeg.mid(71, 22), stream.mid(30, 22));
    EXPECT_EQ(jpeg.mid(93, 432), toBytes(huffmanTableSegments()));
    EXPECT_EQ(jpeg.mid(93, 9), QByteArray::fromHex("FFC4001F0000010501"));
    EXPECT_EQ(jpeg.mid(525), stream.mid(52));
    EXPECT_FALSE(jpeg.contains(QByteArray(2, char(0xEE)))); // the two stream headers are left out
}

TEST(JpegRebuild, FiftyTwoBytesAreTheLeastAStreamCanHold)
{
    EXPECT_EQ(rebuildTablelessJpeg(span(tablelessStream(52))).size(), 525);
    EXPECT_THROW(rebuildTablelessJpeg(span(tablelessStream(51))), Exception);
    EXPECT_THROW(rebuildTablelessJpeg(span(QByteArray())), Exception);
}

TEST(JpegRebuild, TheTablesAreTheStandardsAsLibjpegWritesThem)
{
    // libjpeg at quality 75 writes the luminance table scaled by the same rule, and with unoptimised
    // coding the typical Huffman tables, DC 0, AC 0, DC 1, AC 1 in segments of their own.
    const QByteArray jpeg = platform::encodeJpeg(xpfixtures::quadrantPicture(16, 16), 75);
    const auto quantisation = segments(jpeg, 0xDB);
    ASSERT_GE(quantisation.size(), 1u);
    EXPECT_EQ(quantisation.front(), toBytes(quantisationTableSegment()));
    const auto huffman = segments(jpeg, 0xC4);
    ASSERT_EQ(huffman.size(), 4u);
    EXPECT_EQ(huffman[0] + huffman[1] + huffman[2] + huffman[3], toBytes(huffmanTableSegments()));
    EXPECT_EQ(huffmanTableSegments().size(), 432u);
}
