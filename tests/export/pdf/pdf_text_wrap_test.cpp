/*
 * Tests of the maker's text wrapping. wrapTextToList cuts a text into lines of a given character
 * count at the thirteen delimiters and puts them in the line buffer that pdfLines reads back.
 * splitLongWord cuts a word too long for its line, and estimateCharsPerLine picks a count from the
 * document's character width. writeWrappedLines draws the buffer and starts a new page past the
 * bottom margin. The wrap cases share one harness, and each call clears the buffer before filling
 * it.
 */
#include "pdf_maker_harness.h"

#include <gtest/gtest.h>

namespace {

// A text, the count n passed to wrapTextToList, and the lines expected in the buffer.
struct WrapCase {
    const char* name;
    QString text;
    int n;
    QStringList lines;
};

TEST(PdfTextWrap, CutsByCharacterCountAtDelimiters)
{
    const QString fox = QStringLiteral("The quick brown fox jumps over the lazy dog");
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // No line holds more than n - 1 characters: with n 12, "the lazy do" reaches 11, so dog is cut
    // and "g" goes on alone. A word longer than a line is cut into pieces of n - 1, and an n below
    // 2 acts as 2.
    const WrapCase cases[] = {
        {"worked example, n 10", fox, 10, {"The quick", " brown ", "fox jumps", " over the", "lazy dog"}},
        {"worked example, n 12: the remainder is cut without regard to the word",
         fox,
         12,
         {"The quick ", "brown fox ", "jumps over ", "the lazy do", "g"}},
        {"CR LF pairs become one break and empty lines give nothing",
         QStringLiteral("Hello, world.\r\n\r\nSecond line here"),
         20,
         {"Hello, world.", "Second line here"}},
        {"a lone CR stays in the line", QStringLiteral("ab\rcd ef"), 20, {"ab\rcd ef"}},
        {"a tab stays in the line", QStringLiteral("ab\tcd"), 20, {"ab\tcd"}},
        {"a backslash does not end a word", QStringLiteral("C:\\Users\\Someone\\x"), 10, {"C:\\Users\\", "Someone\\x"}},
        {"a long word is cut into n - 1 pieces", letters, 10, {"abcdefghi", "jklmnopqr", "stuvwxyz"}},
        {"a long word after a short one",
         QStringLiteral("xx ABCDEFGHIJKLMNOP yy"),
         10,
         {"xx ABCDEF", "GHIJKLMNO", "P yy"}},
        {"a line feed after a word too long for the line",
         QStringLiteral("abcdefghijkl\nxy"),
         10,
         {"abcdefghi", "jkl", "xy"}},
        {"leading and trailing blanks are trimmed", QStringLiteral("  \t spaced out \r\n "), 20, {"spaced out"}},
        {"spaces only", QStringLiteral("    "), 10, {}},
        {"empty", QString(), 10, {}},
        {"n 1 is held to 2: one character a line, and the wrap ends", QStringLiteral("abc"), 1, {"a", "b", "c"}},
        {"n 0 likewise; the blank left at the end of a piece is trimmed",
         QStringLiteral("ab cd"),
         0,
         {"a", "b", "c", "d"}},
    };
    PdfMakerHarness harness;
    harness.begin();
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // true clears the buffer first, so each case sees only its own lines.
        harness.maker.wrapTextToList(c.text, c.n, true);
        EXPECT_EQ(harness.maker.pdfLines(), c.lines);
    }
}

TEST(PdfTextWrap, ClearFlagEmptiesTheBufferAndAppendKeepsIt)
{
    PdfMakerHarness harness;
    harness.begin();
    harness.maker.wrapTextToList(QStringLiteral("first"), 20, true);
    // false appends to what the buffer already holds.
    harness.maker.wrapTextToList(QStringLiteral("second"), 20, false);
    EXPECT_EQ(harness.maker.pdfLines(), QStringList({"first", "second"}));
    // A blank text with the clear flag leaves the buffer empty, not holding an empty line.
    harness.maker.wrapTextToList(QStringLiteral("   "), 20, true);
    EXPECT_TRUE(harness.maker.pdfLines().isEmpty());
}

