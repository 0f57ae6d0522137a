#include "../recorded_export_progress.h"
#include "../report_fixture.h"
#include "pdf_maker_harness.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

PdfSetup titled(int kind)
{
    PdfSetup setup;
    setup.kind = kind;
    setup.title = QStringLiteral("T");
    return setup;
}

// The ten-row fixture's walk positions 2 and 5 have no picture.
const QStringList kNoImageLines = {"Thumbnail # 2 - No Image.", "Thumbnail # 5 - No Image."};

// One written row of an information document: its picture, the heading of its column, the y of its
// column's last line, and the separator under it.
struct InfoRow {
    PdfOp image;
    PdfOp heading;
    PdfOp lastText;
    PdfOp separator;
    QStringList sourceTexts; // the source block written before the row, if any
};

std::vector<InfoRow> infoRows(const PdfRecording& recording)
{
    std::vector<InfoRow> rows;
    InfoRow current;
    bool inRow = false;
    QStringList pendingSource;
    for (const PdfOp& op : recording.ops) {
        if (op.kind == PdfOp::Image) {
            current = InfoRow{op, {}, {}, {}, pendingSource};
            pendingSource.clear();
            inRow = true;
        } else if (op.kind == PdfOp::Text && inRow) {
            if (current.heading.text.isEmpty())
                current.heading = op;
            current.lastText = op;
        } else if (op.kind == PdfOp::Text
                   && (op.text == QLatin1String("Source File Details") || !pendingSource.isEmpty())) {
            pendingSource << op.text;
        } else if (op.kind == PdfOp::Line && inRow) {
            current.separator = op;
            rows.push_back(current);
            inRow = false;
        }
    }
    return rows;
}

double textY(const PdfRecording& recording, const QString& text, int occurrence = 0)
{
    for (const PdfOp& op : recording.of(PdfOp::Text)) {
        if (op.text == text && occurrence-- == 0)
            return op.y;
    }
    return -1;
}

// The y of the last line before the first image that follows text `after`.
PdfOp lastTextBeforeImage(const PdfRecording& recording, const QString& after, int occurrence = 0)
{
    PdfOp last;
    bool seen = false;
    for (const PdfOp& op : recording.ops) {
        if (op.kind == PdfOp::Text && op.text == after && occurrence-- == 0)
            seen = true;
        if (!seen)
            continue;
        if (op.kind == PdfOp::Image)
            return last;
        if (op.kind == PdfOp::Text)
            last = op;
    }
    return last;
}

