#include "base/log_sink.h"
#include "base/string_table.h"
#include "support/temp_files.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text in UTF-16 with its byte-order mark.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encode(encoding);
    // FF FE comes before little-endian text and FE FF before big-endian text. These two bytes are
    // what tells the loader which order to decode.
    return QByteArray(encoding == QStringConverter::Utf16LE ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encode(text));
}

class StringTableTest : public ::testing::Test {
protected:
    // Writes deu.lang with the given bytes and loads it.
    int load(const QByteArray& bytes)
    {
        EXPECT_TRUE(fixtures::writeFile(dir.filePath(QStringLiteral("deu.lang")), bytes));
        return table.SetStringConst(QStringLiteral("DEU"), dir.path(), log);
    }

    QByteArray lines(int count)
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += "line " + QByteArray::number(i) + "\r\n";
        return bytes;
    }

    QTemporaryDir dir;
    StringTable table;
    MemoryLogSink log;
};

TEST_F(StringTableTest, EnglishTextsByNumber)
{
    EXPECT_EQ(table.hints().size(), 280);
    EXPECT_EQ(table.S(0), QStringLiteral("Pellucid"));
    EXPECT_EQ(table.S(7), QStringLiteral("Help"));
    EXPECT_EQ(table.S(20), QStringLiteral("Help"));
    EXPECT_EQ(table.S(103), QStringLiteral("No Image"));
    EXPECT_EQ(table.S(162), QStringLiteral("Extract Selected Thumbnails into PDF File "));
    EXPECT_EQ(table.S(276), QStringLiteral("Title Bar Tooltip, Shows Additional Information about the Thumbnail"));
    // Entries without an English text hold the placeholder.
    for (int n : {214, 277, 278, 279})
        EXPECT_EQ(table.S(n), QStringLiteral("******")) << n;
    EXPECT_EQ(table.S(213), QStringLiteral("Next Help Page Delay"));
    EXPECT_EQ(table.S(215), QStringLiteral("Navigation Toolbar"));
    // 280 is one past the last entry and -1 is before the first; both give an empty text.
    EXPECT_TRUE(table.S(280).isEmpty());
    EXPECT_TRUE(table.S(-1).isEmpty());
}

TEST_F(StringTableTest, PdfLabelsStayEnglishWhateverTheLanguage)
{
    QByteArray german = lines(100);
    load(german);
    const QStringList expected = {
        "Thumbnail Info",          "Original Number",   "Original Name",   "Modified", "File Extension",
        "External File Reference", "Internal File Key", "Image Dimension", "******",   "******"};
    // After the file replaces entries such as 3, the PDF labels keep their English text,
    // placeholders included.
    EXPECT_EQ(table.pdfHints(), expected);
    EXPECT_EQ(table.S(3), QStringLiteral("line 3"));
}

TEST_F(StringTableTest, EnglishCodesNeedNoFile)
{
    fixtures::writeFile(dir.filePath(QStringLiteral("enu.lang")), "x\ny\n");
    for (const char* code : {"enu", "Enu", "ENU"}) {
        EXPECT_EQ(table.SetStringConst(QString::fromLatin1(code), dir.path(), log), 1);
        EXPECT_EQ(table.S(1), QStringLiteral("Errors List"));
    }
}

TEST_F(StringTableTest, MissingAndEmptyFiles)
{
    // A missing file gives 1 but an empty file gives 0, and English stays in both cases as well as
    // after a one-line file.
    EXPECT_EQ(table.SetStringConst(QStringLiteral("DEU"), dir.path(), log), 1);
    EXPECT_EQ(load(""), 0);
    EXPECT_EQ(table.S(1), QStringLiteral("Errors List"));
    EXPECT_EQ(load("only line zero"), 1);
    EXPECT_EQ(table.S(1), QStringLiteral("Errors List"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(StringTableTest, LinesAreTrimmedAndLineZeroIgnored)
{
    EXPECT_EQ(load("ignored\r\n  Fehler  \r\nNummer\t"), 3);
    EXPECT_EQ(table.S(0), QStringLiteral("Pellucid"));
    EXPECT_EQ(table.S(1), QStringLiteral("Fehler"));
    EXPECT_EQ(table.S(2), QStringLiteral("Nummer"));
    EXPECT_EQ(table.S(3), QStringLiteral("Original Name"));
}

TEST_F(StringTableTest, BlankLineMakesAnEmptyEntry)
{
    // A line of only blanks is not skipped: it trims to nothing and replaces entry 1 with an empty
    // text.
    EXPECT_EQ(load("x\n   \t \nzwei\n"), 3);
    EXPECT_TRUE(table.S(1).isEmpty());
    EXPECT_EQ(table.S(2), QStringLiteral("zwei"));
}

TEST_F(StringTableTest, LineBreakVariantsSplitAlike)
{
    // CRLF, LF, lone CR and a CR and LF mix each count as one break, and a last line without a
    // break still counts, so each form gives 3.
    for (const QByteArray& text :
         {QByteArray("0\r\na\r\nb\r\n"), QByteArray("0\na\nb\n"), QByteArray("0\ra\rb\r"), QByteArray("0\ra\nb")}) {
        EXPECT_EQ(load(text), 3) << text.toStdString();
        EXPECT_EQ(table.S(1), QStringLiteral("a"));
        EXPECT_EQ(table.S(2), QStringLiteral("b"));
        EXPECT_EQ(table.S(3), QStringLiteral("Original Name"));
    }
}

TEST_F(StringTableTest, ByteOrderMarksSelectTheEncoding)
{
    const QString text = QStringLiteral("0\r\nÜbersicht\r\nNummer ß\r\n");
    const QByteArray utf8 = text.toUtf8();
    // Plain UTF-8, UTF-8 with its mark, and UTF-16 in either byte order must all decode to the
    // same umlaut and sharp s.
    for (const QByteArray& bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8, utf16(text, QStringConverter::Utf16LE),
                                    utf16(text, QStringConverter::Utf16BE)}) {
        EXPECT_EQ(load(bytes), 3);
        EXPECT_EQ(table.S(1), QStringLiteral("Übersicht"));
        EXPECT_EQ(table.S(2), QStringLiteral("Nummer ß"));
    }
}

TEST_F(StringTableTest, InvalidBytesChangeNothingAndAreLogged)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"malformed UTF-8", QByteArray("0\nok\nbad \xC3\x28 byte\n")},
        {"UTF-16LE with half a character at the end",
         utf16(QStringLiteral("0\nok\n"), QStringConverter::Utf16LE) + '\n'},
        {"UTF-16BE with half a character at the end",
         utf16(QStringLiteral("0\nok\n"), QStringConverter::Utf16BE) + '\0'},
        {"UTF-16LE with a surrogate that has no partner",
         utf16(QStringLiteral("0\nok\n"), QStringConverter::Utf16LE) + QByteArray("\x00\xD8x\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case is refused whole: the result is 1 and entry 1 stays English although the line
        // ok decodes. Exactly one log entry with code 100 names the file.
        EXPECT_EQ(load(c.bytes), 1);
        EXPECT_EQ(table.S(1), QStringLiteral("Errors List"));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].message, QStringLiteral("#!!!# line: 1054 file: langUnit f: SetStringConst"));
        EXPECT_EQ(log.entries()[0].code, 100);
        EXPECT_TRUE(log.entries()[0].fileName.endsWith(QStringLiteral("deu.lang")));
    }
}