TEST(PdfTextWrap, SplitLongWordReturnsTheUnaddedRest)
{
    PdfMakerHarness harness;
    harness.begin();
    // Empties the buffer so that only this test's lines are checked below.
    harness.maker.clearLines();
    // The current line is full: it goes out whole and the word with its delimiter is the rest.
    EXPECT_EQ(harness.maker.splitLongWord(QStringLiteral("ab cd "), QStringLiteral("efg"), QStringLiteral(","), 9),
              QStringLiteral("efg,"));
    // A text longer than the limit: cut, and the trimmed prefix and suffix follow its rest.
    EXPECT_EQ(
        harness.maker.splitLongWord(QStringLiteral("0123456789AB"), QStringLiteral(" xy "), QStringLiteral("."), 5),
        QStringLiteral("ABxy."));
    // Lines go out in the order written: the full line first, then the two five-character pieces
    // of the long text; the leftover AB is part of the returned rest.
    EXPECT_EQ(harness.maker.pdfLines(), QStringList({"ab cd ", "01234", "56789"}));
}

TEST(PdfTextWrap, DelimitersAreTheThirteen)
{
    // Backslash, colon, underscore, letters, digits, brackets, quotes and vertical tab do not end
    // a word, so paths and names joined by '_' are cut only by length.
    for (const QChar c : QStringLiteral(" !?.,;/*-+\n\r\t"))
        EXPECT_TRUE(isWrapDelimiter(c)) << int(c.unicode());
    for (const QChar c : QStringLiteral("\\:_a0()'\"\x0b"))
        EXPECT_FALSE(isWrapDelimiter(c)) << int(c.unicode());
}

TEST(PdfTextWrap, EstimateFollowsTheAverageCharacterWidth)
{
    struct Estimate {
        int size;
        double advance; // points per character
        int expected;
    };
    // For sizes 12 and 14, the count follows the band of the advance: under 6, 6 to under 7, 7 to
    // 13, over 13 points; at 12 point these give 80, 62, 44 and 25. Sizes 16 and 10 give 50 at any
    // advance.
    const Estimate table[] = {
        {12, 5.9, 80}, {12, 6.0, 62},  {12, 6.9, 62},  {12, 7.0, 44},  {12, 13.0, 44}, {12, 13.1, 25},
        {14, 5.9, 72}, {14, 6.0, 54},  {14, 7.0, 36},  {14, 13.0, 36}, {14, 13.5, 20}, {20, 5.0, 50},
        {20, 6.5, 40}, {20, 12.0, 25}, {20, 14.0, 12}, {16, 3.0, 50},  {16, 20.0, 50}, {10, 6.5, 50},
    };
    PdfMakerHarness harness;
    harness.begin();
    // fixedAdvance gives every character the same width on the recording document; the cast throws
    // std::bad_cast if page() is another document type.
    auto& document = dynamic_cast<RecordingPdfDocument&>(harness.maker.page());
    for (const Estimate& e : table) {
        SCOPED_TRACE(QStringLiteral("size %1, %2 points a character").arg(e.size).arg(e.advance).toStdString());
        document.fixedAdvance = e.advance;
        EXPECT_EQ(harness.maker.estimateCharsPerLine(QStringLiteral("Source File Details"), e.size), e.expected);
        // An empty text gives 50 whatever the size or advance.
        EXPECT_EQ(harness.maker.estimateCharsPerLine(QString(), e.size), 50);
    }
}

TEST(PdfTextWrap, WrappedLinesBreakPagesPastTheBottomMargin)
{
    PdfMakerHarness harness;
    harness.begin();
    harness.maker.wrapTextToList(QStringLiteral("one\ntwo\nthree"), 20, true);
    // The page is full when y passes 842 - 40 = 802: a line at 795 still fits, the next starts a page.
    EXPECT_EQ(harness.maker.writeWrappedLines(50, 795, 15), 30 + 15 + 15);
    const auto texts = harness.recording().of(PdfOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    // The first line stays on page 1 at the given x and y; the next two start page 2 at the top
    // margin, 30, one step apart.
    EXPECT_EQ(std::make_tuple(texts[0].page, texts[0].x, texts[0].y), std::make_tuple(1, 50.0, 795.0));
    EXPECT_EQ(std::make_tuple(texts[1].page, texts[1].y), std::make_tuple(2, 30.0));
    EXPECT_EQ(std::make_tuple(texts[2].page, texts[2].y), std::make_tuple(2, 45.0));
}

} // namespace
