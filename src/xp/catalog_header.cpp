/*
 * Reads the header at the start of the Catalog stream and places the Catalog in one of three
 * generations by its combined catalog value. decodeCatalogHeader first checks that the 8-byte part
 * is there and builds the combined value from its two u16 halves. It reads width and height from
 * bytes 8 to 15 only for the newest generation and gives the older two fixed sides.
 * catalogHeaderSize draws the same 8-or-16 line, so a record walk starts exactly where the header
 * ends.
 */
#include "xp/catalog_header.h"

#include "base/errors.h"

namespace {
constexpr int kRawPixelsSide = 124;
constexpr int kFixedSide = 120;
}

// Only values above kLastFixed120 carry a width and a height: 0xFFFFF gives 8 and 0x100000 gives
// 16.
qint64 catalogHeaderSize(quint32 combinedCatalogValue)
{
    return combinedCatalogValue > CatalogGeneration::kLastFixed120 ? CatalogHeaderLayout::kLongSize
                                                                   : CatalogHeaderLayout::kShortSize;
}

CatalogHeader decodeCatalogHeader(ByteSpan catalog)
{
    using namespace CatalogHeaderLayout;
    const LittleEndianReader reader(catalog);
    // A Catalog too short for its header is no Catalog: refusing it beats listing made-up values.
    if (!reader.has(0, kShortSize))
        throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 3330, QStringLiteral("readCatalogHeader14"),
                        QStringLiteral("Catalog of %1 bytes, shorter than its 8-byte header").arg(reader.size()));
    CatalogHeader header;
    // Held as quint32 so that the shift by 16 keeps the high half whole: a high half of 0x0008 and
    // a version of 0x0001 combine to 0x80001, the last raw-pixel value.
    const quint32 highHalf = reader.u16At(kHighHalfAt);
    const quint32 version = reader.u16At(kVersionAt);
    header.catalogVersion = static_cast<int>(version);
    header.combinedCatalogValue = (highHalf << 16) | version;
    header.entryCount = static_cast<qint32>(reader.u32At(kEntryCountAt));
    header.recordsStart = catalogHeaderSize(header.combinedCatalogValue);
    if (header.combinedCatalogValue <= CatalogGeneration::kLastRawPixels) {
        header.pictureWidth = header.pictureHeight = kRawPixelsSide;
    } else if (header.combinedCatalogValue <= CatalogGeneration::kLastFixed120) {
        header.pictureWidth = header.pictureHeight = kFixedSide;
    } else {
        // The longer size is checked only for this generation, so an older Catalog of just 8 bytes
        // is still accepted.
        if (!reader.has(0, kLongSize))
            throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 3330,
                            QStringLiteral("readCatalogHeader14"),
                            QStringLiteral("Catalog of %1 bytes, shorter than its 16-byte header").arg(reader.size()));
        header.pictureWidth = static_cast<qint32>(reader.u32At(kWidthAt));
        header.pictureHeight = static_cast<qint32>(reader.u32At(kHeightAt));
    }
    return header;
}
