#include "../report_fixture.h"
#include "pdf_maker_harness.h"
#include "support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

#define REQUIRE_PDF_TOOLS()                                                                                            \
    if (!pdfToolAvailable(QStringLiteral("pdfinfo")) || !pdfToolAvailable(QStringLiteral("qpdf")))                     \
    GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/packages.txt)"

PdfSetup cyrillicSetup(int kind)
{
    PdfSetup setup;
    setup.kind = kind;
    setup.title = QStringLiteral("Отчёт по делу");
    setup.author = QStringLiteral("Автор Иванов");
    setup.subject = QStringLiteral("Тема отчёта");
    setup.keywords = QStringLiteral("ключ, кэш");
    return setup;
}

// A picture of one strong colour, easy to find on a render.
QImage framedPicture()
{
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 20));
    return picture;
}

// The rectangle that the picture's red covers on a 72 dpi render of a page.
QRect redArea(const QString& pdf, const QString& pngBase, int pageNumber = 1)
{
    const QString number = QString::number(pageNumber);
    runPdfTool(QStringLiteral("pdftoppm"),
               {"-png", "-r", "72", "-f", number, "-l", number, "-singlefile", pdf, pngBase});
    const QImage page(pngBase + QStringLiteral(".png"));
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 70 && c.blue() < 70)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// With PELLUCID_PDF_SAMPLES naming a folder, the written documents are copied there to be looked at.
void keepSample(const QString& path, const QString& name)
{
    const QString folder = qEnvironmentVariable("PELLUCID_PDF_SAMPLES");
    if (!folder.isEmpty())
        QFile::copy(path, folder + QLatin1Char('/') + name);
}

// Whether the texts come in this order in the extracted text.
bool inOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts) {
        at = text.indexOf(part, at);
        if (at < 0)
            return false;
        at += part.size();
    }
    return true;
}

TEST(RealPdf, OneThumbnailDocumentsOfEachKind)
{
    REQUIRE_PDF_TOOLS();
    const TsourceFileRec source =
        sourceRecord(QStringLiteral("/cases/Иванов/"), QStringLiteral("thumbcache_256.db"), QStringLiteral("1048576"),
                     QStringLiteral("Windows 10"), QStringLiteral("12"), QStringLiteral("256x256"));
    const TcontentRec entry = contentRecord(
        QStringLiteral("5"), QStringLiteral("фото.jpg"), QStringLiteral("02.01.2024 10:00"), QStringLiteral(".jpg"),
        QStringLiteral("a1b2c3d4"), QStringLiteral("key-77"), {}, QStringLiteral("Найдено на рабочем столе"));
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(QStringLiteral("kind %1").arg(kind).toStdString());
        PdfMakerHarness harness(true);
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), cyrillicSetup(kind)));
        const QString path = kind == 0 ? harness.maker.makeCurrentPdfWithInfo(framedPicture(), source, entry)
                                       : harness.maker.makeCurrentPdfWithComment(framedPicture(), source, entry);
        ASSERT_FALSE(path.isEmpty()) << harness.dialogs.messageTexts().join(" | ").toStdString();
        keepSample(path, QStringLiteral("one-thumbnail-kind%1.pdf").arg(kind));

        const auto info = pdfInfo(path, 2);
        EXPECT_EQ(info.value("Pages"), QStringLiteral("2"));
        EXPECT_TRUE(info.value("Page 1 size").startsWith(QStringLiteral("595 x 842")));
        EXPECT_TRUE(info.value("Page 2 size").startsWith(QStringLiteral("1 x 1 pts")));
        EXPECT_EQ(info.value("Title"), QStringLiteral("Отчёт по делу"));
        EXPECT_EQ(info.value("Author"), QStringLiteral("Автор Иванов"));
        EXPECT_EQ(info.value("Subject"), QStringLiteral("Тема отчёта"));
        EXPECT_EQ(info.value("Keywords"), QStringLiteral("ключ, кэш"));

        const QString text = pdfText(path);
        QStringList expected = {"Отчёт по делу",
                                "Тема отчёта",
                                "Source File Details",
                                "File Name: thumbcache_256.db",
                                "Directory Name: /cases/Иванов/",
                                "Size: 1048576"};
        if (kind == 0)
            expected << "Thumbnail Info"
                     << "Original Name: фото.jpg"
                     << "Internal File Key:"
                     << "key-77"
                     << "Image Dimension: 120x90"
                     << "Thumbnail Comment"
                     << "Найдено на рабочем столе";
        EXPECT_TRUE(inOrder(text, expected)) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Thumbnail Info")), kind == 0);

        const QByteArray objects = pdfObjects(path);
        EXPECT_EQ(objects.count("/Subtype /Text"), kind == 1 ? 1 : 0);
        if (kind == 1) {
            QByteArray expectedContents("\xFE\xFF", 2);
            for (const QChar c : QStringLiteral("Thumbnail Info\r\nOriginal Number: 5")) {
                expectedContents.append(static_cast<char>(c.unicode() >> 8));
                expectedContents.append(static_cast<char>(c.unicode() & 0xFF));
            }
            EXPECT_TRUE(objects.toLower().contains(expectedContents.toHex())) << "UTF-16 contents with CR LF";
        }

        EXPECT_EQ(pdfComplaints(path), QString());

        // The picture shows at its own size (it fits both boxes), where the layout put it.
        const QRect red = redArea(path, harness.folder.filePath(QStringLiteral("page")));
        EXPECT_NEAR(red.width(), 120, 2);
        EXPECT_NEAR(red.height(), 90, 2);
        EXPECT_NEAR(red.left(), kind == 0 ? 30 + 68 : 30 + 196, 2);
    }
}

