#include "../report_fixture.h"
#include "pdf_maker_harness.h"
#include "platform/image_decoder.h"
#include "support/image_fixtures.h"
#include "support/jpeg_variants.h"
#include "support/pdf_tools.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

#define REQUIRE_PDF_TOOLS()                                                                                            \
    if (!pdfToolAvailable(QStringLiteral("pdfimages")) || !pdfToolAvailable(QStringLiteral("qpdf")))                   \
    GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/packages.txt)"

QImage decoded(const QByteArray& bytes)
{
    return platform::ImageDecoder(bytes).frame(0);
}

// A white disc on transparency, as the system's icons are drawn.
QImage whiteIconOnTransparency()
{
    QImage icon(96, 96, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(24, 24, 48, 48));
    return icon;
}

// The report documents of every kind embed a stored JPEG as it was stored: the document's image streams
// are the stored bytes, in walk order; a stored PNG is encoded anew.
TEST(PdfPictures, StoredJpegsAreTheDocumentsImageStreams)
{
    REQUIRE_PDF_TOOLS();
    const QMap<int, QByteArray> stored = {
        {1, jpegOfShape(JpegShape::Baseline, 96, 64, 3)},
        {2, jpegOfShape(JpegShape::Progressive, 50, 80, 5)},
        {4, fixtures::greyJpeg(30, 20, 90)},
        {3, fixtures::pngOf(decoded(jpegOfShape(JpegShape::Baseline, 40, 40, 7)))},
    };
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness(true);
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.open({{1, 1, QStringLiteral("a.jpg"), {}, {}, {}},
                     {2, 1, QStringLiteral("b.jpg"), {}, {}, {}},
                     {3, 1, QStringLiteral("c.png"), {}, {}, {}},
                     {4, 1, QStringLiteral("d.jpg"), {}, {}, {}}},
                    {{1, QStringLiteral("/cases/"), QStringLiteral("thumbcache_256.db"), 4096}});
        for (auto it = stored.begin(); it != stored.end(); ++it)
            report.pictures.insert(it.key(), decoded(it.value()));
        report.rows.readStoredBytes = [&stored](const report_store::ContentRow& row) { return stored.value(row.Id); };
        PdfSetup setup;
        setup.kind = kind;
        QStringList errors;
        ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), setup));
        const QString path = kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors)
                                       : harness.maker.makePdfGrid(kind, 3, report.rows, errors);
        ASSERT_FALSE(path.isEmpty()) << harness.dialogs.messageTexts().join(" | ").toStdString();

        const QList<QByteArray> streams = pdfImageStreams(path);
        ASSERT_EQ(streams.size(), 4);
        EXPECT_EQ(streams.at(0), stored.value(1));
        EXPECT_EQ(streams.at(1), stored.value(2));
        EXPECT_NE(streams.at(2), stored.value(3));
        EXPECT_EQ(streams.at(3), stored.value(4)) << "a grey JPEG too";
        EXPECT_EQ(pdfComplaints(path), QString());
    }
}

// The one-thumbnail documents take the stored bytes the same way; bytes of another size than the
// picture shown (a turned picture) are not embedded.
TEST(PdfPictures, OneThumbnailDocumentEmbedsTheStoredJpegOfTheShownPicture)
{
    REQUIRE_PDF_TOOLS();
    const QByteArray jpeg = jpegOfShape(JpegShape::Baseline, 120, 80, 9);
    const QImage picture = decoded(jpeg);
    const QTransform quarter = QTransform().rotate(90);
    struct Case {
        const char* what;
        QImage shown;
        int kind;
        bool embedded;
    };
    for (const Case& c : {Case{"with info", picture, 0, true}, Case{"with comment", picture, 1, true},
                          Case{"turned", picture.transformed(quarter), 2, false}}) {
        SCOPED_TRACE(c.what);
        PdfMakerHarness harness(true);
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        PdfSetup setup;
        setup.kind = c.kind;
        ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), setup));
        const QString path = c.kind == 0 ? harness.maker.makeCurrentPdfWithInfo(c.shown, {}, {}, jpeg)
                                         : harness.maker.makeCurrentPdfWithComment(c.shown, {}, {}, jpeg);
        ASSERT_FALSE(path.isEmpty());
        const QList<QByteArray> streams = pdfImageStreams(path);
        ASSERT_EQ(streams.size(), 1);
        EXPECT_EQ(streams.at(0) == jpeg, c.embedded);
    }
}

// White marks on transparency stand on a light grey field in the document, not on the white page; the
// stored picture itself is left as it is.
TEST(PdfPictures, TransparentPicturesShowOnALightGreyField)
{
    REQUIRE_PDF_TOOLS();
    PdfMakerHarness harness(true);
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    ReportFixture report;
    report.open({{1, 1, QStringLiteral("camera.png"), {}, {}, {}}},
                {{1, QStringLiteral("/c/"), QStringLiteral("x.db"), 1}});
    const QImage icon = whiteIconOnTransparency();
    report.pictures.insert(1, icon);
    const QImage before = icon.copy();
    PdfSetup setup;
    setup.kind = 2;
    QStringList errors;
    ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), setup));
    const QString path = harness.maker.makePdfGrid(2, 2, report.rows, errors);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(report.pictures.value(1), before);

    // Two per row: the first box starts at leftMargin + 6 = 36 and is 256 wide, so the 96-point picture
    // lies at x 116 to 212; its top is where the grid row starts.
    const QString png = harness.folder.filePath(QStringLiteral("page"));
    ASSERT_EQ(
        runPdfTool(QStringLiteral("pdftoppm"), {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", path, png})
            .exitCode,
        0);
    const QImage page(png + QStringLiteral(".png"));
    // The grey field: runs of light grey at least 20 points long (the edges of letters make none).
    const auto grey = [&page](int x, int y) { return std::abs(qGray(page.pixel(x, y)) - 0xD0) <= 8; };
    QRect field;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            int run = 0;
            while (x + run < page.width() && grey(x + run, y))
                ++run;
            if (run >= 20)
                field |= QRect(x, y, run, 1);
            x += run;
        }
    }
    ASSERT_FALSE(field.isEmpty()) << "no light grey on the page";
    EXPECT_NEAR(field.width(), 96, 2);
    EXPECT_NEAR(field.height(), 96, 2);
    EXPECT_NEAR(field.left(), 116, 2);
    // The white disc stands out of the grey in the middle of the field.
    EXPECT_GT(qGray(page.pixel(field.center())), 0xF0);
    EXPECT_NEAR(qGray(page.pixel(field.left() + 5, field.top() + 5)), 0xD0, 8);
}

} // namespace
