/*
 * Checks decodeCatalogHeader against fixture and hand-built Catalog bytes. The first 32-bit word
 * has its 16-bit halves swapped to form the combined value, and the version is that value's low
 * half. The combined value also picks the layout: older generations get fixed picture sizes and an
 * 8-byte header, while newer ones read their sizes from a 16-byte header. Any input shorter than
 * its header throws Exception, while signed fields keep whatever bits they hold.
 */
#include "xp/catalog_header.h"

#include "base/errors.h"
#include "support/thumbs_db_fixtures.h"

#include <gtest/gtest.h>

namespace {
// Gives the decoders a ByteSpan over the array's bytes.
ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}
}

TEST(CatalogHeader, PictureSizeAndRecordStartFollowTheCombinedValue)
{
    struct Case {
        quint32 combined;
        int width;
        int height;
        qint64 recordsStart;
    };
    // The rows trace the boundaries: 0x70010 and 0x80001 give 124 x 124, and 0x80002 to 0xFFFFF
    // give 120 x 120, both with records at 8. From 0x100000 on, the 200 x 150 passed to the
    // fixture is read back and records start at 16.
    const Case cases[] = {
        {0x70010, 124, 124, 8}, {0x80001, 124, 124, 8},   {0x80002, 120, 120, 8},   {0x80004, 120, 120, 8},
        {0xFFFFF, 120, 120, 8}, {0x100000, 200, 150, 16}, {0x100007, 200, 150, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combined);
        // The fixture is always given 200 x 150 and 7 entries, so an expected 124 or 120 can only
        // come from the combined value.
        const QByteArray catalog = xpfixtures::catalog(c.combined, {}, 7, 200, 150);
        const CatalogHeader header = decodeCatalogHeader(span(catalog));
        EXPECT_EQ(header.combinedCatalogValue, c.combined);
        // The version is the low 16 bits of the combined value, for example 7 for 0x100007.
        EXPECT_EQ(header.catalogVersion, static_cast<int>(c.combined & 0xFFFF));
        EXPECT_EQ(header.entryCount, 7);
        EXPECT_EQ(header.pictureWidth, c.width);
        EXPECT_EQ(header.pictureHeight, c.height);
        EXPECT_EQ(header.recordsStart, c.recordsStart);
    }
}

TEST(CatalogHeader, HalvesAreSwappedIntoTheCombinedValue)
{
    // Bytes 10 00 07 00 read little-endian are 0x00070010. Swapping the halves gives 0x100007,
    // version 7, a generation that takes its width (0x60, or 96) from the header.
    const QByteArray v7 = QByteArray::fromHex("10000700"
                                              "05000000"
                                              "60000000"
                                              "60000000");
    const CatalogHeader header = decodeCatalogHeader(span(v7));
    EXPECT_EQ(header.catalogVersion, 7);
    EXPECT_EQ(header.combinedCatalogValue, 0x100007u);
    EXPECT_EQ(header.pictureWidth, 96);

    // Eight bytes only: 0x00100007 swaps to 0x70010, an older generation whose 8-byte header is
    // complete here and whose width is fixed at 124.
    const CatalogHeader swapped = decodeCatalogHeader(span(QByteArray::fromHex("07001000"
                                                                               "05000000")));
    EXPECT_EQ(swapped.catalogVersion, 16);
    EXPECT_EQ(swapped.combinedCatalogValue, 0x70010u);
    EXPECT_EQ(swapped.pictureWidth, 124);

    // The entry count bytes 00 00 00 80 are 0x80000000, which is kept as INT_MIN rather than
    // refused.
    const CatalogHeader negative = decodeCatalogHeader(span(QByteArray::fromHex("08000400"
                                                                                "00000080")));
    EXPECT_EQ(negative.entryCount, INT_MIN);
}

TEST(CatalogHeader, ACatalogShorterThanItsHeaderIsRefused)
{
    const QByteArray full = xpfixtures::catalog(0x100007, {}, 1);
    // With a 16-byte header, every length up to 15 must throw, including 8, which would satisfy an
    // older generation.
    for (qsizetype length : {0, 3, 7, 8, 15}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(decodeCatalogHeader(span(full.left(length))), Exception);
    }
    // An older generation needs only 8 bytes, so 7 throws and 8 decodes.
    const QByteArray old = xpfixtures::catalog(0x80004, {}, 1);
    EXPECT_THROW(decodeCatalogHeader(span(old.left(7))), Exception);
    EXPECT_NO_THROW(decodeCatalogHeader(span(old.left(8))));
}

TEST(CatalogHeader, EveryCutIsRefusedAndHostileValuesKeepTheirBits)
{
    struct Generation {
        quint32 combined;
        qsizetype headerLength;
    };
    for (const Generation& g : {Generation{0x80001, 8}, Generation{0xFFFFF, 8}, Generation{0x100000, 16}}) {
        const QByteArray catalog = xpfixtures::catalog(g.combined, {}, 3, 200, 150);
        // Every prefix shorter than the header throws; the full header decodes with recordsStart
        // equal to its length.
        for (qsizetype length = 0; length < g.headerLength; ++length) {
            SCOPED_TRACE(QStringLiteral("0x%1, %2 bytes").arg(g.combined, 0, 16).arg(length).toStdString());
            EXPECT_THROW(decodeCatalogHeader(span(catalog.left(length))), Exception);
        }
        EXPECT_EQ(decodeCatalogHeader(span(catalog.left(g.headerLength))).recordsStart, g.headerLength);
    }

    // Fields a damaged Catalog may hold: the entry count and the sizes are signed 32-bit values, so the
    // bits come through and the callers decide (the listing walks no record for a count below 1).
    struct Case {
        const char* what;
        qint32 entryCount;
        qint32 width;
        qint32 height;
    };
    const Case cases[] = {
        {"all zero", 0, 0, 0},
        {"top bits set", INT_MIN, INT_MIN, INT_MIN},
        {"all ones", -1, -1, -1},
        {"largest", INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogHeader header =
            decodeCatalogHeader(span(xpfixtures::catalog(0x100007, {}, c.entryCount, c.width, c.height)));
        EXPECT_EQ(header.entryCount, c.entryCount);
        EXPECT_EQ(header.pictureWidth, c.width);
        EXPECT_EQ(header.pictureHeight, c.height);
        EXPECT_EQ(header.combinedCatalogValue, 0x100007u);
        EXPECT_EQ(header.recordsStart, 16);
    }
    // The combined value of all ones is compared unsigned: the newest generation, not the oldest.
    const CatalogHeader ones = decodeCatalogHeader(span(QByteArray(16, '\xFF')));
    EXPECT_EQ(ones.combinedCatalogValue, 0xFFFFFFFFu);
    EXPECT_EQ(ones.catalogVersion, 0xFFFF);
    EXPECT_EQ(ones.recordsStart, 16);
    EXPECT_EQ(ones.pictureWidth, -1);
}