// The whole-report documents through libharu: information in Cyrillic, texts in order, one note per
// picture for kind 1, the pictures on the render, and the closing page when one page holds it all.
TEST(RealPdf, ReportDocumentsOfEachKind)
{
    REQUIRE_PDF_TOOLS();
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        PdfMakerHarness harness(true);
        harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
        ReportFixture report;
        report.open({{1, 1, QStringLiteral("снимок.jpg"), QStringLiteral("ref-1"), {}, {}},
                     {2, 1, QStringLiteral("b.jpg"), QStringLiteral("ref-2"), {}, {}}},
                    {{1, QStringLiteral("/cases/Иванов/"), QStringLiteral("thumbcache_idx.db"), 4096}});
        report.pictures = {{1, framedPicture()}, {2, framedPicture()}};
        QStringList errors;
        ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), cyrillicSetup(kind)));
        const QString path = kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors)
                                       : harness.maker.makePdfGrid(kind, 3, report.rows, errors);
        ASSERT_FALSE(path.isEmpty()) << harness.dialogs.messageTexts().join(" | ").toStdString();
        keepSample(path, QStringLiteral("report-kind%1.pdf").arg(kind));

        const auto info = pdfInfo(path, 2);
        EXPECT_EQ(info.value("Pages"), QStringLiteral("2"));
        EXPECT_TRUE(info.value("Page 2 size").startsWith(QStringLiteral("1 x 1 pts")));
        EXPECT_EQ(info.value("Title"), QStringLiteral("Отчёт по делу"));
        EXPECT_EQ(info.value("Author"), QStringLiteral("Автор Иванов"));
        EXPECT_EQ(info.value("Subject"), QStringLiteral("Тема отчёта"));
        EXPECT_EQ(info.value("Keywords"), QStringLiteral("ключ, кэш"));

        const QString text = pdfText(path);
        QStringList expected = {"Отчёт по делу", "Тема отчёта", "Source File Details", "File Name: thumbcache_idx.db",
                                "Directory Name: /cases/Иванов/"};
        if (kind == 0)
            expected << "Thumbnail Info"
                     << "Original Name: снимок.jpg"
                     << "Thumbnail Info"
                     << "Original Name: b.jpg";
        EXPECT_TRUE(inOrder(text, expected)) << text.toStdString();

        const QByteArray objects = pdfObjects(path);
        EXPECT_EQ(objects.count("/Subtype /Text"), kind == 1 ? 2 : 0);
        if (kind == 1) {
            QByteArray contents("\xFE\xFF", 2);
            for (const QChar c : QStringLiteral("Original Name:\r\nснимок.jpg"))
                contents.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
            EXPECT_TRUE(objects.toLower().contains(contents.mid(2).toHex())) << "UTF-16 note contents";
        }
        EXPECT_EQ(pdfComplaints(path), QString());
        // Both pictures show where the layout put them: kind 0 stacks them in 256 boxes, the grids put
        // them side by side in 170 boxes at leftMargin + 6 and + 188.
        const QRect red = redArea(path, harness.folder.filePath(QStringLiteral("page")));
        SCOPED_TRACE(QStringLiteral("red area %1,%2 %3x%4")
                         .arg(red.x())
                         .arg(red.y())
                         .arg(red.width())
                         .arg(red.height())
                         .toStdString());
        EXPECT_NEAR(red.left(), kind == 0 ? 30 + 68 : 36 + 25, 2);
        EXPECT_NEAR(red.width(), kind == 0 ? 120 : 218 + 25 + 120 - (36 + 25), 2);
        if (kind == 0)
            EXPECT_GT(red.height(), 2 * 90 + 30);
        else
            EXPECT_NEAR(red.height(), 90, 2);
    }
}

