/*
 * Checks the index header decoder against headers made by the test builder for each generation.
 * Four distinct values are written after the version word, so each decoded value can be matched to
 * its own offset. The tests cover four cases: the header length and signature offset each version
 * reports, a full decode of the signature and five 32-bit values, prefixes of the header decoded
 * as if zero-padded, and stored values outside the usual range decoded unchanged.
 */
#include "thumbcache/index_header.h"

#include "support/builder_layouts.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

#include <array>

using thumbcache_builder::Generation;
using thumbcache_builder::IndexFile;

namespace {

// Expected layout for one generation: how many bytes the header spans, and where the four-byte
// signature starts within it.
struct Place {
    Generation generation;
    qint64 headerLength;
    qint64 signatureAt;
};

// The order must follow the Generation values, because the hostile-fields test indexes this table
// with the generation cast to int and takes index 4 for Windows 10.
const Place kPlaces[] = {
    {Generation::Vista, 24, 0}, {Generation::Win7, 24, 0},  {Generation::Win8, 48, 4},
    {Generation::Win81, 48, 4}, {Generation::Win10, 72, 4},
};

// The header as the builder writes it, each shown value apart from its neighbours.
QByteArray headerOf(const Place& place)
{
    // Writes 0x11111111 to 0x14141414 into the four words after the version, starting 8 bytes past
    // the signature. For Windows 10 (signature at 4) they land at 12, 16, 20 and 24, and the
    // version word at 8 is left as the builder wrote it.
    IndexFile index(place.generation);
    for (int i = 1; i < 5; ++i)
        index.setHeaderValue(static_cast<int>(place.signatureAt) + 4 + 4 * i,
                             0x01010101u * static_cast<quint32>(i + 0x10));
    return index.bytes().left(place.headerLength);
}

// Takes the first four chars of text as bytes, with no length or NUL check, so it can also read
// raw stored bytes from inside a buffer.
std::array<std::byte, 4> signatureOf(const char* text)
{
    std::array<std::byte, 4> bytes{};
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = std::byte{static_cast<quint8>(text[i])};
    return bytes;
}

} // namespace

TEST(IndexHeader, EachVersionHasItsLengthAndSignaturePlace)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(static_cast<int>(place.generation));
        const IndexVersion version = engineIndexVersion(place.generation);
        EXPECT_EQ(indexHeaderLength(version), place.headerLength);
        EXPECT_EQ(indexSignatureOffset(version), place.signatureAt);
        // Ties the builder's output to the offset the decoder reports, so the other tests read the
        // layout both sides agree on.
        EXPECT_EQ(headerOf(place).mid(place.signatureAt, 4), QByteArrayLiteral("IMMM"));
    }
}

TEST(IndexHeader, AWholeHeaderDecodesEveryField)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(static_cast<int>(place.generation));
        const QByteArray bytes = headerOf(place);
        const IndexHeader header = decodeIndexHeader(spanOf(bytes), engineIndexVersion(place.generation));
        EXPECT_EQ(header.signature, signatureOf("IMMM"));
        EXPECT_EQ(header.version(), thumbcache_builder::versionValue(place.generation));
        // version() reports the first of the five values, the word just after the signature.
        EXPECT_EQ(header.values[0], header.version());
        EXPECT_EQ(header.values[1], 0x11111111u);
        EXPECT_EQ(header.values[2], 0x12121212u);
        EXPECT_EQ(header.values[3], 0x13131313u);
        EXPECT_EQ(header.values[4], 0x14141414u);
    }
}

TEST(IndexHeader, AHeaderCutShortKeepsTheBytesThatAreThere)
{
    for (const Place& place : kPlaces) {
        const QByteArray whole = headerOf(place);
        const IndexVersion version = engineIndexVersion(place.generation);
        // Runs from the empty span up to the full header, so every partial field is decoded at
        // least once.
        for (qsizetype length = 0; length <= place.headerLength; ++length) {
            SCOPED_TRACE(QStringLiteral("generation %1, %2 bytes")
                             .arg(static_cast<int>(place.generation))
                             .arg(length)
                             .toStdString());
            const QByteArray cut = whole.left(length);
            // What the header reads as: the bytes there, zeros for the rest.
            const QByteArray padded = cut + QByteArray(place.headerLength - length, '\0');
            // Example: for Windows 10 at length 10, the signature bytes 4 to 7 are whole and the
            // version keeps bytes 8 and 9. The padded copy supplies the zeros expected for bytes
            // 10 and 11.
            const IndexHeader header = decodeIndexHeader(spanOf(cut), version);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(header.signature[i],
                          std::byte{static_cast<quint8>(padded[place.signatureAt + static_cast<qsizetype>(i)])});
            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ(header.values[i],
                          fixtures::getU32(padded, place.signatureAt + 4 + 4 * static_cast<qint64>(i)))
                    << "value " << i;
        }
    }
}

TEST(IndexHeader, HostileFieldsDecodeAsStored)
{
    struct Case {
        const char* what;
        Generation generation;
        int offset;
        quint32 value;
        int valueIndex; // which decoded value shows it; -1: the signature
    };
    // Each offset is the field's place under that generation's layout. The Windows 7 version sits
    // at 0 + 4, the Windows 8 and 10 versions at 4 + 4, the Vista last value at 0 + 4 + 16, and
    // the Windows 8.1 last value at 4 + 4 + 16.
    const Case cases[] = {
        {"Vista signature not IMMM", Generation::Vista, 0, 0x584D4D43u, -1},
        {"Windows 10 signature not IMMM", Generation::Win10, 4, 0x00000000u, -1},
        {"Windows 7 version not known", Generation::Win7, 4, 0xFFFFFFFFu, 0},
        {"Windows 8 version not known", Generation::Win8, 8, 99, 0},
        {"Windows 10 version with its top bit set", Generation::Win10, 8, 0x80000020u, 0},
        {"Vista last value all ones", Generation::Vista, 20, 0xFFFFFFFFu, 4},
        {"Windows 8.1 last value 0", Generation::Win81, 24, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Relies on kPlaces following the Generation order.
        const Place& place = kPlaces[static_cast<int>(c.generation)];
        QByteArray bytes = headerOf(place);
        fixtures::putU32(bytes, c.offset, c.value);
        const IndexHeader header = decodeIndexHeader(spanOf(bytes), engineIndexVersion(c.generation));
        if (c.valueIndex < 0) {
            // The expected signature is read back from the altered buffer itself, so a non-IMMM
            // value must come through byte for byte.
            EXPECT_EQ(header.signature, signatureOf(bytes.constData() + c.offset));
        } else {
            EXPECT_EQ(header.signature, signatureOf("IMMM"));
            EXPECT_EQ(header.values[static_cast<size_t>(c.valueIndex)], c.value);
        }
    }
    // Windows 8 to 10 keep four bytes before the signature that are no field of the header.
    QByteArray win10 = headerOf(kPlaces[4]);
    // Overwrites the four bytes before the Windows 10 signature. The decoded signature and the
    // version of 32 must be unaffected.
    fixtures::putU32(win10, 0, 0xFFFFFFFFu);
    const IndexHeader header = decodeIndexHeader(spanOf(win10), IndexVersion::Win10);
    EXPECT_EQ(header.signature, signatureOf("IMMM"));
    EXPECT_EQ(header.version(), 32u);
}
