/*
 * Tests decodeCacheFileHeader and cacheLayoutFromVersionByte. The layout follows the low byte of
 * the format version unless the caller names one. The first and last entry offsets come from
 * different header fields per layout, widened from unsigned 32 bits, with -1 for no last entry.
 * headerOf gives every field at 8, 12, 16 and 20 its own value, so reading the wrong one shows.
 */
#include "thumbcache/cache_file_header.h"

#include "support/builder_layouts.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

using thumbcache_builder::CacheFile;
using thumbcache_builder::Generation;

namespace {

// A header with every value that is only shown set apart from its neighbours, so a field read from
// the wrong offset shows.
QByteArray headerOf(quint32 formatVersion, std::initializer_list<std::pair<int, quint32>> values = {})
{
    // Builds from a raw version value rather than a generation, so any version, even one no
    // generation uses, can be tried.
    CacheFile cache(formatVersion);
    cache.setHeaderValue(8, 0x08080808);
    cache.setHeaderValue(12, 0x0C0C0C0C);
    cache.setHeaderValue(16, 0x10101010);
    cache.setHeaderValue(20, 0x14141414);
    for (const auto& [offset, value] : values)
        cache.setHeaderValue(offset, value);
    // Only the header bytes are returned; no entries follow.
    return cache.bytes().left(CacheFileHeaderField::length);
}

} // namespace

TEST(CacheFileHeader, TheVersionByteAlonePicksTheLayout)
{
    // Tries all 256 version bytes: 21 maps to Windows 7, 26, 28, 30, 31 and 32 to Windows 8, and
    // every other byte to Vista.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        CacheLayout expected = CacheLayout::Vista;
        if (byte == 21)
            expected = CacheLayout::Win7;
        else if (byte == 26 || byte == 28 || byte == 30 || byte == 31 || byte == 32)
            expected = CacheLayout::Win8;
        EXPECT_EQ(cacheLayoutFromVersionByte(static_cast<quint8>(byte)), expected);
        // Bytes 5 to 7 of the version take no part in the choice.
        const QByteArray bytes = headerOf(0xA5C30000u | 0x1400u | static_cast<quint32>(byte));
        const std::optional<CacheFileHeader> header = decodeCacheFileHeader(spanOf(bytes));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->layout, expected);
        // versionByte() is the low 8 bits of the stored version.
        EXPECT_EQ(header->versionByte(), byte);
    }
}

TEST(CacheFileHeader, AWholeHeaderDecodesEveryField)
{
    struct Case {
        Generation generation;
        CacheLayout layout;
        qint64 firstEntryOffset;
        qint64 lastEntryOffset;
    };
    // Vista starts at 4 + the low 16 bits of its version (20); the others where their header says.
    const Case cases[] = {
        {Generation::Vista, CacheLayout::Vista, 24, -1},
        {Generation::Win7, CacheLayout::Win7, 0x0C0C0C0C, -1},
        {Generation::Win8, CacheLayout::Win8, 0x10101010, 0x14141414},
        {Generation::Win81, CacheLayout::Win8, 0x10101010, 0x14141414},
        {Generation::Win10, CacheLayout::Win8, 0x10101010, 0x14141414},
    };
    for (const Case& c : cases) {
        const quint32 version = thumbcache_builder::versionValue(c.generation);
        SCOPED_TRACE(version);
        const QByteArray bytes = headerOf(version);
        // Decoding by the version byte and with the layout named explicitly must give identical
        // fields.
        for (const std::optional<CacheFileHeader>& header :
             {decodeCacheFileHeader(spanOf(bytes)), decodeCacheFileHeader(spanOf(bytes), c.layout)}) {
            ASSERT_TRUE(header);
            EXPECT_EQ(header->formatVersion, version);
            EXPECT_EQ(header->value8, 0x08080808u);
            EXPECT_EQ(header->value12, 0x0C0C0C0Cu);
            EXPECT_EQ(header->value16, 0x10101010u);
            EXPECT_EQ(header->value20, 0x14141414u);
            EXPECT_EQ(header->layout, c.layout);
            EXPECT_EQ(header->firstEntryOffset, c.firstEntryOffset);
            EXPECT_EQ(header->lastEntryOffset, c.lastEntryOffset);
            EXPECT_EQ(header->versionByte(), version & 0xFF);
            // versionLength() is the low 16 bits, the part Vista adds to 4 to find its first
            // entry.
            EXPECT_EQ(header->versionLength(), version & 0xFFFF);
        }
    }
}