TEST_F(StringTableTest, FullAndOverlongFiles)
{
    // 280 lines fill every entry with no log entry. 300 lines still return 300, but the table
    // stays at 280 entries and one log entry is written.
    EXPECT_EQ(load(lines(280)), 280);
    EXPECT_EQ(table.S(279), QStringLiteral("line 279"));
    EXPECT_TRUE(log.entries().empty());

    EXPECT_EQ(load(lines(300)), 300);
    EXPECT_EQ(table.hints().size(), 280);
    EXPECT_EQ(table.S(279), QStringLiteral("line 279"));
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(StringTableTest, NulEndsTheText)
{
    // Whatever follows the NUL is not read: neither its lines nor bytes invalid in the encoding count.
    const QString beforeNul = QStringLiteral("0\nvor") + QChar(0);
    // In UTF-16BE each ASCII character has a zero high byte, so the NUL can only be found after
    // decoding, not as a zero byte in the raw data.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8, lines after the NUL", QByteArray("0\nvor\0\nnach\n", 12)},
        {"UTF-8, malformed bytes after the NUL", QByteArray("0\nvor\0\xC3\x28\xFF", 9)},
        {"UTF-16LE, lines after the NUL", utf16(beforeNul + QStringLiteral("\nnach\n"), QStringConverter::Utf16LE)},
        {"UTF-16LE, half a character after the NUL", utf16(beforeNul, QStringConverter::Utf16LE) + 'x'},
        {"UTF-16BE, its zero high bytes are no NUL",
         utf16(beforeNul + QStringLiteral("\nnach"), QStringConverter::Utf16BE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes), 2);
        EXPECT_EQ(table.S(1), QStringLiteral("vor"));
        EXPECT_EQ(table.S(2), QStringLiteral("Number"));
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST_F(StringTableTest, BackToEnglishRestoresEverything)
{
    load(lines(280));
    EXPECT_EQ(table.S(214), QStringLiteral("line 214"));
    EXPECT_EQ(table.S(278), QStringLiteral("line 278"));
    // Going back to English restores every entry the file had replaced, including 214 and 278,
    // which return to the placeholder.
    EXPECT_EQ(table.SetStringConst(QStringLiteral("ENU"), dir.path(), log), 1);
    EXPECT_EQ(table.S(1), QStringLiteral("Errors List"));
    EXPECT_EQ(table.S(214), QStringLiteral("******"));
    EXPECT_EQ(table.S(278), QStringLiteral("******"));
    EXPECT_EQ(table.S(162), QStringLiteral("Extract Selected Thumbnails into PDF File "));
}

// Texts the program gained after the language files were made stay English: even a file with lines
// that far replaces nothing there.
TEST_F(StringTableTest, AddedTextsStayEnglishWhateverTheLanguage)
{
    EXPECT_EQ(table.S(Text::NoDataInAnyCacheFile), QStringLiteral("no data in any cache file"));
    EXPECT_EQ(load(lines(310)), 310);
    EXPECT_EQ(table.S(279), QStringLiteral("line 279"));
    EXPECT_EQ(table.S(Text::NoDataInAnyCacheFile), QStringLiteral("no data in any cache file"));
    EXPECT_EQ(table.S(Text::AtOffset), QStringLiteral("at offset"));
    // The number just below kAddedFirst and one 999 past it hold no text.
    EXPECT_TRUE(table.S(StringTable::kAddedFirst - 1).isEmpty());
    EXPECT_TRUE(table.S(StringTable::kAddedFirst + 999).isEmpty());
}

TEST(StringTableFile, NameIsLowerCaseCodeInTheFolder)
{
    const QString path = StringTable::languageFilePath(QStringLiteral("/opt/p"), QStringLiteral("DEU"));
    // Either separator is accepted so the test holds on any platform; the code DEU becomes
    // deu.lang.
    EXPECT_TRUE(path.endsWith(QStringLiteral("p/deu.lang")) || path.endsWith(QStringLiteral("p\\deu.lang")));
}

} // namespace
