#include "base/text_format.h"

#include <gtest/gtest.h>

TEST(TextFormat, NumbersAsThePanelsShowThem)
{
    EXPECT_EQ(hex32Text(24), QStringLiteral("0x00000018"));
    EXPECT_EQ(hex32Text(0xFFFFFFFFu), QStringLiteral("0xFFFFFFFF"));
    EXPECT_EQ(hex16Text(0x12345), QStringLiteral("0x2345"));
    EXPECT_EQ(ulongToText(0xFFFFFFFFu), QStringLiteral("4294967295"));
    EXPECT_EQ(longToText(static_cast<qint32>(0xFFFFFFFFu)), QStringLiteral("-1"));
    EXPECT_EQ(int64ToText(-1), QStringLiteral("-1"));
    EXPECT_EQ(int64ToText(5368709120LL), QStringLiteral("5368709120"));
}

TEST(TextFormat, TrailingSeparator)
{
    const QString sep = folderSeparator();
    EXPECT_EQ(includeTrailingBackslash({}), QString());
    EXPECT_EQ(includeTrailingBackslash(QStringLiteral("x")), QStringLiteral("x") + sep);
    EXPECT_EQ(includeTrailingBackslash(QStringLiteral("x") + sep), QStringLiteral("x") + sep);
    EXPECT_EQ(includeTrailingBackslash(sep), sep);
}

TEST(TextFormat, FileTimesThatCannotBeShownGiveNoText)
{
    EXPECT_FALSE(fileTimeToText(132000000000000000ull).isEmpty()); // 2019
    EXPECT_TRUE(fileTimeToText(0xFFFFFFFFFFFFFFFFull).isEmpty());
    EXPECT_TRUE(fileTimeToText(0x8000000000000000ull).isEmpty());
}