TEST(CacheFileHeader, EveryHeaderCutShortIsRefused)
{
    for (Generation generation : {Generation::Vista, Generation::Win7, Generation::Win10}) {
        const QByteArray whole = headerOf(thumbcache_builder::versionValue(generation));
        // Every length from 0 to one short of the header is refused, with or without an explicit
        // layout.
        for (qsizetype length = 0; length < CacheFileHeaderField::length; ++length) {
            SCOPED_TRACE(length);
            const QByteArray cut = whole.left(length);
            EXPECT_FALSE(decodeCacheFileHeader(spanOf(cut)));
            for (CacheLayout layout : {CacheLayout::Vista, CacheLayout::Win7, CacheLayout::Win8})
                EXPECT_FALSE(decodeCacheFileHeader(spanOf(cut), layout));
        }
    }
    // Bytes behind the header belong to the first entry and change nothing.
    const QByteArray longer = headerOf(32) + QByteArray(100, '\xEE');
    const std::optional<CacheFileHeader> header = decodeCacheFileHeader(spanOf(longer));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->lastEntryOffset, 0x14141414);
}

// Hostile values are kept as stored: 0xFFFFFFFF widens to 4294967295, not -1, so -1 stays free to
// mean no last entry. A first entry above the last is not refused here; judging it is left to the
// walk.
TEST(CacheFileHeader, HostileFieldsDecodeAsStoredAndWidenUnsigned)
{
    struct Case {
        const char* what;
        quint32 formatVersion;
        int offset; // the field set to `value`
        quint32 value;
        qint64 firstEntryOffset;
        qint64 lastEntryOffset;
    };
    // Vista's start is 4 plus the low 16 bits of the version and nothing else: 40 gives 44, 0xFFFF
    // gives 65539 without wrapping, and 0xFFFF0014 gives 24.
    const Case cases[] = {
        {"Windows 7 first entry 0", 21, 12, 0, 0, -1},
        {"Windows 7 first entry with its top bit set", 21, 12, 0x80000000u, 0x80000000LL, -1},
        {"Windows 7 first entry all ones", 21, 12, 0xFFFFFFFFu, 0xFFFFFFFFLL, -1},
        {"Windows 7 ignores a last entry offset", 21, 20, 0, 0x0C0C0C0C, -1},
        {"Windows 10 first entry all ones", 32, 16, 0xFFFFFFFFu, 0xFFFFFFFFLL, 0x14141414},
        {"Windows 10 last entry 0", 32, 20, 0, 0x10101010, 0},
        {"Windows 10 last entry with its top bit set, not 'no limit'", 32, 20, 0x80000000u, 0x10101010, 0x80000000LL},
        {"Windows 10 last entry all ones, not 'no limit'", 32, 20, 0xFFFFFFFFu, 0x10101010, 0xFFFFFFFFLL},
        {"Windows 10 first above last", 32, 16, 0x20000000u, 0x20000000, 0x14141414},
        {"Vista length 40 starts at 44 whatever offset 12 says", 40, 12, 24, 44, -1},
        {"Vista version 0 starts right behind the signature", 0, 12, 24, 4, -1},
        {"Vista length of all ones does not wrap", 0xFFFF, 12, 24, 4 + 0xFFFF, -1},
        {"Vista high half of the version is no length", 0xFFFF0014u, 12, 0, 24, -1},
        {"Vista ignores a last entry offset", 20, 20, 0, 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = headerOf(c.formatVersion, {{c.offset, c.value}});
        const std::optional<CacheFileHeader> header = decodeCacheFileHeader(spanOf(bytes));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->formatVersion, c.formatVersion);
        // Confirms the builder really wrote the hostile value where the case says, so the decoded
        // offsets are tested against it.
        EXPECT_EQ(fixtures::getU32(bytes, c.offset), c.value);
        EXPECT_EQ(header->firstEntryOffset, c.firstEntryOffset);
        EXPECT_EQ(header->lastEntryOffset, c.lastEntryOffset);
    }
}

// An explicit layout overrides the version byte entirely, including which fields hold the offsets.
TEST(CacheFileHeader, AScannersOwnLayoutWinsOverTheVersionByte)
{
    // A Windows 10 version byte read as Windows 7, and the other way round.
    const QByteArray win10 = headerOf(32);
    const std::optional<CacheFileHeader> asWin7 = decodeCacheFileHeader(spanOf(win10), CacheLayout::Win7);
    ASSERT_TRUE(asWin7);
    EXPECT_EQ(asWin7->layout, CacheLayout::Win7);
    EXPECT_EQ(asWin7->firstEntryOffset, 0x0C0C0C0C);
    EXPECT_EQ(asWin7->lastEntryOffset, -1);

    const QByteArray win7 = headerOf(21);
    const std::optional<CacheFileHeader> asWin8 = decodeCacheFileHeader(spanOf(win7), CacheLayout::Win8);
    ASSERT_TRUE(asWin8);
    EXPECT_EQ(asWin8->firstEntryOffset, 0x10101010);
    EXPECT_EQ(asWin8->lastEntryOffset, 0x14141414);

    const std::optional<CacheFileHeader> asVista = decodeCacheFileHeader(spanOf(win7), CacheLayout::Vista);
    ASSERT_TRUE(asVista);
    // Vista reads the low 16 bits of version 21, so the first entry lies at 25.
    EXPECT_EQ(asVista->firstEntryOffset, 4 + 21);
}
