/*
 * Tests the decoding of thumbcache entry headers and the rule that places an entry's data for each
 * layout. Well-formed entries come from the builder for the Vista, Windows 7 and Windows 10
 * generations, mapped to layouts by engineCacheLayout. Decoding is checked field by field, for
 * every truncated length, for hostile values and for the Vista extension. entryDataRule returns
 * two readings. One is an optional `listed` place (position, length, end). The other is a `read`
 * place that either is readable or carries a fault. The tests require that hostile sizes never
 * make `read` reach outside the entry.
 */
#include "thumbcache/cache_entry_header.h"

#include "support/builder_layouts.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

using thumbcache_builder::CacheEntry;
using thumbcache_builder::CacheFile;
using thumbcache_builder::Generation;

namespace {

// Windows 10 exercises the Win8 layout.
const Generation kGenerations[] = {Generation::Vista, Generation::Win7, Generation::Win10};

// Its lowest byte, 0x50, is the one expected at hashBytes[0].
constexpr quint64 kHash = 0x0BEAE48C6B17B450ull;

// One entry as the builder lays it out, and where it stands in its file.
struct BuiltEntry {
    QByteArray bytes; // from the entry's first byte to its end
    qint64 at;
};

// The copy runs to the end of the file. With a single entry added, that is taken as the entry's
// end, and the tests compare entrySize with its length.
BuiltEntry builtEntry(Generation generation, const CacheEntry& entry)
{
    CacheFile cache(generation);
    const qint64 at = cache.add(entry);
    return {cache.bytes().mid(at), at};
}

// The tests count on 30 identifier bytes, 8 of padding and 100 of data. Only the Vista layout
// stores the extension.
CacheEntry wellFormed()
{
    CacheEntry entry;
    entry.hash = kHash;
    entry.identifier = thumbcache_builder::hashIdentifier(kHash);
    entry.paddingSize = 8;
    entry.data = thumbcache_builder::fakeJpeg(100);
    entry.vistaExtension = QStringLiteral("png");
    return entry;
}

// The offsets of the three size fields: Vista keeps its extension in front of them.
qint64 identifierSizeAt(Generation generation)
{
    // Vista's three size fields start at 24 because its 8 extension bytes sit at 16.
    return generation == Generation::Vista ? 24 : 16;
}

// Builds a header without any bytes, so the rule tests can use sizes the builder would never
// write.
CacheEntryHeader headerWith(qint64 at, quint32 entrySize, quint32 identifierSize, quint32 paddingSize, quint32 dataSize)
{
    CacheEntryHeader header;
    header.at = at;
    header.entrySize = entrySize;
    header.identifierSize = identifierSize;
    header.paddingSize = paddingSize;
    header.dataSize = dataSize;
    return header;
}

} // namespace

TEST(CacheEntryHeader, EachLayoutHasItsHeaderLength)
{
    EXPECT_EQ(cacheEntryHeaderLength(CacheLayout::Vista), 56);
    EXPECT_EQ(cacheEntryHeaderLength(CacheLayout::Win7), 48);
    EXPECT_EQ(cacheEntryHeaderLength(CacheLayout::Win8), 56);
}

// entrySize is the header plus 30 + 8 + 100; for Windows 7 that is 48 + 138 = 186.
TEST(CacheEntryHeader, AWholeHeaderDecodesEveryField)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const CacheLayout layout = engineCacheLayout(generation);
        const BuiltEntry built = builtEntry(generation, wellFormed());
        const qint64 headerLength = cacheEntryHeaderLength(layout);
        const std::optional<CacheEntryHeader> header = decodeCacheEntryHeader(spanOf(built.bytes), built.at, layout);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->at, built.at);
        EXPECT_EQ(header->entrySize, built.bytes.size());
        EXPECT_EQ(header->entrySize, headerLength + 30 + 8 + 100);
        EXPECT_EQ(header->hash(), kHash);
        EXPECT_EQ(header->hashBytes[0], std::byte{0x50});
        EXPECT_EQ(header->identifierSize, 30u);
        EXPECT_EQ(header->paddingSize, 8u);
        EXPECT_EQ(header->dataSize, 100u);
        EXPECT_EQ(header->extension, generation == Generation::Vista ? QStringLiteral("png") : QString());
    }
}