TEST(ReportPdf, WithInfoPutsEachThumbnailBesideItsColumnUnderItsSource)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.openTwoSources();
    QStringList errors = {"left from before"};
    harness.maker.setUp(harness.folder.path(), titled(0));
    EXPECT_FALSE(harness.maker.makePdfWithInfo(report.rows, errors).isEmpty());
    EXPECT_EQ(errors, kNoImageLines);
    const PdfRecording& recording = harness.recording();

    const std::vector<InfoRow> rows = infoRows(recording);
    ASSERT_EQ(rows.size(), 8u);
    // Header at the top margin; the first source block 15 below the header's 78.
    EXPECT_EQ(textY(recording, "T"), 30);
    EXPECT_EQ(rows[0].sourceTexts.mid(0, 3),
              QStringList({"Source File Details", "File Name: one.db", "Directory Name: /cases/first/"}));
    EXPECT_EQ(textY(recording, "Source File Details"), 93);
    EXPECT_EQ(rows[0].image.y, lastTextBeforeImage(recording, "Source File Details").y + 15 + 15);
    // The source changes once, at the seventh written row (sorted: Ids 2 to 9, then 1 and 10).
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].sourceTexts.isEmpty(), i != 6) << i;
    EXPECT_TRUE(rows[6].sourceTexts.contains("File Name: two.db"));

    bool brokePage = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const InfoRow& row = rows[i];
        const double width = row.image.x2 - row.image.x;
        EXPECT_EQ(width, i == 5 ? 48 : 96); // Id 9 is the sixth written
        EXPECT_EQ(row.image.x, 30 + (256 - width) / 2);
        EXPECT_EQ(QPointF(row.heading.x, row.heading.y), QPointF(296, row.image.y));
        EXPECT_EQ(row.heading.text, "Thumbnail Info");
        EXPECT_EQ(row.heading.page, row.image.page);
        // The separator lies 15 below the lower of picture and column, across to the right margin.
        const double bottom =
            row.lastText.page > row.image.page ? row.lastText.y + 15 : std::max(row.image.y2, row.lastText.y + 15);
        EXPECT_EQ(row.separator.y, bottom + 15);
        EXPECT_EQ(row.separator.x, 30);
        EXPECT_EQ(row.separator.x2, 565);
        EXPECT_EQ(row.separator.lineWidth, 2);
        if (i == 0)
            continue;
        const InfoRow& previous = rows[i - 1];
        if (!row.sourceTexts.isEmpty()) {
            EXPECT_EQ(textY(recording, "Source File Details", 1), previous.separator.y + 15);
        } else if (row.image.page > previous.separator.page) {
            EXPECT_EQ(row.image.y, 30);
            brokePage = true;
        } else {
            EXPECT_EQ(row.image.y, previous.separator.y + 15);
        }
    }
    EXPECT_TRUE(brokePage);
    EXPECT_EQ(recording.pages, rows.back().separator.page);
    EXPECT_TRUE(recording.of(PdfOp::Shrink).empty());
    EXPECT_TRUE(recording.of(PdfOp::Note).empty());
}

// A row left out for a known reason (the report's rows give one) says it in its error line, in every
// kind of document; a row without a reason keeps the plain line.
TEST(ReportPdf, ARowLeftOutSaysWhyWhereTheRowsKnow)
{
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness;
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.openTwoSources();
        report.rows.whyNoPicture = [](const report_store::ContentRow& row) {
            return row.Id == 3 ? QStringLiteral("the row names no bytes") : QString();
        };
        QStringList errors;
        harness.maker.setUp(harness.folder.path(), titled(kind));
        const QString written = kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors)
                                          : harness.maker.makePdfGrid(kind, 3, report.rows, errors);
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(errors, QStringList({"Thumbnail # 2, the row names no bytes - No Image.", kNoImageLines.at(1)}));
    }
}

struct GridCase {
    int kind;
    int perRow;
    std::vector<double> boxLefts; // the written pictures' boxes, in walk order
    bool breaksBeforeThirdRow;
};

class ReportPdfGrid : public testing::TestWithParam<GridCase> {};

