#include "platform/pdf_document.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::PdfFontStyle;

#define REQUIRE_PDF_TOOLS()                                                                            \
    if (!pdfToolAvailable(QStringLiteral("pdfinfo")) || !pdfToolAvailable(QStringLiteral("qpdf")))      \
    GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/packages.txt)"

QString saveTo(platform::PdfDocument& document, const QTemporaryDir& folder, const QString& name)
{
    const std::optional<QByteArray> bytes = document.save();
    if (!bytes)
        return {};
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return {};
    return path;
}

// Word boxes of pdftotext -bbox: text -> (xMin, yMin), top-left based like the adapter.
QMap<QString, QPointF> wordCorners(const QString& path)
{
    const ToolRun run = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    QMap<QString, QPointF> corners;
    for (auto it = word.globalMatch(run.out); it.hasNext();) {
        const auto match = it.next();
        corners.insert(match.captured(3), QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return corners;
}

TEST(PdfDocument, TextLandsAtTopLeftCoordinatesWithInformationInUtf16)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    document->setInformation({QStringLiteral("Автор"), QStringLiteral("Заголовок"), QStringLiteral("Тема ü"),
                              QStringLiteral("ключ, слово")});
    EXPECT_EQ(document->pageCount(), 1);
    EXPECT_EQ(QSizeF(document->pageWidth(), document->pageHeight()), QSizeF(595, 842));
    document->setFont(PdfFontStyle::Bold, 20);
    document->drawText(50, 100, QStringLiteral("Привет"));
    document->setFont(PdfFontStyle::Regular, 12);
    document->drawText(300, 700, QStringLiteral("мир"));
    const QString path = saveTo(*document, folder, QStringLiteral("text.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();

    const auto info = pdfInfo(path);
    EXPECT_EQ(info.value("Author"), QStringLiteral("Автор"));
    EXPECT_EQ(info.value("Title"), QStringLiteral("Заголовок"));
    EXPECT_EQ(info.value("Subject"), QStringLiteral("Тема ü"));
    EXPECT_EQ(info.value("Keywords"), QStringLiteral("ключ, слово"));
    EXPECT_EQ(info.value("Pages"), QStringLiteral("1"));
    EXPECT_TRUE(info.value("Page size").startsWith(QStringLiteral("595 x 842"))) << info.value("Page size").toStdString();

    const auto corners = wordCorners(path);
    ASSERT_TRUE(corners.contains(QStringLiteral("Привет"))) << corners.keys().join(',').toStdString();
    EXPECT_NEAR(corners.value(QStringLiteral("Привет")).x(), 50, 1);
    EXPECT_NEAR(corners.value(QStringLiteral("Привет")).y(), 100, 1.5);
    EXPECT_NEAR(corners.value(QStringLiteral("мир")).x(), 300, 1);
    EXPECT_NEAR(corners.value(QStringLiteral("мир")).y(), 700, 1.5);
}

TEST(PdfDocument, MeasuresInTheSelectedFont)
{
    auto document = platform::makeHaruPdfDocument();
    document->setFont(PdfFontStyle::Regular, 12);
    const double narrow = document->textWidth(QStringLiteral("iiii"));
    const double wide = document->textWidth(QStringLiteral("WWWW"));
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow);
    EXPECT_NEAR(document->textWidth(QStringLiteral("iiiiWWWW")), narrow + wide, 0.01);
    const double height12 = document->textHeight();
    // DejaVu Sans: ascent minus descent is a little more than one em.
    EXPECT_GT(height12, 12);
    EXPECT_LT(height12, 15);
    document->setFont(PdfFontStyle::Bold, 24);
    EXPECT_NEAR(document->textHeight(), 2 * height12, 0.01);
    EXPECT_GT(document->textWidth(QStringLiteral("WWWW")), 2 * wide) << "bold is wider";
    EXPECT_FALSE(document->failed());
}

TEST(PdfDocument, CharactersBeyondTheBasicPlaneAreDrawnAsReplacement)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    document->setFont(PdfFontStyle::Regular, 12);
    document->drawText(50, 50, QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b") + QChar(0)
                                   + QStringLiteral("c"));
    // Letters the font lacks are not an error: the document is still written.
    document->drawText(50, 80, QStringLiteral("漢字 ok"));
    EXPECT_GT(document->textWidth(QStringLiteral("漢字")), 0);
    const QString path = saveTo(*document, folder, QStringLiteral("plane.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();
    const QStringList lines = pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("a\uFFFDb\uFFFDc"));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("ok")));
}