// Every prefix shorter than the header must be refused. A prefix of exactly the header length must
// decode.
TEST(CacheEntryHeader, EveryHeaderCutShortIsRefused)
{
    for (Generation generation : kGenerations) {
        const CacheLayout layout = engineCacheLayout(generation);
        const QByteArray whole = builtEntry(generation, wellFormed()).bytes;
        const qint64 headerLength = cacheEntryHeaderLength(layout);
        for (qsizetype length = 0; length < headerLength; ++length) {
            SCOPED_TRACE(
                QStringLiteral("generation %1, %2 bytes").arg(static_cast<int>(generation)).arg(length).toStdString());
            EXPECT_FALSE(decodeCacheEntryHeader(spanOf(whole.left(length)), 0, layout));
        }
        // The header alone is enough: identifier and data are not the decoder's to read.
        const std::optional<CacheEntryHeader> header =
            decodeCacheEntryHeader(spanOf(whole.left(headerLength)), 0, layout);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->dataSize, 100u);
    }
}

// One field is overwritten at a time, and the decoder must return the stored values unchanged
// rather than refusing them. Position 7 is arbitrary.
TEST(CacheEntryHeader, HostileFieldsDecodeAsStored)
{
    struct Case {
        const char* what;
        qint64 offset; // from the identifier size field; -8 is the entry size, -16 the signature
        quint32 value;
    };
    const Case cases[] = {
        {"signature not CMMM", -16, 0x584D4D43u},
        {"entry size 0", -12, 0},
        {"entry size all ones", -12, 0xFFFFFFFFu},
        {"identifier size all ones", 0, 0xFFFFFFFFu},
        {"identifier size with its top bit set", 0, 0x80000000u},
        {"padding size all ones", 4, 0xFFFFFFFFu},
        {"data size all ones", 8, 0xFFFFFFFFu},
        {"data size 0", 8, 0},
    };
    for (Generation generation : kGenerations) {
        const CacheLayout layout = engineCacheLayout(generation);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("generation %1: %2")
                             .arg(static_cast<int>(generation))
                             .arg(QLatin1String(c.what))
                             .toStdString());
            QByteArray bytes = builtEntry(generation, wellFormed()).bytes;
            // Offsets below -8 count from the entry start: -16 + 16 = 0 for the signature, -12 +
            // 16 = 4 for the entry size. The rest count from the size fields; for example, data
            // size on Vista is at 24 + 8 = 32.
            const qint64 fieldAt = c.offset < -8 ? c.offset + 16 : c.offset + identifierSizeAt(generation);
            fixtures::putU32(bytes, fieldAt, c.value);
            const std::optional<CacheEntryHeader> header = decodeCacheEntryHeader(spanOf(bytes), 7, layout);
            ASSERT_TRUE(header);
            // Expected values are read back from the patched bytes, so a changed signature leaves
            // every size as built.
            EXPECT_EQ(header->entrySize, fixtures::getU32(bytes, 4));
            EXPECT_EQ(header->identifierSize, fixtures::getU32(bytes, identifierSizeAt(generation)));
            EXPECT_EQ(header->paddingSize, fixtures::getU32(bytes, identifierSizeAt(generation) + 4));
            EXPECT_EQ(header->dataSize, fixtures::getU32(bytes, identifierSizeAt(generation) + 8));
            EXPECT_EQ(header->hash(), kHash);
        }
    }
}

// The extension is up to four UTF-16LE units, cut at the first NUL. A leading NUL gives an empty
// string even with text behind it. In the last case the NUL after é and л drops the trailing x.
TEST(CacheEntryHeader, TheVistaExtensionIsFourUnitsCutAtTheirNul)
{
    struct Case {
        QByteArray stored; // the 8 bytes at offset 16
        QString extension;
    };
    const Case cases[] = {
        {QByteArray("j\0p\0g\0\0\0", 8), QStringLiteral("jpg")},
        {QByteArray("j\0p\0e\0g\0", 8), QStringLiteral("jpeg")},
        {QByteArray(8, '\0'), QString()},
        {QByteArray("\0\0p\0n\0g\0", 8), QString()},
        {QByteArray("\xE9\0\x3B\x04\0\0x\0", 8), QStringLiteral("\u00E9\u043B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toHex().toStdString());
        QByteArray bytes = builtEntry(Generation::Vista, wellFormed()).bytes;
        bytes.replace(16, 8, c.stored);
        const std::optional<CacheEntryHeader> header = decodeCacheEntryHeader(spanOf(bytes), 0, CacheLayout::Vista);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->extension, c.extension);
        EXPECT_EQ(header->identifierSize, 30u);
    }
}

// For a well-formed entry, both readings put the data right after header, identifier and padding:
// at + h + 30 + 8.
TEST(EntryDataRule, AWellFormedEntryGivesOnePlaceUnderBothReadings)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const CacheLayout layout = engineCacheLayout(generation);
        const BuiltEntry built = builtEntry(generation, wellFormed());
        const CacheEntryHeader header = *decodeCacheEntryHeader(spanOf(built.bytes), built.at, layout);
        const qint64 dataAt = built.at + cacheEntryHeaderLength(layout) + 30 + 8;
        const EntryDataRule rule = entryDataRule(layout, header);
        ASSERT_TRUE(rule.listed);
        EXPECT_EQ(rule.listed->position, dataAt);
        EXPECT_EQ(rule.listed->length, 100);
        EXPECT_EQ(rule.listed->end, built.at + built.bytes.size());
        EXPECT_TRUE(rule.read.readable()) << rule.read.fault.toStdString();
        EXPECT_EQ(rule.read.position, dataAt);
        EXPECT_EQ(rule.read.length, 100);
        // The data the readings point at are the builder's.
        EXPECT_EQ(built.bytes.mid(rule.read.position - built.at, rule.read.length), wellFormed().data);
    }
}