TEST_P(ReportPdfGrid, PlacesTheBoxesRowsAndNotes)
{
    const GridCase& c = GetParam();
    const int box = c.perRow == 5 ? 96 : 256;
    const int top = c.kind == 1 ? 40 : 30;
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.openTwoSources();
    QStringList errors;
    harness.maker.setUp(harness.folder.path(), titled(c.kind));
    EXPECT_FALSE(harness.maker.makePdfGrid(c.kind, c.perRow, report.rows, errors).isEmpty());
    EXPECT_EQ(errors, kNoImageLines);
    const PdfRecording& recording = harness.recording();
    EXPECT_EQ(harness.maker.topMargin, 30);
    EXPECT_EQ(textY(recording, "T"), top);

    const std::vector<PdfOp> images = recording.of(PdfOp::Image);
    ASSERT_EQ(images.size(), 8u);
    for (size_t i = 0; i < images.size(); ++i) {
        const double width = i == 5 ? 48 : 96;
        EXPECT_EQ(images[i].x, c.boxLefts[i] + (box - width) / 2) << i;
        EXPECT_EQ(images[i].x2 - images[i].x, width) << i;
    }
    // The first separator 40 below the header (title line and two title steps), the block at its height.
    const std::vector<PdfOp> lines = recording.of(PdfOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y, top + 24 + 24 + 20 + 20);
    EXPECT_EQ(textY(recording, "Source File Details"), lines[0].y);
    EXPECT_EQ(images[0].y, lastTextBeforeImage(recording, "Source File Details").y + 15 + 20);

    // Rows of one source: the second grid row 20 below the first; with 256 boxes the third no longer
    // fits above L - box and starts a page at the top margin, with no gap.
    const double firstRow = images[0].y;
    const size_t secondRowAt = c.perRow == 5 ? 5 : 2;
    EXPECT_EQ(images[secondRowAt].y, firstRow + box + 20);
    EXPECT_EQ(images[secondRowAt].page, 1);
    if (c.breaksBeforeThirdRow) {
        EXPECT_EQ(images[4].page, 2);
        EXPECT_EQ(images[4].y, top);
    }
    // The source change ends the row: separator 20 below its bottom, then the block at that height.
    const PdfOp& lastOfFirstSource = images[5];
    EXPECT_EQ(lines[1].page, lastOfFirstSource.page);
    EXPECT_EQ(lines[1].y, lastOfFirstSource.y + box + 20);
    EXPECT_EQ(textY(recording, "Source File Details", 1), lines[1].y);
    EXPECT_EQ(images[6].y, lastTextBeforeImage(recording, "Source File Details", 1).y + 15 + 20);
    EXPECT_EQ(images[7].y, images[6].y);

    const std::vector<PdfOp> notes = recording.of(PdfOp::Note);
    if (c.kind != 1) {
        EXPECT_TRUE(notes.empty());
        return;
    }
    ASSERT_EQ(notes.size(), images.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        // 10 x 10, centred on the picture's right edge, 7 to 17 points above its top.
        EXPECT_EQ(QRectF(QPointF(notes[i].x, notes[i].y), QPointF(notes[i].x2, notes[i].y2)),
                  QRectF(images[i].x2 - 5, images[i].y - 17, 10, 10))
            << i;
        EXPECT_EQ(notes[i].page, images[i].page);
    }
    EXPECT_TRUE(notes[0].text.startsWith("Thumbnail Info\r\nOriginal Number: 20\r\n")) << notes[0].text.toStdString();
    EXPECT_TRUE(notes[5].text.contains("Image Dimension: 48x96\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportPdfGrid,
                         testing::Values(
                             // Five per row: the first row at leftMargin + 4, 108, 212, 316, 420; a later
                             // row of the same source starts at leftMargin itself.
                             GridCase{1, 5, {34, 138, 242, 346, 450, 30, 34, 138}, false},
                             GridCase{2, 5, {34, 138, 242, 346, 450, 30, 34, 138}, false},
                             // Two per row: leftMargin + 6 and 274; later rows at leftMargin and 268.
                             GridCase{2, 2, {36, 304, 30, 298, 30, 298, 36, 304}, true},
                             GridCase{1, 2, {36, 304, 30, 298, 30, 298, 36, 304}, true}));

// Rows with source id 0 at the front of the walk get no source block; their first row starts at the
// left margin and the first wrap adds no gap.
TEST(ReportPdf, GridRowsWithoutASourceIdGetNoBlock)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.open({{1, 0, "a.jpg", "r1", {}, {}}, {2, 0, "b.jpg", "r2", {}, {}}, {3, 0, "c.jpg", "r3", {}, {}}}, {});
    report.pictures = {{1, filledPicture(96, 96)}, {2, filledPicture(96, 96)}, {3, filledPicture(96, 96)}};
    QStringList errors;
    harness.maker.setUp(harness.folder.path(), titled(2));
    ASSERT_FALSE(harness.maker.makePdfGrid(2, 2, report.rows, errors).isEmpty());
    const PdfRecording& recording = harness.recording();
    EXPECT_EQ(recording.texts(), QStringList({"T"}));
    EXPECT_TRUE(recording.of(PdfOp::Line).empty());
    const std::vector<PdfOp> images = recording.of(PdfOp::Image);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(QPointF(images[0].x, images[0].y), QPointF(30 + 80, 30 + 48 + 20));
    EXPECT_EQ(QPointF(images[1].x, images[1].y), QPointF(298 + 80, images[0].y));
    EXPECT_EQ(QPointF(images[2].x, images[2].y), QPointF(30 + 80, images[0].y + 256));
}

// A header that ends low on its page (a long report comment) leaves no room for the first grid row
// there: rows without a source block then start on the next page, never below the page's edge.
TEST(ReportPdf, GridRowsWithoutASourceIdStartOnANewPageBelowALowHeader)
{
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness;
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.open({{1, 0, "a.jpg", "r1", {}, {}}, {2, 0, "b.jpg", "r2", {}, {}}}, {});
        report.pictures = {{1, filledPicture(96, 96)}, {2, filledPicture(96, 96)}};
        PdfSetup setup = titled(kind);
        setup.subject = QString(62 * 60, QLatin1Char('s'));
        QStringList errors;
        harness.maker.setUp(harness.folder.path(), setup);
        ASSERT_FALSE(harness.maker.makePdfGrid(kind, 2, report.rows, errors).isEmpty());
        const PdfRecording& recording = harness.recording();
        EXPECT_EQ(recording.of(PdfOp::Text).back().page, 1) << "the header stays on its page";
        const std::vector<PdfOp> images = recording.of(PdfOp::Image);
        ASSERT_EQ(images.size(), 2u);
        for (const PdfOp& image : images) {
            EXPECT_EQ(image.page, 2);
            EXPECT_EQ(image.y, kind == 1 ? 40 : 30);
            EXPECT_LE(image.y2, 842 - 40);
        }
    }
}