TEST(PdfDocument, OnePointClosingPageAndFontCarriedOntoNewPages)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    document->setFont(PdfFontStyle::Regular, 12);
    document->addPage();
    // No font is selected on the new page; drawing must still work.
    document->drawText(40, 40, QStringLiteral("second"));
    document->addPage();
    document->shrinkPageToOnePoint();
    EXPECT_EQ(QSizeF(document->pageWidth(), document->pageHeight()), QSizeF(1, 1));
    const QString path = saveTo(*document, folder, QStringLiteral("pages.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();
    const auto info = pdfInfo(path, 3);
    EXPECT_EQ(info.value("Pages"), QStringLiteral("3"));
    EXPECT_TRUE(info.value("Page 2 size").startsWith(QStringLiteral("595 x 842")));
    EXPECT_TRUE(info.value("Page 3 size").startsWith(QStringLiteral("1 x 1 pts"))) << info.value("Page 3 size").toStdString();
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("second")));
}

TEST(PdfDocument, PictureAndLineShowWhereAsked)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const int image = document->addJpegImage(picture);
    EXPECT_EQ(image, 0);
    document->drawImage(image, 100, 200, 128, 64);
    // Transparent parts show the page, not the colour they hide.
    QImage halfTransparent(40, 40, QImage::Format_ARGB32);
    halfTransparent.fill(QColor(0, 0, 0, 0));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x)
            halfTransparent.setPixelColor(x, y, QColor(0, 160, 0));
    }
    document->drawImage(document->addJpegImage(halfTransparent), 400, 100, 40, 40);
    document->setStrokeColor(QColor(255, 0, 0));
    document->setLineWidth(2);
    document->strokeLine(30, 400, 565, 400);
    const QString path = saveTo(*document, folder, QStringLiteral("picture.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();

    const QString png = folder.filePath(QStringLiteral("page"));
    ASSERT_EQ(runPdfTool(QStringLiteral("pdftoppm"), {"-png", "-r", "72", "-singlefile", path, png}).exitCode, 0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(595, 842));
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 && std::abs(a.blue() - b.blue()) < 30;
    };
    EXPECT_TRUE(near(page.pixelColor(164, 232), Qt::blue));
    EXPECT_TRUE(near(page.pixelColor(102, 202), Qt::blue));
    EXPECT_TRUE(near(page.pixelColor(98, 198), Qt::white)) << "nothing outside the rectangle";
    EXPECT_TRUE(near(page.pixelColor(230, 266), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(420, 108), QColor(0, 160, 0)));
    EXPECT_TRUE(near(page.pixelColor(420, 132), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(300, 400), Qt::red));
    EXPECT_TRUE(near(page.pixelColor(300, 404), Qt::white));
}

TEST(PdfDocument, NoteIsAClosedGreyCommentWithUtf16Contents)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    document->addNote(QRectF(329, 133, 10, 10), QStringLiteral("Info\r\nИмя"));
    const QString path = saveTo(*document, folder, QStringLiteral("note.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();
    const QByteArray objects = pdfObjects(path);
    EXPECT_TRUE(objects.contains("/Subtype /Text"));
    EXPECT_TRUE(objects.contains("/Name /Comment"));
    EXPECT_TRUE(objects.contains("/Open false"));
    // UTF-16 big-endian with its mark; CR LF kept.
    const QByteArray contents = QByteArray("\xFE\xFF", 2) + QByteArray::fromHex("0049006E0066006F000D000A0418043C044F");
    EXPECT_TRUE(objects.contains("<" + contents.toHex() + ">") || objects.contains("<" + contents.toHex().toUpper() + ">"))
        << objects.constData();
    EXPECT_TRUE(QString::fromLatin1(objects).contains(
        QRegularExpression(QStringLiteral("/C \\[\\s*0\\.50196\\s+0\\.50196\\s+0\\.50196\\s*\\]"))))
        << "grey";
    static const QRegularExpression rect(QStringLiteral("/Rect \\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto match = rect.match(QString::fromLatin1(objects));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                     QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
              QRectF(QPointF(329, 842 - 143), QPointF(339, 842 - 133)));
}

TEST(PdfDocument, FirstFailureEndsTheDocument)
{
    auto document = platform::makeHaruPdfDocument();
    document->setFont(PdfFontStyle::Regular, 12);
    document->drawImage(3, 0, 0, 10, 10);
    EXPECT_TRUE(document->failed());
    const QString first = document->error();
    EXPECT_FALSE(first.isEmpty());
    document->addPage();
    document->drawText(10, 10, QStringLiteral("after"));
    EXPECT_EQ(document->error(), first) << "the first failure is the one kept";
    EXPECT_FALSE(document->save().has_value());
}

} // namespace
