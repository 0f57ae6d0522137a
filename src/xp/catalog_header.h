#pragma once

#include "base/bytes.h"

#include <QtGlobal>

// The header at the start of the "Catalog" stream of an XP thumbnail database (little-endian):
//   offset 0, u16: high half of the combined catalog value
//   offset 2, u16: Catalog version, also the low half of the combined catalog value
//   offset 4, u32: entry count (used as a signed 32-bit value)
//   offset 8, u32: picture width   } only when the combined catalog value is above 0xFFFFF;
//   offset 12, u32: picture height } older Catalogs have fixed sizes
// The records follow right after it, at offset 8 or 16.
namespace CatalogHeaderLayout {
constexpr qint64 kHighHalfAt = 0;
constexpr qint64 kVersionAt = 2;
constexpr qint64 kEntryCountAt = 4;
constexpr qint64 kWidthAt = 8;
constexpr qint64 kHeightAt = 12;
constexpr qint64 kShortSize = 8;
constexpr qint64 kLongSize = 16;
}

// The combined catalog value chooses the generation of the database, compared unsigned.
namespace CatalogGeneration {
constexpr quint32 kLastRawPixels = 0x80001; // up to here: raw pixels, 124 x 124, stream names with a leading "0"
constexpr quint32 kLastFixed120 = 0xFFFFF; // up to here: JPEG without tables, 120 x 120
constexpr quint32 kFirstCompleteJpeg = 0x100007; // from here on the streams hold complete JPEGs
}

struct CatalogHeader {
    int catalogVersion = 0;
    quint32 combinedCatalogValue = 0;
    int entryCount = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    qint64 recordsStart = 0; // 8 or 16
};

// Where the records begin for a combined catalog value.
qint64 catalogHeaderSize(quint32 combinedCatalogValue);

// Decodes the header from the start of the Catalog's bytes. Throws Exception ("#?#") when the Catalog is
// shorter than the header its own first bytes call for.
CatalogHeader decodeCatalogHeader(ByteSpan catalog);
