#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_header_texts.h"
#include "support/le_bytes.h"

#include <gtest/gtest.h>

namespace {

using fixtures::u32s;

} // namespace

TEST(ThumbHeaderTexts, JpegStreamFillsTitleAndThreeRows)
{
    const StringTable strings;
    TthumbInfo info;
    const QByteArray header = u32s({12, 0xFFFFFFFFu, 0xFFFFFFFEu});
    fillXpStreamHeader(info, strings, asBytes(header.constData(), header.size()));
    EXPECT_EQ(info.streamHeaderTexts[0], QStringLiteral("Thumbnail Header"));
    EXPECT_EQ(info.streamHeaderTexts[1], QStringLiteral("12 (0x0000000C)"));
    EXPECT_EQ(info.streamHeaderTexts[2], QStringLiteral("-1 (0xFFFFFFFF)"));
    EXPECT_EQ(info.streamHeaderTexts[3], QStringLiteral("4294967294 (0xFFFFFFFE)"));
    for (size_t row = 4; row < 7; ++row)
        EXPECT_TRUE(info.streamHeaderTexts[row].isEmpty()) << row;
}

TEST(ThumbHeaderTexts, RawPixelStreamFillsSixRows)
{
    const StringTable strings;
    TthumbInfo info;
    const QByteArray header = u32s({24, 1, 0, 96, 64, 96 * 64 * 4});
    fillEhThumbHeader(info, strings, asBytes(header.constData(), header.size()));
    EXPECT_EQ(info.streamHeaderTexts[0], strings.S(93));
    EXPECT_EQ(info.streamHeaderTexts[1], QStringLiteral("24 (0x00000018)"));
    EXPECT_EQ(info.streamHeaderTexts[4], QStringLiteral("96 (0x00000060)"));
    EXPECT_EQ(info.streamHeaderTexts[5], QStringLiteral("64 (0x00000040)"));
    EXPECT_EQ(info.streamHeaderTexts[6], QStringLiteral("24576 (0x00006000)"));
}

TEST(ThumbHeaderTexts, ShortHeaderLeavesMissingRowsEmpty)
{
    const StringTable strings;
    TthumbInfo info;
    const QByteArray header = u32s({24, 1}) + QByteArray("\x05", 1);
    fillEhThumbHeader(info, strings, asBytes(header.constData(), header.size()));
    EXPECT_EQ(info.streamHeaderTexts[2], QStringLiteral("1 (0x00000001)"));
    for (size_t row = 3; row < 7; ++row)
        EXPECT_TRUE(info.streamHeaderTexts[row].isEmpty()) << row;
}