TEST(RealPdf, EncryptedDocumentOpensWithItsUserPassword)
{
    REQUIRE_PDF_TOOLS();
    PdfMakerHarness harness(true);
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    PdfSetup setup = cyrillicSetup(2);
    setup.encrypt = true;
    setup.userPassword = QStringLiteral("u");
    setup.ownerPassword = QStringLiteral("o");
    setup.permissions.copy = false;
    ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), setup));
    const QString path = harness.maker.makeCurrentPdfWithComment(framedPicture(), TsourceFileRec(), TcontentRec());
    ASSERT_FALSE(path.isEmpty());
    const ToolRun shown = runPdfTool(QStringLiteral("qpdf"), {"--show-encryption", "--password=u", path});
    EXPECT_TRUE(shown.out.contains(QStringLiteral("R = 3")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("extract for any purpose: not allowed")));
    const ToolRun info = runPdfTool(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", "-upw", "u", path});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Отчёт по делу")));
    EXPECT_NE(runPdfTool(QStringLiteral("pdfinfo"), {"-upw", "wrong", path}).exitCode, 0);
    EXPECT_EQ(pdfComplaints(path, QStringLiteral("u")), QString());
}

// What a document with long texts is made of: a report of one row, or that row as one thumbnail.
struct LongTexts {
    QString title; // the report's name
    QString subject; // the report's comment
    QString originalName;
    QString sourcePath;
    QString comment; // the thumbnail's
};

// Writes the document of `kind` through libharu, of the whole report or of its one thumbnail; the path,
// empty when none was written.
QString writeLongTextDocument(PdfMakerHarness& harness, int kind, bool whole, const LongTexts& texts)
{
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    PdfSetup setup = cyrillicSetup(kind);
    setup.title = texts.title;
    setup.subject = texts.subject;
    if (!harness.maker.setUp(harness.folder.path(), setup))
        return {};
    const QString cacheName = QStringLiteral("thumbcache_idx.db");
    if (whole) {
        ReportFixture report;
        report.open({{1, 1, texts.originalName, QStringLiteral("ref-1"), {}, {}}},
                    {{1, texts.sourcePath, cacheName, 4096}});
        report.pictures = {{1, framedPicture()}};
        QStringList errors;
        return kind == 0 ? harness.maker.makePdfWithInfo(report.rows, errors)
                         : harness.maker.makePdfGrid(kind, 3, report.rows, errors);
    }
    const TsourceFileRec source = sourceRecord(texts.sourcePath, cacheName, QStringLiteral("4096"), {}, {}, {});
    const TcontentRec entry = contentRecord(QStringLiteral("1"), texts.originalName, {}, {}, {}, {}, {}, texts.comment);
    return kind == 0 ? harness.maker.makeCurrentPdfWithInfo(framedPicture(), source, entry)
                     : harness.maker.makeCurrentPdfWithComment(framedPicture(), source, entry);
}

QString kindTrace(int kind, bool whole)
{
    return QStringLiteral("kind %1, %2").arg(kind).arg(whole ? "report" : "one thumbnail");
}