// One header field at a time set to what a damaged or hostile file may hold. The header is 56 bytes
// for Vista and Windows 8 to 10, 48 for Windows 7; `h` stands for it below.
TEST(EntryDataRule, HostileSizesNeverPointOutsideTheEntry)
{
    // The same `at` must appear in every fault message.
    constexpr qint64 at = 1000;
    struct Expected {
        bool listed;
        qint64 listedPosition; // from `at`; h added for each layout
        qint64 listedLength;
        qint64 listedEnd; // from `at`
        bool readable;
        qint64 readPosition; // from `at`
    };
    struct Case {
        const char* what;
        qint64 extraEntry; // entrySize = h + extraEntry
        quint32 identifierSize;
        quint32 paddingSize;
        quint32 dataSize;
        Expected vista7; // Vista and Windows 7
        Expected win8; // Windows 8 to 10, data positions with h added like the others
    };
    // Used where the read is unreadable and its position is not checked.
    constexpr qint64 kNoPlace = 0;
    // For example, "slack behind the data" has entrySize h + 160, identifier 32, padding 8 and
    // data 100. Vista and Windows 7 list from h + 40 to the entry's end (length 120) and read the
    // last 100 bytes at h + 60. Win8 lists and reads exactly 100 bytes at h + 40. In the Win8
    // expectations, identifier plus padding is summed in 64 bits, so 0xFFFFFF00 + 0x100 lists at
    // 0x100000000, not 0.
    const Case cases[] = {
        {"slack behind the data", 140 + 20, 32, 8, 100, {true, 40, 120, 160, true, 60}, {true, 40, 100, 140, true, 40}},
        {"entry size smaller than its parts",
         100,
         32,
         8,
         100,
         {true, 40, 60, 100, false, kNoPlace},
         {true, 40, 100, 140, false, kNoPlace}},
        {"no identifier", 108, 0, 8, 100, {false, 0, 0, 0, true, 8}, {true, 8, 100, 108, true, 8}},
        {"data size 0", 40, 32, 8, 0, {false, 0, 0, 0, true, 40}, {false, 0, 0, 0, true, 40}},
        {"16 bytes of data are too few to list", 56, 32, 8, 16, {false, 0, 0, 0, true, 40}, {false, 0, 0, 0, true, 40}},
        {"17 bytes of data are listed", 57, 32, 8, 17, {true, 40, 17, 57, true, 40}, {true, 40, 17, 57, true, 40}},
        {"data size all ones",
         140,
         32,
         8,
         0xFFFFFFFFu,
         {true, 40, 100, 140, false, kNoPlace},
         {true, 40, -1, 40, false, kNoPlace}},
        {"data size larger than the entry",
         140,
         32,
         8,
         141,
         {true, 40, 100, 140, false, kNoPlace},
         {true, 40, 141, 181, false, kNoPlace}},
        {"identifier size all ones",
         140,
         0xFFFFFFFFu,
         8,
         100,
         {false, 0, 0, 0, false, kNoPlace},
         {true, 0xFFFFFFFFLL + 8, 100, 0xFFFFFFFFLL + 108, false, kNoPlace}},
        {"padding size all ones",
         140,
         32,
         0xFFFFFFFFu,
         100,
         {false, 0, 0, 0, false, kNoPlace},
         {true, 32 + 0xFFFFFFFFLL, 100, 132 + 0xFFFFFFFFLL, false, kNoPlace}},
        {"identifier and padding that wrap to 0 in 32 bits",
         140,
         0xFFFFFF00u,
         0x100u,
         100,
         {false, 0, 0, 0, false, kNoPlace},
         {true, 0x100000000LL, 100, 0x100000000LL + 100, false, kNoPlace}},
        {"identifier and padding filling the entry",
         140,
         32,
         108,
         0,
         {false, 0, 0, 0, true, 140},
         {false, 0, 0, 0, true, 140}},
    };
    // Windows 7 is checked against the same vista7 expectations as Vista.
    for (CacheLayout layout : {CacheLayout::Vista, CacheLayout::Win7, CacheLayout::Win8}) {
        const qint64 h = cacheEntryHeaderLength(layout);
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("layout %1: %2").arg(static_cast<int>(layout)).arg(QLatin1String(c.what)).toStdString());
            const CacheEntryHeader header =
                headerWith(at, static_cast<quint32>(h + c.extraEntry), c.identifierSize, c.paddingSize, c.dataSize);
            const Expected& e = layout == CacheLayout::Win8 ? c.win8 : c.vista7;
            const EntryDataRule rule = entryDataRule(layout, header);
            ASSERT_EQ(rule.listed.has_value(), e.listed);
            if (e.listed) {
                EXPECT_EQ(rule.listed->position, at + h + e.listedPosition);
                EXPECT_EQ(rule.listed->length, e.listedLength);
                EXPECT_EQ(rule.listed->end, at + h + e.listedEnd);
            }
            // The read length is always the stored data size, readable or not.
            EXPECT_EQ(rule.read.length, c.dataSize);
            ASSERT_EQ(rule.read.readable(), e.readable) << rule.read.fault.toStdString();
            if (e.readable) {
                EXPECT_EQ(rule.read.position, at + h + e.readPosition);
                // A readable place never starts before the identifier and padding end, and never
                // runs past the entry's end.
                EXPECT_GE(rule.read.position, at + h + qint64(c.identifierSize) + qint64(c.paddingSize));
                EXPECT_LE(rule.read.length, at + header.entrySize - rule.read.position);
            } else {
                EXPECT_TRUE(rule.read.fault.contains(QString::number(at))) << rule.read.fault.toStdString();
            }
        }
    }
}

