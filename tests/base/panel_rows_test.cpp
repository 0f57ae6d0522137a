/*
 * Checks the text helpers for panel rows: a number as decimal followed by zero-padded hex, a run
 * of bytes as one hex string, a four-byte signature as text with its hex, and a label followed by
 * a count.
 */
#include "base/panel_rows.h"

#include <gtest/gtest.h>

#include <array>

TEST(PanelRows, ValueRowsShowAllBitsSetAsMinusOne)
{
    // Only 0xFFFFFFFF is shown as -1. 0xFFFFFFFE and 0x80000000 stay unsigned, so this is not a
    // plain cast to a signed int.
    const std::pair<quint32, const char*> cases[] = {
        {24, "24 (0x00000018)"},
        {0, "0 (0x00000000)"},
        {0xFFFFFFFFu, "-1 (0xFFFFFFFF)"},
        {0xFFFFFFFEu, "4294967294 (0xFFFFFFFE)"},
        {0x80000000u, "2147483648 (0x80000000)"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(valueRow(value), QString::fromLatin1(text));
}

TEST(PanelRows, SixteenBitRowsKeepTheirValue)
{
    EXPECT_EQ(u16Row(0x003E), QStringLiteral("62 (0x003E)"));
    EXPECT_EQ(u16Row(0xFFFF), QStringLiteral("65535 (0xFFFF)"));
    EXPECT_EQ(u16Row(0xFFFE), QStringLiteral("65534 (0xFFFE)"));
}

TEST(PanelRows, ByteRunsSignaturesAndCounts)
{
    const std::array<std::byte, 8> compound = {std::byte{0xD0}, std::byte{0xCF}, std::byte{0x11}, std::byte{0xE0},
                                               std::byte{0xA1}, std::byte{0xB1}, std::byte{0x1A}, std::byte{0xE1}};
    EXPECT_EQ(byteRun(compound), QStringLiteral("0xD0CF11E0A1B11AE1"));
    // An empty run still gives the 0x prefix.
    EXPECT_EQ(byteRun(std::span(compound).first(0)), QStringLiteral("0x"));
    const std::array<std::byte, 2> small = {std::byte{0x01}, std::byte{0x00}};
    EXPECT_EQ(byteRun(small), QStringLiteral("0x0100"));

    EXPECT_EQ(signatureRow(asBytes("CMMM", 4)), QStringLiteral("CMMM (0x434D4D4D)"));
    EXPECT_EQ(signatureRow(asBytes("IMMM", 4)), QStringLiteral("IMMM (0x494D4D4D)"));
    // A zero byte ends the text part, so IM\0M shows only IM, while the hex keeps all four bytes.
    EXPECT_EQ(signatureRow(asBytes("IM\0M", 4)), QStringLiteral("IM (0x494D004D)"));

    EXPECT_EQ(countRow(QStringLiteral("256 x 256: "), 12), QStringLiteral("256 x 256: 12"));
    EXPECT_EQ(countRow(QStringLiteral("SR: "), 0), QStringLiteral("SR: 0"));
}
