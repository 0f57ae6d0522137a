/*
 * Tests decodeThumbnailStream, which reads a thumbnail stream according to the Catalog's combined
 * value. Values up to kLastRawPixels mean raw pixels, values up to kFirstCompleteJpeg - 1 mean
 * JPEG without tables, and values from kFirstCompleteJpeg on, up to all ones, mean a complete
 * JPEG. The callback receives the stream's leading header once: 24 bytes for raw pixels and 12 for
 * either JPEG kind. Handed records those calls, and generations builds a stream of one picture for
 * each boundary.
 */
#include "xp/thumbnail_stream.h"

#include "base/errors.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbs_db_fixtures.h"
#include "xp/catalog_header.h"
#include "xp/picture_checks.h"

#include <gtest/gtest.h>

namespace {

// Counts the header callbacks and keeps the last kind and header bytes, so a test can tell a
// missing call from a repeated one.
struct Handed {
    int calls = 0;
    StreamHeaderKind kind = StreamHeaderKind::Jpeg;
    QByteArray header;
};

QImage decode(const QByteArray& stream, quint32 combined, Handed& handed)
{
    return decodeThumbnailStream(spanOf(stream), combined, [&](StreamHeaderKind kind, ByteSpan header) {
        ++handed.calls;
        handed.kind = kind;
        handed.header = QByteArray(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    });
}

struct Generation {
    const char* what;
    quint32 combined;
    QByteArray stream;
    StreamHeaderKind kind;
    qsizetype headerBytes;
};

// Each kind is tried at both ends of its range of combined values, with 0 and all ones as the
// outer extremes.
std::vector<Generation> generations(const QImage& picture)
{
    const QByteArray raw = xpfixtures::rawPixelStream(picture, 3);
    const QByteArray tableless = xpfixtures::tablelessJpegStream(picture);
    const QByteArray complete = xpfixtures::completeJpegStream(xpfixtures::rgbJpeg(picture));
    return {
        {"combined value 0: raw pixels", 0, raw, StreamHeaderKind::RawPixels, 24},
        {"last raw-pixel value", CatalogGeneration::kLastRawPixels, raw, StreamHeaderKind::RawPixels, 24},
        {"first value without tables", CatalogGeneration::kLastRawPixels + 1, tableless, StreamHeaderKind::Jpeg, 12},
        {"last value without tables", CatalogGeneration::kFirstCompleteJpeg - 1, tableless, StreamHeaderKind::Jpeg, 12},
        {"first complete JPEG", CatalogGeneration::kFirstCompleteJpeg, complete, StreamHeaderKind::Jpeg, 12},
        {"combined value all ones", 0xFFFFFFFFu, complete, StreamHeaderKind::Jpeg, 12},
    };
}

} // namespace

TEST(ThumbnailStream, TheCombinedValuePicksTheStreamsKindAtItsBoundaries)
{
    const QImage picture = xpfixtures::quadrantPicture(16, 12);
    for (const Generation& g : generations(picture)) {
        SCOPED_TRACE(g.what);
        Handed handed;
        const QImage image = decode(g.stream, g.combined, handed);
        ASSERT_EQ(image.size(), picture.size());
        expectQuadrants(image);
        // There must be exactly one handover per decode, with the header taken from the start of
        // the stream.
        EXPECT_EQ(handed.calls, 1);
        EXPECT_EQ(handed.kind, g.kind);
        EXPECT_EQ(handed.header, g.stream.left(g.headerBytes));
    }
}

TEST(ThumbnailStream, EveryCutOfAStreamIsRefusedOrDrawnWhole)
{
    const QImage picture = xpfixtures::quadrantPicture(16, 12);
    for (const Generation& g : generations(picture)) {
        // Every prefix short of the whole stream must either throw an Exception with the #?#
        // prefix or draw the full-size picture.
        for (qsizetype length = 0; length < g.stream.size(); ++length) {
            SCOPED_TRACE(QStringLiteral("%1, %2 bytes").arg(QLatin1String(g.what)).arg(length).toStdString());
            Handed handed;
            try {
                // A cut JPEG may still decode (libjpeg pads what is missing); it must then keep its size.
                const QImage image = decode(g.stream.left(length), g.combined, handed);
                // A decode that succeeds must have had more than the kind's full header.
                EXPECT_GT(length, g.headerBytes);
                EXPECT_EQ(image.size(), picture.size());
            } catch (const Exception& error) {
                EXPECT_TRUE(error.message().startsWith(QStringLiteral("#?#"))) << error.message().toStdString();
            }
            // A stream of no more than its 12-byte header holds no picture, and nothing is handed over.
            if (length <= kStreamHeaderSize) {
                EXPECT_EQ(handed.calls, 0);
            } else if (length >= g.headerBytes) {
                EXPECT_EQ(handed.calls, 1);
                EXPECT_EQ(handed.header, g.stream.left(g.headerBytes));
            }
        }
    }
}

TEST(ThumbnailStream, AStreamOfTheWrongKindIsRefused)
{
    const QImage picture = xpfixtures::quadrantPicture(16, 12);
    const QByteArray complete = xpfixtures::completeJpegStream(xpfixtures::rgbJpeg(picture));
    const QByteArray raw = xpfixtures::rawPixelStream(picture, 3);
    struct Case {
        const char* what;
        QByteArray stream;
        quint32 combined;
    };
    // Each stream is read under a combined value of another kind, and the zero-byte streams carry
    // no header that either JPEG reading accepts.
    const Case cases[] = {
        {"a complete JPEG read as raw pixels", complete, CatalogGeneration::kLastRawPixels},
        {"raw pixels read as a complete JPEG", raw, CatalogGeneration::kFirstCompleteJpeg},
        {"raw pixels read as JPEG without tables", raw, CatalogGeneration::kLastFixed120},
        {"a stream of zero bytes", QByteArray(200, '\0'), CatalogGeneration::kFirstCompleteJpeg},
        {"a stream of zero bytes without tables", QByteArray(200, '\0'), CatalogGeneration::kLastFixed120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handed handed;
        EXPECT_THROW(decode(c.stream, c.combined, handed), Exception);
    }
}
