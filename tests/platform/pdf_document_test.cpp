#include "platform/jpeg_codec.h"
#include "platform/pdf_document.h"
#include "support/jpeg_variants.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::PdfFontStyle;

#define REQUIRE_PDF_TOOLS()                                                                                            \
    if (!pdfToolAvailable(QStringLiteral("pdfinfo")) || !pdfToolAvailable(QStringLiteral("qpdf")))                     \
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
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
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
    EXPECT_TRUE(info.value("Page size").startsWith(QStringLiteral("595 x 842")))
        << info.value("Page size").toStdString();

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
    document->drawText(50, 50,
                       QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b") + QChar(0)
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
    EXPECT_TRUE(info.value("Page 3 size").startsWith(QStringLiteral("1 x 1 pts")))
        << info.value("Page 3 size").toStdString();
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
        return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30
            && std::abs(a.blue() - b.blue()) < 30;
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
    EXPECT_TRUE(objects.contains("<" + contents.toHex() + ">")
                || objects.contains("<" + contents.toHex().toUpper() + ">"))
        << objects.constData();
    EXPECT_TRUE(QString::fromLatin1(objects).contains(
        QRegularExpression(QStringLiteral("/C \\[\\s*0\\.50196\\s+0\\.50196\\s+0\\.50196\\s*\\]"))))
        << "grey";
    static const QRegularExpression rect(
        QStringLiteral("/Rect \\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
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

TEST(PdfDocument, FitPdfTextCutsWithAnEllipsisNeverSplittingAPair)
{
    using platform::fitPdfText;
    using platform::kMaxPdfTextUnits;
    const QString ellipsis(QChar(0x2026));
    const QString full(kMaxPdfTextUnits, QLatin1Char('a'));
    EXPECT_EQ(fitPdfText(QStringLiteral("short")), QStringLiteral("short"));
    EXPECT_EQ(fitPdfText(full), full) << "a text exactly at the limit stays whole";
    const QString cut = fitPdfText(full + QLatin1Char('b'));
    EXPECT_EQ(cut.size(), kMaxPdfTextUnits);
    EXPECT_EQ(cut, full.left(kMaxPdfTextUnits - 1) + ellipsis);
    // A pair whose low half would be the first unit cut goes whole.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QString straddling = QString(kMaxPdfTextUnits - 2, QLatin1Char('a')) + pair + QStringLiteral("tail");
    EXPECT_EQ(fitPdfText(straddling), QString(kMaxPdfTextUnits - 2, QLatin1Char('a')) + ellipsis);
    const QString huge(4 * 1024 * 1024, QLatin1Char('x'));
    EXPECT_EQ(fitPdfText(huge).size(), kMaxPdfTextUnits);
}

// Texts of any length: the information, a note and a line of 100,000 characters are written cut, the
// document is saved and the tools find nothing wrong with it.
TEST(PdfDocument, TextsLongerThanAStringHoldsAreWrittenCut)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    QString name;
    for (int i = 0; name.size() < 100000; ++i)
        name += QStringLiteral("Дело%1_").arg(i);
    document->setInformation({name, name, name, name});
    document->setFont(PdfFontStyle::Regular, 12);
    document->drawText(30, 30, name);
    document->addNote(QRectF(100, 100, 10, 10), name);
    const QString path = saveTo(*document, folder, QStringLiteral("long.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();

    const auto info = pdfInfo(path);
    const QString expected = name.left(platform::kMaxPdfTextUnits - 1) + QChar(0x2026);
    for (const char* key : {"Title", "Author", "Subject", "Keywords"})
        EXPECT_EQ(info.value(key), expected) << key;
    EXPECT_TRUE(pdfText(path).startsWith(QStringLiteral("Дело0_Дело1_Дело2_")));
    EXPECT_EQ(pdfComplaints(path), QString());
    EXPECT_EQ(document->replacedCharacters(), 0);
}

// The characters the font has no glyph for show a mark that can be seen and read: the replacement
// character, drawn, extracted as such, and counted.
TEST(PdfDocument, CharactersWithoutAGlyphShowTheReplacementMark)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    document->setFont(PdfFontStyle::Regular, 20);
    // U+6F22 and U+2F00 are in the basic plane but not in DejaVu Sans; U+1F600 lies beyond it.
    document->drawText(50, 50, QStringLiteral("a") + QChar(0x6F22) + QStringLiteral("b"));
    document->drawText(50, 150, QString::fromUcs4(U"\U0001F600"));
    document->setFont(PdfFontStyle::Bold, 20);
    document->drawText(50, 250, QStringLiteral("c") + QChar(0x2F00) + QStringLiteral("\td"));
    EXPECT_EQ(document->replacedCharacters(), 3) << "a tab is a blank, not a lost character";
    const QString path = saveTo(*document, folder, QStringLiteral("glyphs.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();

    const QStringList lines = pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(lines.at(1), QStringLiteral("\uFFFD"));
    EXPECT_EQ(lines.at(2).simplified(), QStringLiteral("c\uFFFD d"));
    EXPECT_EQ(pdfComplaints(path), QString());

    // The mark is ink on the page where the emoji was asked for.
    const QString png = folder.filePath(QStringLiteral("glyphs"));
    ASSERT_EQ(runPdfTool(QStringLiteral("pdftoppm"), {"-png", "-r", "72", "-singlefile", path, png}).exitCode, 0);
    const QImage page(png + QStringLiteral(".png"));
    int ink = 0;
    for (int y = 150; y < 175; ++y)
        for (int x = 50; x < 75; ++x)
            ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 30);
}

// Every drawn character reads back as itself through the document's ToUnicode map, and poppler takes
// the map without a warning.
TEST(PdfDocument, DrawnTextReadsBackThroughAValidToUnicodeMap)
{
    REQUIRE_PDF_TOOLS();
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    const QString text = QStringLiteral("Abc \u00E9\u00DF \u0416\u0436 \u03A9 \u20AC \u2192 \u05D0 \uFB01");
    document->setFont(PdfFontStyle::Regular, 12);
    document->drawText(40, 40, text);
    document->setFont(PdfFontStyle::Bold, 12);
    document->drawText(40, 80, text);
    const QString path = saveTo(*document, folder, QStringLiteral("map.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();
    const ToolRun extracted = runPdfTool(QStringLiteral("pdftotext"), {"-enc", "UTF-8", path, "-"});
    EXPECT_EQ(extracted.err, QString());
    const QStringList lines = extracted.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    for (const int i : {0, 1}) {
        // The Hebrew letter is read right to left on its own; the rest comes in order.
        EXPECT_TRUE(lines.at(i).startsWith(QStringLiteral("Abc \u00E9\u00DF \u0416\u0436 \u03A9 \u20AC \u2192")))
            << lines.at(i).toStdString();
        EXPECT_TRUE(lines.at(i).contains(QChar(0x05D0)));
    }
    EXPECT_EQ(pdfComplaints(path), QString());
    EXPECT_EQ(document->replacedCharacters(), 0);
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Where the frame header's fields lie in a JPEG of jpegOfShape: after the first C0 or C2 marker.
qsizetype frameHeaderAt(const QByteArray& jpeg)
{
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (static_cast<quint8>(jpeg[i]) == 0xFF
            && (static_cast<quint8>(jpeg[i + 1]) == 0xC0 || static_cast<quint8>(jpeg[i + 1]) == 0xC2))
            return i;
    return -1;
}

// JPEG data go into the document byte for byte; data that the library or a reader would take otherwise
// than the program draws them are refused without harm to the document.
TEST(PdfDocument, JpegDataGoInByteForByteOrAreRefusedHarmlessly)
{
    REQUIRE_PDF_TOOLS();
    const QByteArray baseline = jpegOfShape(JpegShape::Baseline, 64, 48);
    const qsizetype sof = frameHeaderAt(baseline);
    ASSERT_GT(sof, 0);
    struct Case {
        const char* what;
        QByteArray jpeg;
        QSize size;
        bool taken;
    };
    const QByteArray filled = baseline.left(2) + QByteArray("\xFF", 1) + baseline.mid(2);
    const std::vector<Case> cases = {
        {"baseline", baseline, {64, 48}, true},
        {"progressive", jpegOfShape(JpegShape::Progressive, 40, 30), {40, 30}, true},
        {"without JFIF header", jpegOfShape(JpegShape::Bare, 33, 17), {33, 17}, true},
        {"restart markers", jpegOfShape(JpegShape::RestartMarkers, 64, 48), {64, 48}, true},
        {"another size than shown", baseline, {48, 64}, false},
        {"12-bit samples", withByte(baseline, sof + 4, 12), {64, 48}, false},
        {"four components", withByte(baseline, sof + 9, 4), {64, 48}, false},
        {"arithmetic coding", withByte(baseline, sof + 1, static_cast<char>(0xC9)), {64, 48}, false},
        {"lossless", withByte(baseline, sof + 1, static_cast<char>(0xC3)), {64, 48}, false},
        {"fill byte before a marker", filled, {64, 48}, false},
        {"cut before the frame header", baseline.left(sof + 6), {64, 48}, false},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'), {64, 48}, false},
        {"nothing", QByteArray(), {64, 48}, false},
    };
    QTemporaryDir folder;
    auto document = platform::makeHaruPdfDocument();
    QList<QByteArray> taken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int image = document->addJpegData(c.jpeg, c.size);
        EXPECT_EQ(image >= 0, c.taken);
        ASSERT_FALSE(document->failed()) << document->error().toStdString();
        if (image >= 0) {
            document->drawImage(image, 30 + 70 * taken.size(), 30, c.size.width(), c.size.height());
            taken << c.jpeg;
        }
    }
    const QString path = saveTo(*document, folder, QStringLiteral("jpeg.pdf"));
    ASSERT_FALSE(path.isEmpty()) << document->error().toStdString();
    EXPECT_EQ(pdfImageStreams(path), taken);
    EXPECT_EQ(pdfComplaints(path), QString());
}

} // namespace
