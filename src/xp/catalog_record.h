#pragma once

#include "base/bytes.h"

#include <QString>

#include <functional>

// One record of the Catalog stream (little-endian):
//   offset 0, u32: record length L, these 16 head bytes included (used as a signed 32-bit value)
//   offset 4, u32: id; names the thumbnail's stream (ID2String14)
//   offset 8, u64: FILETIME, 100 ns steps since 1601-01-01 UTC; 0 means no time
//   offset 16, L - 16 bytes: UTF-16LE name, ending at its first zero code unit or with these bytes
// The next record begins at the record's start + L.
namespace CatalogRecordLayout {
constexpr qint64 kLengthAt = 0;
constexpr qint64 kIdAt = 4;
constexpr qint64 kFileTimeAt = 8;
constexpr qint64 kNameAt = 16;
constexpr qint64 kHeadSize = 16;
// The name buffer of the program holds 544 bytes, so no record is longer than 16 + 544.
constexpr qint64 kNameBufferBytes = 544;
constexpr qint64 kMaxLength = kHeadSize + kNameBufferBytes;
}

struct CatalogRecord {
    qint64 at = 0; // offset of the record in the Catalog
    qint64 length = 0; // 16 to 560
    quint32 id = 0;
    quint64 fileTime = 0;
    QString name;

    qint64 next() const { return at + length; }
};

// Decodes the record at `at`. Throws Exception ("#?#") when its head does not lie inside the Catalog,
// its length is below 16 or above 560, or its name runs past the end of the Catalog.
CatalogRecord decodeCatalogRecord(ByteSpan catalog, qint64 at);

// Walks at most `entryCount` records from `recordsStart` (a count of 0 or below walks none) and hands
// each to `visit`, which returns false to stop. The walk also stops after a record that reaches the
// end of the Catalog. A damaged record throws (decodeCatalogRecord) after the ones before it were visited.
void walkCatalog(ByteSpan catalog, qint64 recordsStart, int entryCount,
                 const std::function<bool(const CatalogRecord&)>& visit);

// The name of a thumbnail's stream: the decimal digits of the id in reverse order, with a leading "0"
// in the raw-pixel generation (combined catalog value at most 0x80001). 123 gives "321" or "0321".
QString ID2String14(quint32 id, quint32 combinedCatalogValue);
