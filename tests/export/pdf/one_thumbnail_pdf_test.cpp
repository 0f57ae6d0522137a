#include "pdf_maker_harness.h"

#include <QLineF>

#include <gtest/gtest.h>

namespace {

PdfSetup setupOfKind(int kind)
{
    PdfSetup setup;
    setup.kind = kind;
    setup.title = QStringLiteral("T");
    return setup;
}

QRectF rectOf(const PdfOp& op)
{
    return QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
}

double yOf(const PdfRecording& recording, const QString& text)
{
    for (const PdfOp& op : recording.of(PdfOp::Text)) {
        if (op.text == text)
            return op.y;
    }
    return -1;
}

TEST(OneThumbnailPdf, WithInfoPutsTheColumnBesideThePictureAndASeparatorBelow)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(0));
    const QString written =
        harness.maker.makeCurrentPdfWithInfo(filledPicture(96, 96), TsourceFileRec(), TcontentRec());
    EXPECT_EQ(written, harness.folder.filePath(QStringLiteral("report00001.pdf")));
    const PdfRecording& recording = harness.recording();

    // Header: title at 30, then two title steps; the source block 15 lower; the row 15 below that.
    EXPECT_EQ(recording.texts(), QStringList({"T", "Source File Details", "Thumbnail Info", "Image Dimension: 96x96"}));
    EXPECT_EQ(yOf(recording, "Source File Details"), 93);
    const PdfOp image = recording.of(PdfOp::Image).at(0);
    EXPECT_EQ(rectOf(image), QRectF(110, 130, 96, 96));
    const PdfOp heading = recording.of(PdfOp::Text).at(2);
    EXPECT_EQ(QPointF(heading.x, heading.y), QPointF(296, 130));
    // The picture ends lower than its column: the separator is 15 below the picture.
    const PdfOp separator = recording.of(PdfOp::Line).at(0);
    EXPECT_EQ(QLineF(separator.x, separator.y, separator.x2, separator.y2), QLineF(30, 241, 565, 241));
    EXPECT_EQ(recording.of(PdfOp::Shrink).size(), 1u);
    EXPECT_TRUE(recording.of(PdfOp::Note).empty());
}

TEST(OneThumbnailPdf, WithInfoWritesTheCommentBelowTheRowAndTheSeparatorBelowIt)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(0));
    const TcontentRec entry = contentRecord({}, {}, {}, {}, {}, {}, {}, QStringLiteral("Seen on the desktop"));
    harness.maker.makeCurrentPdfWithInfo(filledPicture(96, 96), TsourceFileRec(), entry);
    const PdfRecording& recording = harness.recording();
    EXPECT_EQ(yOf(recording, "Thumbnail Comment"), 226);
    EXPECT_EQ(yOf(recording, "Seen on the desktop"), 256);
    EXPECT_EQ(recording.of(PdfOp::Line).at(0).y, 276 + 15);
}

TEST(OneThumbnailPdf, ContentRunningOntoASecondPageGetsNoClosingPage)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(0));
    QString comment;
    for (int i = 1; i <= 40; ++i)
        comment += QStringLiteral("Line %1\n").arg(i);
    const TcontentRec entry = contentRecord({}, {}, {}, {}, {}, {}, {}, comment);
    EXPECT_FALSE(harness.maker.makeCurrentPdfWithInfo(filledPicture(96, 96), TsourceFileRec(), entry).isEmpty());
    EXPECT_EQ(harness.recording().pages, 2);
    EXPECT_TRUE(harness.recording().of(PdfOp::Shrink).empty());
    const PdfOp last = harness.recording().of(PdfOp::Text).back();
    EXPECT_EQ(last.text, QStringLiteral("Line 40"));
    EXPECT_EQ(last.page, 2);
}

TEST(OneThumbnailPdf, InfoInCommentAddsANoteAboveThePictureCornerAtTopMargin40)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(1));
    const TcontentRec entry = contentRecord("3", {}, {}, ".jpg", {}, {}, {});
    EXPECT_FALSE(harness.maker.makeCurrentPdfWithComment(filledPicture(96, 96), TsourceFileRec(), entry).isEmpty());
    const PdfRecording& recording = harness.recording();
    EXPECT_EQ(yOf(recording, "T"), 40);
    EXPECT_EQ(yOf(recording, "Source File Details"), 40 + 24 + 24 + 20);
    const PdfOp image = recording.of(PdfOp::Image).at(0);
    EXPECT_EQ(rectOf(image), QRectF(238, 150, 96, 96));
    const auto notes = recording.of(PdfOp::Note);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(rectOf(notes[0]), QRectF(QPointF(329, 133), QPointF(339, 143)));
    EXPECT_EQ(notes[0].text,
              QStringLiteral("Thumbnail Info\r\nOriginal Number: 3\r\nFile Extension: .jpg\r\n"
                             "Image Dimension: 96x96\r\n"));
    EXPECT_EQ(harness.maker.topMargin, 30) << "the margin of 40 holds for that document only";

    // The next document of the same maker starts at 30 again.
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(0));
    harness.maker.makeCurrentPdfWithInfo(filledPicture(96, 96), TsourceFileRec(), TcontentRec());
    EXPECT_EQ(yOf(harness.recording(), "T"), 30);
}

TEST(OneThumbnailPdf, ThumbnailsOnlyShrinksALargePictureIntoThe512BoxWithoutNote)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.maker.setUp(harness.folder.path(), setupOfKind(2));
    const TsourceFileRec source = sourceRecord("/cases/", "thumbcache_1024.db", {}, {}, {}, {});
    EXPECT_FALSE(harness.maker.makeCurrentPdfWithComment(filledPicture(600, 800), source, TcontentRec()).isEmpty());
    const PdfRecording& recording = harness.recording();
    EXPECT_EQ(yOf(recording, "T"), 30);
    EXPECT_EQ(recording.texts(),
              QStringList({"T", "Source File Details", "File Name: thumbcache_1024.db", "Directory Name: /cases/"}));
    // Source block at 98: heading, then two lines from 120; the picture 20 below them.
    EXPECT_EQ(rectOf(recording.of(PdfOp::Image).at(0)), QRectF(94, 170, 384, 512));
    EXPECT_TRUE(recording.of(PdfOp::Note).empty());
    EXPECT_TRUE(recording.of(PdfOp::Line).empty());
}

} // namespace