// A report name and comment of 100,000 characters (a store file can hold them) with an emoji, in every
// field: every kind of document is written, its information and drawn texts cut with an ellipsis, the
// emoji shown as the replacement mark and logged once for the document.
TEST(RealPdf, NamesAndCommentsOfAnyLengthWriteEveryKind)
{
    REQUIRE_PDF_TOOLS();
    const QString emoji = QString::fromUcs4(U"\U0001F4F7");
    QString name = QStringLiteral("Case ") + emoji + QStringLiteral(" ");
    while (name.size() < 100000)
        name += QStringLiteral("evidence_");
    const QString comment = QString(100000, QLatin1Char('c'));
    const QString cutName = platform::fitPdfText(name);
    ASSERT_TRUE(cutName.endsWith(QChar(0x2026)));
    for (const int kind : {0, 1, 2}) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(kindTrace(kind, whole).toStdString());
            PdfMakerHarness harness(true);
            const QString path = writeLongTextDocument(harness, kind, whole, {name, comment, name, name, comment});
            ASSERT_FALSE(path.isEmpty()) << harness.dialogs.messageTexts().join(" | ").toStdString();

            EXPECT_EQ(pdfInfo(path).value("Title"), QString(cutName).replace(emoji, QString(QChar(0xFFFD))));
            const QString text = pdfText(path);
            // Title lines are cut by character count, inside the words.
            EXPECT_TRUE(
                text.left(200).remove(QLatin1Char('\n')).startsWith(QStringLiteral("Case \uFFFD evidence_evidence_")));
            EXPECT_TRUE(text.contains(QChar(0x2026))) << "the drawn title ends cut";
            EXPECT_EQ(pdfComplaints(path), QString());
            qsizetype noted = 0;
            for (const auto& entry : harness.log.entries())
                noted += entry.message.contains(QStringLiteral("U+FFFD")) ? 1 : 0;
            EXPECT_EQ(noted, 1);
        }
    }
}

// A report name of 70,000 characters and a comment as long, of wide letters: every kind of document,
// whole report or one thumbnail, shows the start of both on its first page, cut with "…", and the first
// thumbnail on page 1 or 2; the document's properties keep as much of both as a PDF text holds.
TEST(RealPdf, LongReportNameAndCommentLeaveTheFirstThumbnailNearTheStart)
{
    REQUIRE_PDF_TOOLS();
    QString name = QStringLiteral("Case 117 ");
    while (name.size() < 70000)
        name += QStringLiteral("WMWMWMW_Evidence ");
    name.truncate(70000);
    QString comment = QStringLiteral("Seized ");
    while (comment.size() < 70000)
        comment += QStringLiteral("MWMWMWMW notes ");
    comment.truncate(70000);
    for (const int kind : {0, 1, 2}) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(kindTrace(kind, whole).toStdString());
            PdfMakerHarness harness(true);
            const QString path = writeLongTextDocument(
                harness, kind, whole, {name, comment, QStringLiteral("a.jpg"), QStringLiteral("/cases/117/"), {}});
            ASSERT_FALSE(path.isEmpty()) << harness.dialogs.messageTexts().join(" | ").toStdString();
            keepSample(path, QStringLiteral("long-name-kind%1-%2.pdf").arg(kind).arg(whole ? "report" : "one"));

            const auto info = pdfInfo(path);
            EXPECT_EQ(info.value("Title"), platform::fitPdfText(name));
            EXPECT_EQ(info.value("Subject"), platform::fitPdfText(comment));
            EXPECT_LE(info.value("Pages").toInt(), 3);

            const QString base = harness.folder.filePath(QStringLiteral("page"));
            EXPECT_TRUE(!redArea(path, base, 1).isEmpty() || !redArea(path, base, 2).isEmpty())
                << "the thumbnail shows on page 1 or 2";

            const ToolRun firstPage = runPdfTool(QStringLiteral("pdftotext"),
                                                 {"-enc", "UTF-8", "-f", "1", "-l", "1", path, QStringLiteral("-")});
            // Lines put together: the title is cut into lines inside its words.
            const QString text = QString(firstPage.out).remove(QLatin1Char('\n'));
            EXPECT_TRUE(inOrder(
                text,
                {"Case 117 WMWMWMW_Evidence", QString(QChar(0x2026)), "Seized MWMWMWMW notes", QString(QChar(0x2026))}))
                << text.left(2000).toStdString();
            EXPECT_EQ(pdfComplaints(path), QString());
        }
    }
}

} // namespace

namespace {

// A failure inside the PDF library (here: a picture that cannot become JPEG) ends the document: no file,
// the error box, no success message, nothing opened.
TEST(RealPdf, LibraryFailureLeavesNoFile)
{
    PdfMakerHarness harness(true);
    ASSERT_TRUE(harness.maker.setUp(harness.folder.path(), cyrillicSetup(0)));
    const QString name = harness.maker.fileName();
    EXPECT_TRUE(harness.maker.makeCurrentPdfWithInfo(QImage(), TsourceFileRec(), TcontentRec()).isEmpty());
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"Unable to Create: " + name}));
    EXPECT_TRUE(QDir(harness.folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(harness.shell.calls.empty());
    EXPECT_TRUE(harness.log.contains(QStringLiteral("JPEG")));
}

} // namespace
