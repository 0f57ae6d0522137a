/*
 * Checks that the three header fillers turn a raw entry header block into the display rows of a
 * TthumbInfo. Each filler takes a file name for the caption and a StringTable, and the Vista
 * filler also takes an optional extension. distinctBlock gives every field a value that names its
 * own offset, so a row shown in the wrong place fails the comparison. The tests also pin the text
 * forms: signature and extension text ending at a zero byte, signed decimals beside hex, and zeros
 * for bytes past a short block.
 */
#include "base/records.h"
#include "base/string_table.h"
#include "support/le_bytes.h"
#include "thumbcache/entry_header_rows.h"

#include <gtest/gtest.h>

namespace {

using fixtures::putU32;

// A block whose every field holds its own value: "CMMM", entry size 0x1004, hash 01..08, every
// 32-bit field 0x100 + its offset, identifier bytes 0xC0.. and, for Vista, "jpg" as the extension.
QByteArray distinctBlock(CacheLayout layout)
{
    // Sized per layout by headerBlockLength; bytes not set below stay zero.
    QByteArray block(headerBlockLength(layout), '\0');
    block.replace(0, 4, "CMMM");
    putU32(block, 4, 0x1004);
    for (int i = 0; i < 8; ++i)
        block[8 + i] = static_cast<char>(i + 1);
    // The last kIdentifierBytesInBlock bytes hold the identifier; every 32-bit field from offset
    // 16 up to there gets 0x100 plus its offset, so offset 24 holds 0x118.
    const qint64 header = block.size() - kIdentifierBytesInBlock;
    for (qint64 at = 16; at < header; at += 4)
        putU32(block, at, static_cast<quint32>(0x100 + at));
    if (layout == CacheLayout::Vista)
        block.replace(16, 8, QByteArray("j\0p\0g\0\0\0", 8));
    for (qint64 i = 0; i < kIdentifierBytesInBlock; ++i)
        block[header + i] = static_cast<char>(0xC0 + i);
    return block;
}

QString valueRowOf(quint32 value)
{
    // Decimal, then eight upper-case hex digits: 0x1004 gives "4100 (0x00001004)". The decimal
    // here is unsigned, so it matches the fillers' output only below 0x80000000.
    return QString::number(value) + QStringLiteral(" (0x")
        + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper() + QLatin1Char(')');
}

// Bytes 0xC0 through 0xDF, so it matches only when the block ends in 32 identifier bytes.
const QString kIdentifierRun = QStringLiteral("0xC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF");

ByteSpan spanOf(const QByteArray& bytes)
{
    // The temporary block passed through spanOf lives until the end of the full expression, which
    // covers the fill call.
    return asBytes(bytes.constData(), bytes.size());
}

} // namespace

TEST(EntryHeaderRows, EveryFieldOfEveryLayout)
{
    StringTable strings;
    const QString file = QStringLiteral("C:\\cache\\thumbcache_256.db");
    const QString caption = QStringLiteral("Entry Header (thumbcache_256.db)");
    const QString signature = QStringLiteral("CMMM (0x434D4D4D)");
    const QString hash = QStringLiteral("0x0102030405060708");

    TthumbInfo view;
    fillVistaEntryHeader(view, spanOf(distinctBlock(CacheLayout::Vista)), {}, file, strings);
    // Vista rows: caption, signature, entry size, hash, extension with its eight hex bytes, then
    // the eight fields at offsets 24..52 (0x118..0x134), then the identifier.
    const std::array<QString, 14> vista = {caption,
                                           signature,
                                           valueRowOf(0x1004),
                                           hash,
                                           QStringLiteral("jpg (0x6A00700067000000)"),
                                           valueRowOf(0x118),
                                           valueRowOf(0x11C),
                                           valueRowOf(0x120),
                                           valueRowOf(0x124),
                                           valueRowOf(0x128),
                                           valueRowOf(0x12C),
                                           valueRowOf(0x130),
                                           valueRowOf(0x134),
                                           kIdentifierRun};
    EXPECT_EQ(view.vistaHeaderTexts, vista);

    fillWin7EntryHeader(view, spanOf(distinctBlock(CacheLayout::Win7)), file, strings);
    // Windows 7 has no extension, so its eight fields run from offset 16 (0x110) to 44 (0x12C).
    const std::array<QString, 13> win7 = {caption,           signature,         valueRowOf(0x1004), hash,
                                          valueRowOf(0x110), valueRowOf(0x114), valueRowOf(0x118),  valueRowOf(0x11C),
                                          valueRowOf(0x120), valueRowOf(0x124), valueRowOf(0x128),  valueRowOf(0x12C),
                                          kIdentifierRun};
    EXPECT_EQ(view.win7HeaderTexts, win7);

    QByteArray win8Block = distinctBlock(CacheLayout::Win8);
    // Bytes 40..55 of the Windows 8 block are shown as two 8-byte hex runs, so they are
    // overwritten with 0xE0.. to tell them apart from the 32-bit fields.
    for (int i = 0; i < 16; ++i)
        win8Block[40 + i] = static_cast<char>(0xE0 + i);
    fillWin8EntryHeader(view, spanOf(win8Block), file, strings);
    const std::array<QString, 13> win8 = {caption,
                                          signature,
                                          valueRowOf(0x1004),
                                          hash,
                                          valueRowOf(0x110),
                                          valueRowOf(0x114),
                                          valueRowOf(0x118),
                                          valueRowOf(0x11C),
                                          valueRowOf(0x120),
                                          valueRowOf(0x124),
                                          QStringLiteral("0xE0E1E2E3E4E5E6E7"),
                                          QStringLiteral("0xE8E9EAEBECEDEEEF"),
                                          kIdentifierRun};
    EXPECT_EQ(view.win8HeaderTexts, win8);

    EXPECT_EQ(view.vistaHeaderTexts, vista) << "each filler writes its own group only";
    // The header fillers leave the data size and MD5 untouched.
    EXPECT_EQ(view.dataSize, 0);
    EXPECT_TRUE(view.md5Text.isEmpty());
}

