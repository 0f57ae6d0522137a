/*
 * Checks fillXpFileHeader, which turns the bytes of a compound-file header into the display texts
 * 6 to 22 of a TfileInfo: a title from the string table at index 88, then each field as hex or as
 * decimal with its hex in parentheses. The tests pin every text for a full 76-byte header, the
 * fields left empty when fewer bytes are given, and a title drawn from a loaded language file.
 */
#include "base/compound_header_texts.h"
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "support/fixture_files.h"
#include "support/header_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void fill(TfileInfo& info, const StringTable& strings, const QByteArray& header)
{
    // Views the QByteArray's bytes in place as the span the filler takes.
    fillXpFileHeader(info, strings, asBytes(header.constData(), header.size()));
}

} // namespace

TEST(CompoundHeaderTexts, EveryFieldInItsTextAndForm)
{
    QByteArray header = compoundFileHead(76);
    // Distinct bytes at offset 8 (16 bytes) and offset 34 (10 bytes) show that those runs are
    // printed byte for byte in file order, not read as numbers.
    header.replace(8, 16, QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    header.replace(34, 10, QByteArray::fromHex("01000000000000000002"));
    const StringTable strings;
    TfileInfo info;
    fill(info, strings, header);

    EXPECT_EQ(info.text(6), QStringLiteral("File Header"));
    EXPECT_EQ(info.text(7), QStringLiteral("0xD0CF11E0A1B11AE1"));
    EXPECT_EQ(info.text(8), QStringLiteral("0x00112233445566778899AABBCCDDEEFF"));
    // 16-bit fields print four hex digits and 32-bit fields eight: 62 is 0x003E, 1 is 0x00000001.
    EXPECT_EQ(info.text(9), QStringLiteral("62 (0x003E)"));
    EXPECT_EQ(info.text(10), QStringLiteral("3 (0x0003)"));
    EXPECT_EQ(info.text(11), QStringLiteral("65534 (0xFFFE)"));
    EXPECT_EQ(info.text(12), QStringLiteral("9 (0x0009)"));
    EXPECT_EQ(info.text(13), QStringLiteral("6 (0x0006)"));
    EXPECT_EQ(info.text(14), QStringLiteral("0x01000000000000000002"));
    EXPECT_EQ(info.text(15), QStringLiteral("1 (0x00000001)"));
    EXPECT_EQ(info.text(16), QStringLiteral("1 (0x00000001)"));
    EXPECT_EQ(info.text(17), QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(info.text(18), QStringLiteral("4096 (0x00001000)"));
    // The mini FAT and DIFAT pairs are shown count first.
    EXPECT_EQ(info.text(19), QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(info.text(20), QStringLiteral("4294967294 (0xFFFFFFFE)"));
    EXPECT_EQ(info.text(21), QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(info.text(22), QStringLiteral("4294967294 (0xFFFFFFFE)"));
    // "0x" plus two digits a byte: 8 bytes give 18 characters, 16 give 34, 10 give 22.
    EXPECT_EQ(info.text(7).size(), 18);
    EXPECT_EQ(info.text(8).size(), 34);
    EXPECT_EQ(info.text(14).size(), 22);
    for (int text = 23; text <= 47; ++text)
        EXPECT_TRUE(info.text(text).isEmpty()) << text;
}

TEST(CompoundHeaderTexts, FieldsOutsideTheBytesGivenAreLeftAlone)
{
    const StringTable strings;
    TfileInfo info;
    // Thirty bytes hold the fields up to text 11, the byte-order field at offsets 28 and 29; the
    // field from offset 30 would need two more bytes, so texts 12 to 22 stay empty.
    fill(info, strings, compoundFileHead(30));
    EXPECT_EQ(info.text(7), QStringLiteral("0xD0CF11E0A1B11AE1"));
    EXPECT_EQ(info.text(11), QStringLiteral("65534 (0xFFFE)"));
    for (int text = 12; text <= 22; ++text)
        EXPECT_TRUE(info.text(text).isEmpty()) << text;
}

TEST(CompoundHeaderTexts, TitleFollowsTheLanguageTable)
{
    QTemporaryDir dir;
    QStringList lines;
    for (int i = 0; i < 105; ++i)
        lines << QStringLiteral("text %1").arg(i);
    lines[88] = QStringLiteral("Dateikopf");
    writeFixture(dir.filePath(QStringLiteral("deu.lang")), lines.join(QLatin1Char('\n')).toUtf8());
    StringTable strings;
    MemoryLogSink log;
    // Loading for DEU from the directory must yield that file's lines, checked at index 88 before
    // the header is filled.
    strings.SetStringConst(QStringLiteral("DEU"), dir.path(), log);
    ASSERT_EQ(strings.S(88), QStringLiteral("Dateikopf"));

    TfileInfo info;
    fill(info, strings, compoundFileHead(76));
    EXPECT_EQ(info.text(6), QStringLiteral("Dateikopf"));
    EXPECT_EQ(info.text(9), QStringLiteral("62 (0x003E)"));
}
