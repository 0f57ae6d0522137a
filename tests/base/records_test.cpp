#include "base/records.h"

#include <gtest/gtest.h>

TEST(Records, FreshThumbnailRecordHasItsDefaults)
{
    const TaList record;
    EXPECT_EQ(record.extensionText, QStringLiteral(".jpg"));
    EXPECT_EQ(record.entryKind, 0);
    EXPECT_EQ(record.inStorage, 0);
    EXPECT_EQ(record.angle, 0);
    for (quint32 offset : record.sizeOffsets)
        EXPECT_EQ(offset, 0u);
    for (const QString& text : record.headerTexts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(Records, FreshThumbnailInfoAndFileInfo)
{
    const TthumbInfo info;
    EXPECT_EQ(info.itemCaption, QStringLiteral("-1"));
    EXPECT_EQ(info.fileTypeCode, -1);
    EXPECT_EQ(info.itemIndex, -1);
    EXPECT_EQ(info.dataSize, 0);
    EXPECT_EQ(TfileInfo().fileSize, -1);
}

TEST(Records, ContentRecordClearsAndCopiesEveryField)
{
    TcontentRec record;
    for (int i = 0; i < 6; ++i)
        record.numbers[i] = i + 1;
    for (int i = 0; i < 12; ++i)
        record.texts[i] = QString::number(i);
    const TcontentRec copy(record);
    EXPECT_EQ(copy.numbers, record.numbers);
    EXPECT_EQ(copy.texts, record.texts);
    record.clear();
    for (int n : record.numbers)
        EXPECT_EQ(n, 0);
    for (const QString& text : record.texts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(Records, HeaderTextsAreMadeOnFirstWriteAndCopiedWithTheRecord)
{
    TaList record;
    const TaList& shown = record;
    EXPECT_TRUE(shown.headerTexts[20].isEmpty());
    EXPECT_EQ(record.headerTexts.size(), 21u);
    record.headerTexts[2] = QStringLiteral("0x0011");
    TaList copy(record);
    record.headerTexts[2] = QStringLiteral("changed");
    EXPECT_EQ(copy.headerTexts[2], QStringLiteral("0x0011"));
    EXPECT_TRUE(copy.headerTexts[3].isEmpty());
    copy = TaList();
    for (const QString& text : std::as_const(copy).headerTexts)
        EXPECT_TRUE(text.isEmpty());
}