TEST(EntryHeaderRows, CaptionSignatureAndExtensionForms)
{
    StringTable strings;
    TthumbInfo view;
    QByteArray block = distinctBlock(CacheLayout::Vista);
    // An empty file name gives the bare caption with no parenthesised name.
    fillVistaEntryHeader(view, spanOf(block), {}, {}, strings);
    EXPECT_EQ(view.vistaHeaderTexts[0], QStringLiteral("Entry Header"));

    // A given extension replaces the text, but the hex part still shows the block's own bytes.
    fillVistaEntryHeader(view, spanOf(block), QStringLiteral("png"), {}, strings);
    EXPECT_EQ(view.vistaHeaderTexts[4], QStringLiteral("png (0x6A00700067000000)")) << "a given extension wins";

    block.replace(0, 4, QByteArray("CM\0M", 4));
    block.replace(16, 8, QByteArray(8, '\0'));
    // A zero byte inside the signature ends its text at "CM", a zeroed extension shows empty text,
    // and 0xFFFFFFFF at offset 32 (row 7) reads as signed -1.
    putU32(block, 32, 0xFFFFFFFFu);
    fillVistaEntryHeader(view, spanOf(block), {}, {}, strings);
    EXPECT_EQ(view.vistaHeaderTexts[1], QStringLiteral("CM (0x434D004D)"));
    EXPECT_EQ(view.vistaHeaderTexts[4], QStringLiteral(" (0x0000000000000000)"));
    EXPECT_EQ(view.vistaHeaderTexts[7], QStringLiteral("-1 (0xFFFFFFFF)"));

    block.replace(0, 4, QByteArray(4, '\0'));
    // An all-zero signature gives empty text before the hex.
    fillVistaEntryHeader(view, spanOf(block), {}, {}, strings);
    EXPECT_EQ(view.vistaHeaderTexts[1], QStringLiteral(" (0x00000000)"));
}

TEST(EntryHeaderRows, ShortBlockReadsAsZeros)
{
    StringTable strings;
    TthumbInfo view;
    // Only the first 28 bytes are kept: offset 24 (row 6) is still read, while offset 28 (row 7)
    // and the identifier fall past the end.
    const QByteArray block = distinctBlock(CacheLayout::Win8).left(28);
    fillWin8EntryHeader(view, spanOf(block), {}, strings);
    EXPECT_EQ(view.win8HeaderTexts[6], valueRowOf(0x118));
    EXPECT_EQ(view.win8HeaderTexts[7], QStringLiteral("0 (0x00000000)")) << "bytes 28..31 lie past the 28 given";
    // 64 zero hex digits: the 32 identifier bytes, all read as zero.
    EXPECT_EQ(view.win8HeaderTexts[12], QStringLiteral("0x") + QString(64, QLatin1Char('0')));
}