TEST(ReportPdf, ACommentGridLeavesTheTopMarginToLaterDocuments)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No, platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.openTwoSources();
    QStringList errors;
    harness.maker.setUp(harness.folder.path(), titled(1));
    ASSERT_FALSE(harness.maker.makePdfGrid(1, 4, report.rows, errors).isEmpty());
    harness.maker.setUp(harness.folder.path(), titled(0));
    ASSERT_FALSE(harness.maker.makePdfWithInfo(report.rows, errors).isEmpty());
    EXPECT_EQ(textY(harness.factory.last(), "T"), 30);
    EXPECT_EQ(textY(harness.factory.last(), "Source File Details"), 93);
}

// A content row whose source row is gone gets a block saying "Source Unknown", as the report window shows
// it, never the texts of the source before it.
TEST(ReportPdf, AMissingSourceRowSaysSourceUnknown)
{
    for (const int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness;
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.open({{1, 1, "a.jpg", "r1", {}, {}}, {2, 7, "b.jpg", "r2", {}, {}}},
                    {{1, QStringLiteral("/cases/first/"), QStringLiteral("one.db"), 100}});
        report.pictures = {{1, filledPicture(96, 96)}, {2, filledPicture(96, 96)}};
        QStringList errors;
        harness.maker.setUp(harness.folder.path(), titled(kind));
        const QString written = kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors)
                                          : harness.maker.makePdfGrid(kind, 3, report.rows, errors);
        ASSERT_FALSE(written.isEmpty());
        const QStringList texts = harness.recording().texts();
        EXPECT_EQ(texts.count("Source File Details"), 2);
        EXPECT_EQ(texts.count("File Name: one.db"), 1);
        EXPECT_EQ(texts.count("Source Unknown"), 1);
        const qsizetype second = texts.lastIndexOf("Source File Details");
        ASSERT_LT(second + 1, texts.size());
        EXPECT_EQ(texts.at(second + 1), "Source Unknown") << texts.join('|').toStdString();
    }
}

