/*
 * Tests for the text blocks of a PDF report, drawn into a recording document: the header of title
 * and subject, the source-file block, the thumbnail info block, list and comment blocks, and the
 * readers that fill content and source records from store rows. Tests that write start a fresh
 * PdfMakerHarness with begin, either directly or through headerOf. They then compare the recorded
 * text operations, as Drawn values, or the maker's line buffer with the expected page, position,
 * font and size. The block writers take a starting y and return the y below what they wrote, so
 * expected returns are worked from line steps.
 */
#include "pdf_maker_harness.h"

#include <QMap>

#include <tuple>

#include <gtest/gtest.h>

// The recording document measures 0.55 em a character: 62 characters a line in the body font, 36 in
// the heading font and 25 in the title font; text heights 13 (12 point) and 16 (14 point).

namespace {

using platform::PdfFontStyle;

// One recorded text operation, cut down to what the layout decides; the defaulted == lets a whole
// page of texts be compared at once with EXPECT_EQ on vectors.
struct Drawn {
    int page;
    double x, y;
    QString text;
    PdfFontStyle style;
    double size;
    bool operator==(const Drawn&) const = default;
};

// Every Text op in recording order as a Drawn value; other op kinds are left out, so the
// expectations need not list pictures or lines.
std::vector<Drawn> drawnTexts(const PdfRecording& recording)
{
    std::vector<Drawn> drawn;
    for (const PdfOp& op : recording.of(PdfOp::Text))
        drawn.push_back({op.page, op.x, op.y, op.text, op.style, op.size});
    return drawn;
}

// googletest finds this printer by argument-dependent lookup in Drawn's namespace, so a failed
// vector comparison shows each text with its page, place, weight and size rather than raw bytes.
void PrintTo(const Drawn& d, std::ostream* out)
{
    *out << "{page " << d.page << ", " << d.x << ", " << d.y << ", \"" << d.text.toStdString() << "\", "
         << (d.style == PdfFontStyle::Bold ? "bold " : "regular ") << d.size << "}";
}

// Short names for the two font styles used in the expected Drawn lists.
constexpr auto Bold = PdfFontStyle::Bold;
constexpr auto Regular = PdfFontStyle::Regular;

// Writes the header of a document of `title` and `subject` at (30, 30); where the header ends.
int headerOf(PdfMakerHarness& harness, const QString& title, const QString& subject)
{
    PdfSetup setup;
    setup.title = title;
    setup.subject = subject;
    harness.begin(setup);
    return harness.maker.writeHeader(30, 30);
}

TEST(PdfTextBlocks, HeaderCentresTheTitleByCharacterCountAndWritesTheSubject)
{
    PdfMakerHarness harness;
    // x = trunc(30 + (25 - 15) x 0.5 x (565 / 25)) = 143
    EXPECT_EQ(headerOf(harness, QStringLiteral("Report Название"), QStringLiteral("Subject line")), 78 + 15);
    // The title is bold 20 point at y 30, and the subject is regular 12 point two title steps of
    // 24 below it, at 78; the return adds one body step of 15.
    EXPECT_EQ(drawnTexts(harness.recording()),
              (std::vector<Drawn>{
                  {1, 143, 30, "Report Название", Bold, 20},
                  {1, 30, 78, "Subject line", Regular, 12},
              }));
    // Colour is not part of Drawn, so it is checked on the raw ops: a blue title and a black
    // subject.
    const auto texts = harness.recording().of(PdfOp::Text);
    EXPECT_EQ(texts[0].color, QColor(Qt::blue));
    EXPECT_EQ(texts[1].color, QColor(Qt::black));
}

TEST(PdfTextBlocks, HeaderWithoutTitleOrWithThePlaceholderSubject)
{
    // bottom is what writeHeader returns; drawn is every text drawn, in order.
    struct HeaderCase {
        const char* name;
        QString title;
        QString subject;
        int bottom;
        QStringList drawn;
    };
    // With nothing drawn, the header still ends one title step below 30, at 54. Only the exact
    // text No Comment counts as no subject, since its lowercase form is drawn at 54 and adds a
    // body step. Two title lines at 30 and 54 end at 54 + 2 x 24 = 102.
    const HeaderCase cases[] = {
        {"no title, placeholder subject", {}, QStringLiteral("No Comment"), 54, {}},
        {"a title of blanks, no subject", QStringLiteral("   "), {}, 54, {}},
        {"the placeholder in another case is written", {}, QStringLiteral("no comment"), 54 + 15, {"no comment"}},
        {"a long title wraps, each line a title step lower",
         QStringLiteral("A rather long title that wraps onto lines"),
         {},
         30 + 24 * 3,
         {"A rather long title that", "wraps onto lines"}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfMakerHarness harness;
        EXPECT_EQ(headerOf(harness, c.title, c.subject), c.bottom);
        EXPECT_EQ(harness.recording().texts(), c.drawn);
    }
}

// Title and subject of any length (a report's name and comment can come from a store file) leave the
// header on its first page: each text shows its start, a cut one ends in "…" within its line, and what
// fits is drawn.
TEST(PdfTextBlocks, HeaderTextsAreCutToTheFirstPage)
{
    // Texts without wrap delimiters: their lines, put together, give the text back.
    const auto text = [](int length, QChar letter) {
        // Runs of eight letters joined by '_', which is not a wrap delimiter, so the wrap can only
        // cut inside them.
        QString made;
        while (made.size() < length)
            made += QString(8, letter) + QLatin1Char('_');
        return made.left(length);
    };
    constexpr int kTitleChars = 25; // per line, in the recording's title font
    constexpr int kBodyChars = 62;
    constexpr int kLimit = 842 - 40; // a page is full when y passes it
    struct HeaderCase {
        const char* name;
        QString title;
        QString subject;
        bool titleCut;
        bool subjectCut;
    };
    // The fitting case sits at the limits: 10 title lines of 24 characters and 20 subject lines of
    // 61, each one under its per-line count.
    const HeaderCase cases[] = {
        {"a long title alone takes the page", text(70000, 't'), {}, true, false},
        {"a long subject alone takes the page", {}, text(70000, 's'), false, true},
        {"both long share it", text(70000, 't'), text(70000, 's'), true, true},
        {"a short subject is kept whole below a long title", text(70000, 't'), text(100, 's'), true, false},
        {"a long subject below a short title", text(30, 't'), text(70000, 's'), false, true},
        {"texts that fit are not cut", text(24 * 10, 't'), text(61 * 20, 's'), false, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfMakerHarness harness;
        const int bottom = headerOf(harness, c.title, c.subject);
        const PdfRecording& recording = harness.recording();
        // However long the input, everything stays on page 1.
        EXPECT_EQ(recording.pages, 1);

        QStringList titleLines;
        QStringList subjectLines;
        double lastY = 0;
        // Title lines are told from subject lines by the 20-point title size; lastY ends as the y
        // of the last text drawn.
        for (const PdfOp& op : recording.of(PdfOp::Text)) {
            EXPECT_EQ(op.page, 1);
            EXPECT_LE(op.y, kLimit);
            (op.size == 20 ? titleLines : subjectLines) << op.text;
            lastY = op.y;
        }
        // The same checks run for title and subject, each with its own cut flag and per-line
        // character count.
        for (const auto& [lines, whole, cut, chars] : {std::tuple(titleLines, c.title, c.titleCut, kTitleChars),
                                                       std::tuple(subjectLines, c.subject, c.subjectCut, kBodyChars)}) {
            if (whole.isEmpty()) {
                EXPECT_TRUE(lines.isEmpty());
                continue;
            }
            ASSERT_FALSE(lines.isEmpty());
            // Each line is shorter than the per-line count, since the wrap cuts a long word into
            // pieces of one character less.
            for (const QString& line : lines)
                EXPECT_LT(line.size(), chars) << line.toStdString();
            QString shown = lines.join(QString());
            // U+2026 is the ellipsis: a cut text ends in it, and an uncut one does not.
            EXPECT_EQ(shown.endsWith(QChar(0x2026)), cut) << lines.last().toStdString();
            if (cut) {
                shown.chop(1);
                // A cut text keeps a fair share of the page.
                EXPECT_GE(lines.size(), 10);
            }
            // With the ellipsis removed, the lines rebuild a prefix of the input, and the whole
            // input only when nothing was cut.
            EXPECT_TRUE(whole.startsWith(shown));
            EXPECT_EQ(shown.size() == whole.size(), !cut);
        }
        // Where a text was cut, the page is used to its end: one more line would not have fitted.
        if (c.titleCut || c.subjectCut) {
            EXPECT_GT(lastY + (c.subjectCut ? 15 : 2 * 24), kLimit);
        }
        // The header's return is one step below the last line: 15 after a subject line, 2 x 24
        // after a title line.
        EXPECT_EQ(bottom, lastY + (subjectLines.isEmpty() ? 2 * 24 : 15));
    }
}

TEST(PdfTextBlocks, SourceBlockDrawsItsHeadingThenTheLinesLineStepApart)
{
    PdfMakerHarness harness;
    harness.begin();
    // Arguments in order: directory, file name, size, version (empty here), thumbnails, dimension,
    // system.
    const TsourceFileRec source =
        sourceRecord(QStringLiteral("/cases/Иван/"), QStringLiteral("thumbcache_96.db"), QStringLiteral("5"), {},
                     QStringLiteral("3"), QStringLiteral("32x32"), QStringLiteral("Windows 10"));
    EXPECT_EQ(harness.maker.writeSourceFileBlock(source, 100), 167 + 15);
    EXPECT_EQ(drawnTexts(harness.recording()),
              (std::vector<Drawn>{
                  {1, 30, 100, "Source File Details", Bold, 14},
                  {1, 30, 122, "File Name: thumbcache_96.db", Regular, 12},
                  {1, 30, 137, "Directory Name: /cases/Иван/", Regular, 12},
                  {1, 30, 152, "Size: 5  Thumbnails: 3.    Image Dimension: 32x32.", Regular, 12},
                  {1, 30, 167, "OS: Windows 10.", Regular, 12},
              }));
}

TEST(PdfTextBlocks, SourceSummaryLineShapes)
{
    struct Summary {
        const char* name;
        TsourceFileRec source;
        QStringList lines;
    };
    // Each case fills only some fields, showing how the summary line drops empty parts and trims
    // the blanks left at its ends.
    const Summary cases[] = {
        {"an empty record gives the heading only", {}, {"Source File Details"}},
        {"a lost row says so, as the report window does",
         [] {
             // A record marked lost, with every text empty.
             TsourceFileRec lost;
             lost.lost = true;
             return lost;
         }(),
         {"Source File Details", "Source Unknown"}},
        {"size only loses its trailing blanks",
         sourceRecord({}, {}, "1048576", {}, {}, {}),
         {"Source File Details", "Size: 1048576"}},
        {"dimension only loses its leading blanks",
         sourceRecord({}, {}, {}, {}, {}, "96x96"),
         {"Source File Details", "Image Dimension: 96x96."}},
        {"version and thumbnails",
         sourceRecord({}, {}, {}, "Windows 7", "12", {}),
         {"Source File Details", "Version: Windows 7.  Thumbnails: 12."}},
    };
    for (const Summary& c : cases) {
        SCOPED_TRACE(c.name);
        PdfMakerHarness harness;
        harness.begin();
        harness.maker.writeSourceFileBlock(c.source, 100);
        EXPECT_EQ(harness.recording().texts(), c.lines);
    }
}

TEST(PdfTextBlocks, ThumbInfoBlockFillsTheBufferAndMeasuresTheRow)
{
    PdfMakerHarness harness;
    harness.begin();
    // An empty dimension here means the block shows the picture's own size instead.
    const TcontentRec entry = contentRecord("7", "photo.jpg", "2024-01-02 10:00", ".jpg", "ext", "key", {});
    // Picture 300 x 100 in a 256 box: 85 high. Text: 1 x (16 + 15) + 10 x (13 + 15) = 311.
    EXPECT_EQ(harness.maker.writeThumbInfoBlock(filledPicture(300, 100), entry, 256, 256, 15), 15 + 311);
    // Modified, the external reference and the internal key each put their value on the line below
    // the label; the dimension comes from the picture, 300x100.
    EXPECT_EQ(harness.maker.pdfLines(),
              QStringList({"Thumbnail Info", "Original Number: 7", "Original Name: photo.jpg",
                           "Modified:", "2024-01-02 10:00", "File Extension: .jpg", "External File Reference:", "ext",
                           "Internal File Key:", "key", "Image Dimension: 300x100"}));
    EXPECT_TRUE(harness.recording().of(PdfOp::Text).empty()) << "the block draws nothing itself";

    // A tall picture outweighs two lines of text; the stored dimension is shown as it is.
    const TcontentRec bare = contentRecord({}, {}, {}, {}, {}, {}, "12x34");
    // 96 x 600 scaled into the 256 box is 256 high, more than the text's 31 + 28 = 59, so the row
    // is 15 + 256. Empty fields give no line.
    EXPECT_EQ(harness.maker.writeThumbInfoBlock(filledPicture(96, 600), bare, 256, 256, 15), 15 + 256);
    EXPECT_EQ(harness.maker.pdfLines(), QStringList({"Thumbnail Info", "Image Dimension: 12x34"}));
}

TEST(PdfTextBlocks, ListLinesDrawTheHeadingThenHalfAStepMore)
{
    PdfMakerHarness harness;
    harness.begin();
    // Three lines go into the buffer: Heading, first and second; the heading is drawn bold at the
    // size given as the last argument.
    harness.maker.wrapTextToList(QStringLiteral("Heading\nfirst\nsecond"), 40, true);
    // The return is the y after the last line: second sits at 45 on page 2, plus 15.
    EXPECT_EQ(harness.maker.writeListLines(296, 795, 15, 14), 30 + 15 + 15);
    EXPECT_EQ(drawnTexts(harness.recording()),
              (std::vector<Drawn>{
                  {1, 296, 795, "Heading", Bold, 14},
                  // 810 + 7.5 passes the limit of 802: a new page
                  {2, 296, 30, "first", Regular, 12},
                  {2, 296, 45, "second", Regular, 12},
              }));
}

TEST(PdfTextBlocks, CommentTextUsesEnglishLabelsAndCountsItsLines)
{
    PdfMakerHarness harness;
    harness.begin();
    int count = 0;
    const TcontentRec full = contentRecord("7", "photo.jpg", "2024-01-02", ".jpg", "ext", "key", "96x96");
    // Unlike the info block, the name goes on the line after its label and Modified keeps a blank
    // after its colon; each line ends in CR LF, and count comes to the number of lines, 12.
    EXPECT_EQ(harness.maker.buildCommentText(filledPicture(10, 10), full, count),
              QStringLiteral("Thumbnail Info\r\nOriginal Number: 7\r\nOriginal Name:\r\nphoto.jpg\r\nModified: \r\n"
                             "2024-01-02\r\nFile Extension: .jpg\r\nExternal File Reference:\r\next\r\n"
                             "Internal File Key:\r\nkey\r\nImage Dimension: 96x96\r\n"));
    EXPECT_EQ(count, 12);
    // count is set back to 0 so that the second figure counts only the second text.
    count = 0;
    // An empty record gives only the heading and the picture's own size.
    EXPECT_EQ(harness.maker.buildCommentText(filledPicture(40, 30), TcontentRec(), count),
              QStringLiteral("Thumbnail Info\r\nImage Dimension: 40x30\r\n"));
    EXPECT_EQ(count, 2);
}

TEST(PdfTextBlocks, CommentBlockHeadingThenTheCommentTwentyApart)
{
    PdfMakerHarness harness;
    harness.begin();
    // An empty comment draws nothing and leaves y as it was.
    EXPECT_EQ(harness.maker.writeCommentBlock(QString(), 300), 300);
    EXPECT_EQ(harness.maker.writeCommentBlock(QStringLiteral("Line one\r\nline two"), 300), 370);
    EXPECT_EQ(drawnTexts(harness.recording()),
              (std::vector<Drawn>{
                  {1, 30, 300, "Thumbnail Comment", Bold, 12},
                  {1, 30, 330, "Line one", Regular, 12},
                  {1, 30, 350, "line two", Regular, 12},
              }));
}

TEST(PdfTextBlocks, ReadThumbRecordTrimsAndDropsARepeatedName)
{
    // Fields with blanks or control characters at their ends, and an original name equal to the
    // external reference.
    report_store::ContentRow row;
    row.Number = 12;
    row.OriginalName = "{ABC}";
    row.ModifiedDate = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    row.FileExt = ".jpg\t";
    row.ExternalFileRef = "{ABC}";
    row.InternalFileKey = "\nkey";
    row.ImageDimension = "96x96";
    row.ContentComment = " Коммент ";
    // Slots set before the read show which ones readThumbRecord leaves alone.
    TcontentRec entry;
    entry.numbers[0] = 5;
    entry.texts[1] = QStringLiteral("kept");
    readThumbRecord(entry, row);
    const QString date = report_store::valueText(row.ModifiedDate);
    // Slot 1 keeps "kept" because the name repeats the reference and is dropped; the other fields
    // are trimmed, and the number and date are written as text.
    EXPECT_EQ(
        entry.texts,
        (std::array<QString, 12>{"12", "kept", "96x96", "", date, "", ".jpg", "{ABC}", "key", "Коммент", "", ""}));
    // numbers[0] is not touched by the read.
    EXPECT_EQ(entry.numbers[0], 5);

    TsourceFileRec source;
    // The system slot is set before the read and is still there afterwards, as the last expected
    // text shows.
    source.texts[SourceField::system] = QStringLiteral("Windows 10");
    report_store::SourceRow file;
    file.FilePath = " /x/ ";
    file.FileName = "FileName";
    file.Size = 3;
    file.Version = 4;
    file.Thumbnails = 5;
    file.ImageDimension = "ImageDimension";
    readSourceFileRecord(source, file);
    // The path loses its blanks, and the numeric fields become text.
    EXPECT_EQ(source.texts, (std::array<QString, 7>{"/x/", "FileName", "3", "4", "5", "ImageDimension", "Windows 10"}));
}

} // namespace