// An entry size smaller than its header is never readable, whatever the data size. Only Vista and
// Windows 7 must also list nothing; Win8 listing is left unchecked here.
TEST(EntryDataRule, EntriesTooShortForTheirHeaderAreNeverRead)
{
    for (CacheLayout layout : {CacheLayout::Vista, CacheLayout::Win7, CacheLayout::Win8}) {
        const qint64 h = cacheEntryHeaderLength(layout);
        for (quint32 entrySize : {0u, 1u, static_cast<quint32>(h - 1)}) {
            for (quint32 dataSize : {0u, 1u, 17u}) {
                SCOPED_TRACE(QStringLiteral("layout %1, entry %2, data %3")
                                 .arg(static_cast<int>(layout))
                                 .arg(entrySize)
                                 .arg(dataSize)
                                 .toStdString());
                const EntryDataRule rule = entryDataRule(layout, headerWith(0, entrySize, 0, 0, dataSize));
                EXPECT_FALSE(rule.read.readable());
                if (layout != CacheLayout::Win8) {
                    EXPECT_FALSE(rule.listed);
                }
            }
        }
    }
}

// entryDataRule must give the same result as calling each layout's own function directly, fault
// text included.
TEST(EntryDataRule, EachLayoutsRuleIsTheOneTheDispatchPicks)
{
    const CacheEntryHeader header = headerWith(500, 56 + 140 + 20, 32, 8, 100);
    const auto same = [](const EntryDataRule& a, const EntryDataRule& b) {
        EXPECT_EQ(a.listed.has_value(), b.listed.has_value());
        if (a.listed && b.listed) {
            EXPECT_EQ(a.listed->position, b.listed->position);
            EXPECT_EQ(a.listed->length, b.listed->length);
            EXPECT_EQ(a.listed->end, b.listed->end);
        }
        EXPECT_EQ(a.read.position, b.read.position);
        EXPECT_EQ(a.read.length, b.read.length);
        EXPECT_EQ(a.read.fault, b.read.fault);
    };
    same(entryDataRule(CacheLayout::Vista, header), vistaEntryData(header));
    same(entryDataRule(CacheLayout::Win7, header), win7EntryData(header));
    same(entryDataRule(CacheLayout::Win8, header), win8EntryData(header));
}