TEST(ReportPdf, AReportWithoutRowsGivesTheHeaderAndTheClosingPage)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.open({}, {});
    QStringList errors = {"old"};
    std::vector<std::pair<qint64, qint64>> steps;
    ExportProgress progress;
    progress.show = [&](const QString&, qint64 current, qint64 total) { steps.emplace_back(current, total); };
    harness.maker.setUp(harness.folder.path(), titled(2));
    EXPECT_FALSE(harness.maker.makePdfGrid(2, 4, report.rows, errors, progress).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(harness.recording().texts(), QStringList({"T"}));
    EXPECT_EQ(harness.recording().pages, 2);
    EXPECT_EQ(harness.recording().of(PdfOp::Shrink).size(), 1u);
    EXPECT_EQ(steps, (std::vector<std::pair<qint64, qint64>>{{0, 0}, {0, 0}}));
}

// The progress counts every row of the walk and is closed, with the main card back, before the
// success message; the file then exists.
TEST(ReportPdf, ProgressRunsOverTheWalkAndClosesBeforeTheMessages)
{
    // A quick walk tells the card only its ends; rows slower than the interval are told one by one,
    // rows without a picture (2 and 5) included in the count but not told.
    const PacedExportCase cases[] = {
        {0, {}},
        {kProgressIntervalMs,
         {"report00001.pdf 1/10", "report00001.pdf 3/10", "report00001.pdf 4/10", "report00001.pdf 6/10",
          "report00001.pdf 7/10", "report00001.pdf 8/10", "report00001.pdf 9/10"}},
    };
    for (const PacedExportCase& c : cases) {
        SCOPED_TRACE(c.msPerRead);
        PdfMakerHarness harness;
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.openTwoSources();
        QStringList errors;
        RecordedExportProgress recorded(c.msPerRead, [&] { return harness.dialogs.messageCount(); });
        harness.maker.setUp(harness.folder.path(), titled(0));
        const QString written = harness.maker.makePdfWithInfo(report.rows, errors, recorded.progress);
        EXPECT_EQ(recorded.events,
                  QStringList({"card: ", "report00001.pdf 0/10"}) + c.steps
                      + QStringList({"report00001.pdf 10/10", "main card, 0 messages"}));
        EXPECT_EQ(harness.dialogs.messageTexts().value(0), "File Successfully Created:\n" + written);
        EXPECT_TRUE(QFileInfo(written).isFile());
    }
}

// A failure in the middle of the walk ends the document without a file and says so; nothing is opened.
TEST(ReportPdf, AFailureInTheWalkLeavesNoFile)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness;
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::Yes};
        ReportFixture report;
        report.openTwoSources();
        report.rows.readPicture = [&report](const report_store::ContentRow& row) {
            if (row.Id == 7)
                throw std::runtime_error("the container went away");
            return report.pictures.value(row.Id);
        };
        bool mainCardShown = false;
        ExportProgress progress;
        progress.showMainCard = [&] { mainCardShown = true; };
        QStringList errors;
        harness.maker.setUp(harness.folder.path(), titled(kind));
        const QString name = harness.maker.fileName();
        const QString written = kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors, progress)
                                          : harness.maker.makePdfGrid(kind, 4, report.rows, errors, progress);
        EXPECT_TRUE(written.isEmpty());
        EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"Unable to Create: " + name}));
        EXPECT_TRUE(QDir(harness.folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(harness.shell.calls.empty());
        EXPECT_TRUE(mainCardShown);
        EXPECT_TRUE(harness.log.contains("the container went away"));
    }
}

} // namespace

namespace {

// A document the library cannot save: no success message, no file, the error box, nothing opened.
TEST(ReportPdf, ASaveFailureLeavesNoFile)
{
    PdfMakerHarness harness;
    harness.factory.failSave = true;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::Yes};
    ReportFixture report;
    report.openTwoSources();
    QStringList errors;
    harness.maker.setUp(harness.folder.path(), titled(1));
    const QString name = harness.maker.fileName();
    EXPECT_TRUE(harness.maker.makePdfGrid(1, 5, report.rows, errors).isEmpty());
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"Unable to Create: " + name}));
    EXPECT_TRUE(QDir(harness.folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(harness.shell.calls.empty());
    EXPECT_EQ(errors, kNoImageLines);
}

} // namespace
