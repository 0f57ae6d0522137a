/*
 * Decodes Catalog records one at a time and walks them as a chain, in which each record's length
 * leads to the next one. decodeCatalogRecord bounds-checks the head, the length and the name
 * before any field is used and throws through damagedRecord, so walkCatalog hands `visit` only
 * complete records. ID2String14 turns a record's id into the name of its thumbnail stream.
 */
#include "xp/catalog_record.h"

#include "base/errors.h"
#include "base/text_format.h"
#include "xp/catalog_header.h"

#include <algorithm>

namespace {

[[noreturn]] void damagedRecord(const QString& detail)
{
    throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 3542, QStringLiteral("decodeCatalogRecord"),
                    detail);
}

// UTF-16LE up to the first zero code unit; an odd last byte forms a code unit with a zero high byte.
QString recordName(ByteSpan bytes)
{
    QByteArray padded(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // For example, a 5-byte name becomes 6 bytes, and its third code unit is the fifth byte with a
    // zero high byte.
    if (padded.size() % 2 != 0)
        padded.append('\0');
    return utf16LeText(padded.constData(), padded.size());
}

} // namespace

CatalogRecord decodeCatalogRecord(ByteSpan catalog, qint64 at)
{
    using namespace CatalogRecordLayout;
    const LittleEndianReader reader(catalog);
    if (!reader.has(at, kHeadSize))
        damagedRecord(
            QStringLiteral("record at Catalog offset %1: its 16 head bytes pass the end of the %2-byte Catalog")
                .arg(at)
                .arg(reader.size()));
    CatalogRecord record;
    record.at = at;
    record.length = static_cast<qint32>(reader.u32At(at + kLengthAt));
    // The lower bound also keeps the walk moving: a length of at least 16 always puts the next
    // record past this one's head, so the chain cannot stand still on one offset.
    if (record.length < kHeadSize || record.length > kMaxLength)
        damagedRecord(QStringLiteral("record at Catalog offset %1: length %2 outside 16 to %3")
                          .arg(at)
                          .arg(record.length)
                          .arg(kMaxLength));
    const auto name = reader.bytes(at + kNameAt, record.length - kHeadSize);
    if (!name)
        damagedRecord(
            QStringLiteral("record at Catalog offset %1: its %2-byte name passes the end of the %3-byte Catalog")
                .arg(at)
                .arg(record.length - kHeadSize)
                .arg(reader.size()));
    record.id = reader.u32At(at + kIdAt);
    record.fileTime = reader.u64At(at + kFileTimeAt);
    record.name = recordName(*name);
    return record;
}

void walkCatalog(ByteSpan catalog, qint64 recordsStart, int entryCount,
                 const std::function<bool(const CatalogRecord&)>& visit)
{
    const qint64 size = static_cast<qint64>(catalog.size());
    qint64 at = recordsStart;
    for (int i = 0; i < entryCount; ++i) {
        const CatalogRecord record = decodeCatalogRecord(catalog, at);
        if (!visit(record))
            return;
        // The record that reaches the end of the Catalog is the last, whatever the count says.
        if (record.next() >= size)
            return;
        at = record.next();
    }
}

QString ID2String14(quint32 id, quint32 combinedCatalogValue)
{
    // Reversing the decimal string keeps zeros: id 1200 gives "0021", or "00021" with the
    // raw-pixel prefix.
    QString digits = QString::number(id);
    std::reverse(digits.begin(), digits.end());
    if (combinedCatalogValue <= CatalogGeneration::kLastRawPixels)
        digits.prepend(QLatin1Char('0'));
    return digits;
}
