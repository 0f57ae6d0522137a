#include "base/panel_rows.h"
#include "thumbcache/file_info_texts.h"

#include "base/records.h"
#include "base/string_table.h"
#include "support/le_bytes.h"

#include <gtest/gtest.h>

namespace {

using fixtures::u32s;

ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}

} // namespace

TEST(FileInfoRows, ValueRowsShowDecimalAndHexadecimal)
{
    EXPECT_EQ(valueRow(24), QStringLiteral("24 (0x00000018)"));
    EXPECT_EQ(valueRow(0), QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(valueRow(0xFFFFFFFF), QStringLiteral("-1 (0xFFFFFFFF)"));
    EXPECT_EQ(valueRow(0xFFFFFFFE), QStringLiteral("4294967294 (0xFFFFFFFE)"));
    EXPECT_EQ(valueRow(0x80000000), QStringLiteral("2147483648 (0x80000000)"));
    EXPECT_EQ(byteRun(span(QByteArray::fromHex("0100ABff"))), QStringLiteral("0x0100ABFF"));
    EXPECT_EQ(signatureRow(span(QByteArrayLiteral("CMMM"))), QStringLiteral("CMMM (0x434D4D4D)"));
    EXPECT_EQ(signatureRow(span(QByteArray("IM\0M", 4))), QStringLiteral("IM (0x494D004D)"));
}

TEST(FileInfoRows, CacheFileHeadersPlaceTheirValuesByLayout)
{
    const StringTable strings;
    const QByteArray header = QByteArrayLiteral("CMMM") + u32s({32, 1, 0, 24, 0xFFFFFFFF});

    TfileInfo vista;
    fillVistaFileHeader(vista, strings, span(header));
    EXPECT_EQ(vista.text(23), QStringLiteral("File Header"));
    EXPECT_EQ(vista.text(24), QStringLiteral("CMMM (0x434D4D4D)"));
    EXPECT_TRUE(vista.text(25).isEmpty());
    EXPECT_EQ(vista.text(26), QStringLiteral("32 (0x00000020)"));
    EXPECT_EQ(vista.text(29), QStringLiteral("24 (0x00000018)"));
    EXPECT_EQ(vista.text(30), QStringLiteral("-1 (0xFFFFFFFF)"));
    EXPECT_TRUE(vista.text(31).isEmpty());

    TfileInfo win8;
    fillWin8FileHeader(win8, strings, span(header));
    EXPECT_EQ(win8.text(25), QStringLiteral("32 (0x00000020)"));
    EXPECT_EQ(win8.text(29), QStringLiteral("-1 (0xFFFFFFFF)"));
    EXPECT_TRUE(win8.text(30).isEmpty());
    EXPECT_TRUE(win8.text(31).isEmpty());
}

TEST(FileInfoRows, IndexHeadersSkipTexts25And29)
{
    const StringTable strings;
    TfileInfo seven;
    fillVistaIdxFileHeader(seven, strings, span(QByteArrayLiteral("IMMM") + u32s({21, 13, 86, 202, 0})));
    EXPECT_EQ(seven.text(24), QStringLiteral("IMMM (0x494D4D4D)"));
    EXPECT_EQ(seven.text(26), QStringLiteral("21 (0x00000015)"));
    EXPECT_EQ(seven.text(28), QStringLiteral("86 (0x00000056)"));
    EXPECT_EQ(seven.text(30), QStringLiteral("202 (0x000000CA)"));
    EXPECT_EQ(seven.text(31), QStringLiteral("0 (0x00000000)"));
    EXPECT_TRUE(seven.text(25).isEmpty());
    EXPECT_TRUE(seven.text(29).isEmpty());

    TfileInfo ten;
    const QByteArray header =
        u32s({0x2030000C}) + QByteArrayLiteral("IMMM") + u32s({32, 0, 2, 126, 202}) + QByteArray(44, '\x11');
    fillWin10IdxFileHeader(ten, strings, span(header));
    EXPECT_EQ(ten.text(24), QStringLiteral("IMMM (0x494D4D4D)"));
    EXPECT_EQ(ten.text(26), QStringLiteral("32 (0x00000020)"));
    EXPECT_EQ(ten.text(30), QStringLiteral("126 (0x0000007E)"));
    EXPECT_EQ(ten.text(31), QStringLiteral("202 (0x000000CA)"));

    // A header cut short shows zeros where its bytes end.
    TfileInfo cut;
    fillWin8IdxFileHeader(cut, strings, span(header.left(14)));
    EXPECT_EQ(cut.text(26), QStringLiteral("32 (0x00000020)"));
    EXPECT_EQ(cut.text(27), QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(cut.text(31), QStringLiteral("0 (0x00000000)"));
}

TEST(FileInfoRows, SizeCountsGoToTheTextOfTheirSize)
{
    const StringTable strings;
    TfileInfo vista;
    fillVistaSizeInfo(vista, strings, std::array<int, 5>{1, 2, 3, 4, 5});
    EXPECT_EQ(vista.text(32), QStringLiteral("Size Info"));
    EXPECT_EQ(vista.text(34), QStringLiteral("32 x 32: 1"));
    EXPECT_EQ(vista.text(36), QStringLiteral("96 x 96: 2"));
    EXPECT_EQ(vista.text(37), QStringLiteral("256 x 256: 3"));
    EXPECT_EQ(vista.text(39), QStringLiteral("1024 x 1024: 4"));
    EXPECT_EQ(vista.text(43), QStringLiteral("SR: 5"));
    for (int text : {33, 35, 38, 40, 41, 42, 44, 45, 46, 47, 48})
        EXPECT_TRUE(vista.text(text).isEmpty()) << text;

    TfileInfo ten;
    fillWin10SizeInfo(ten, strings, std::array<int, 14>{});
    EXPECT_EQ(ten.text(33), QStringLiteral("16 x 16: 0"));
    EXPECT_EQ(ten.text(38), QStringLiteral("768 x 768: 0"));
    EXPECT_EQ(ten.text(47), QStringLiteral("C_STREAM: 0"));
    EXPECT_TRUE(ten.text(39).isEmpty());

    TfileInfo eightOne;
    fillWin81SizeInfo(eightOne, strings, std::array<int, 11>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(eightOne.text(39), QStringLiteral("1024 x 1024: 6"));
    EXPECT_EQ(eightOne.text(48), QStringLiteral("1600 x 1600: 7"));
    EXPECT_EQ(eightOne.text(43), QStringLiteral("SR: 8"));
    EXPECT_EQ(eightOne.text(46), QStringLiteral("WIDE ALT: 11"));

    TfileInfo eight;
    fillWin8SizeInfo(eight, strings, std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(eight.text(45), QStringLiteral("EXIF: 9"));
    EXPECT_TRUE(eight.text(46).isEmpty());
    EXPECT_TRUE(eight.text(48).isEmpty());
}
