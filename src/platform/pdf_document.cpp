#include "platform/pdf_document.h"

#include "platform/jpeg_codec.h"

#include <QFile>
#include <QPainter>

#include <hpdf.h>
#include <hpdf_pages.h>

#include <vector>

namespace platform {

namespace {

const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// libharu 2.3.0 writes one UTF-16 unit per character, so a surrogate pair would come out as two
// broken halves (it turns them into spaces); a NUL would end the C string early.
QByteArray drawableUtf8(const QString& text)
{
    QString drawable;
    drawable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            drawable.append(QChar::ReplacementCharacter);
            ++i;
        } else if (c.isSurrogate() || c.unicode() == 0) {
            drawable.append(QChar::ReplacementCharacter);
        } else {
            drawable.append(c);
        }
    }
    return drawable.toUtf8();
}

// JPEG has no transparency: transparent parts would keep whatever colour they hide (mostly black),
// so the picture is laid on the white of the page first.
QImage onWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

HPDF_REAL component(int value) { return static_cast<HPDF_REAL>(value / 255.0); }

class HaruPdfDocument final : public PdfDocument {
public:
    HaruPdfDocument()
        : pdf_(HPDF_New(&HaruPdfDocument::onError, this))
    {
        if (!pdf_) {
            fail(QStringLiteral("libharu could not start a document"));
            return;
        }
        HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
        HPDF_SetPageLayout(pdf_, HPDF_PAGE_LAYOUT_ONE_COLUMN);
        HPDF_UseUTFEncodings(pdf_);
        HPDF_SetCurrentEncoder(pdf_, "UTF-8");
        fonts_[0] = loadFont(PdfFontStyle::Regular);
        fonts_[1] = loadFont(PdfFontStyle::Bold);
        utf8_ = HPDF_GetEncoder(pdf_, "UTF-8");
        addPage();
    }

    ~HaruPdfDocument() override
    {
        if (pdf_)
            HPDF_Free(pdf_);
    }

    HaruPdfDocument(const HaruPdfDocument&) = delete;
    HaruPdfDocument& operator=(const HaruPdfDocument&) = delete;

    void setInformation(const PdfInformation& information) override
    {
        const std::pair<HPDF_InfoType, const QString*> fields[] = {
            {HPDF_INFO_AUTHOR, &information.author},
            {HPDF_INFO_TITLE, &information.title},
            {HPDF_INFO_SUBJECT, &information.subject},
            {HPDF_INFO_KEYWORDS, &information.keywords},
        };
        for (const auto& [type, text] : fields) {
            if (failed_)
                return;
            HPDF_SetInfoAttr(pdf_, type, drawableUtf8(*text).constData());
        }
    }

    void addPage() override
    {
        if (failed_)
            return;
        page_ = HPDF_AddPage(pdf_);
        if (failed_ || !page_)
            return fail(QStringLiteral("no page could be added"));
        ++pages_;
        HPDF_Page_SetWidth(page_, kPageWidth);
        HPDF_Page_SetHeight(page_, kPageHeight);
        // A new page has no font, and drawing text without one ends the document.
        applyFont();
        applyFill();
    }

    int pageCount() const override { return pages_; }

    double pageWidth() const override { return page_ && !failed_ ? HPDF_Page_GetWidth(page_) : kPageWidth; }
    double pageHeight() const override { return page_ && !failed_ ? HPDF_Page_GetHeight(page_) : kPageHeight; }

    void shrinkPageToOnePoint() override
    {
        if (failed_ || !page_)
            return;
        // HPDF_Page_SetWidth refuses anything below 3 points, so the media box is set directly.
        HPDF_Page_SetBoxValue(page_, "MediaBox", 2, 1);
        HPDF_Page_SetBoxValue(page_, "MediaBox", 3, 1);
    }

    void setFont(PdfFontStyle style, double size) override
    {
        style_ = style;
        size_ = size;
        applyFont();
    }

    double textWidth(const QString& text) const override
    {
        if (failed_ || !page_)
            return 0;
        return HPDF_Page_TextWidth(page_, drawableUtf8(text).constData());
    }

    double textHeight() const override
    {
        const HPDF_Font font = currentFont();
        if (failed_ || !font)
            return 0;
        return size_ * (HPDF_Font_GetAscent(font) - HPDF_Font_GetDescent(font)) / 1000.0;
    }

    void setFillColor(QColor color) override
    {
        fill_ = color;
        applyFill();
    }

    void drawText(double x, double y, const QString& text) override
    {
        const HPDF_Font font = currentFont();
        if (failed_ || !page_ || !font)
            return;
        const double baseline = y + size_ * HPDF_Font_GetAscent(font) / 1000.0;
        HPDF_Page_BeginText(page_);
        HPDF_Page_TextOut(page_, x, pageHeight() - baseline, drawableUtf8(text).constData());
        HPDF_Page_EndText(page_);
    }

    void setStrokeColor(QColor color) override
    {
        if (failed_ || !page_)
            return;
        HPDF_Page_SetRGBStroke(page_, component(color.red()), component(color.green()), component(color.blue()));
    }

    void setLineWidth(double width) override
    {
        if (failed_ || !page_)
            return;
        HPDF_Page_SetLineWidth(page_, width);
    }

    void strokeLine(double x1, double y1, double x2, double y2) override
    {
        if (failed_ || !page_)
            return;
        const double height = pageHeight();
        HPDF_Page_MoveTo(page_, x1, height - y1);
        HPDF_Page_LineTo(page_, x2, height - y2);
        HPDF_Page_Stroke(page_);
    }

    int addJpegImage(const QImage& picture) override
    {
        if (failed_)
            return -1;
        const QByteArray jpeg = encodeJpeg(onWhite(picture), 100);
        if (jpeg.isEmpty()) {
            fail(QStringLiteral("the picture could not be encoded as JPEG"));
            return -1;
        }
        const HPDF_Image image = HPDF_LoadJpegImageFromMem(
            pdf_, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()), static_cast<HPDF_UINT>(jpeg.size()));
        if (failed_ || !image) {
            fail(QStringLiteral("the picture could not be added"));
            return -1;
        }
        images_.push_back(image);
        return static_cast<int>(images_.size() - 1);
    }

    void drawImage(int image, double x, double y, double width, double height) override
    {
        if (failed_ || !page_)
            return;
        if (image < 0 || static_cast<size_t>(image) >= images_.size())
            return fail(QStringLiteral("no picture %1 in the document").arg(image));
        HPDF_Page_DrawImage(page_, images_[static_cast<size_t>(image)], x, pageHeight() - y - height, width, height);
    }

    void addNote(const QRectF& rectangle, const QString& text) override
    {
        if (failed_ || !page_)
            return;
        const double height = pageHeight();
        const HPDF_Rect rect{static_cast<HPDF_REAL>(rectangle.left()), static_cast<HPDF_REAL>(height - rectangle.bottom()),
                             static_cast<HPDF_REAL>(rectangle.right()), static_cast<HPDF_REAL>(height - rectangle.top())};
        const HPDF_Annotation note = HPDF_Page_CreateTextAnnot(page_, rect, drawableUtf8(text).constData(), utf8_);
        if (failed_ || !note)
            return fail(QStringLiteral("the note could not be added"));
        HPDF_TextAnnot_SetIcon(note, HPDF_ANNOT_ICON_COMMENT);
        HPDF_TextAnnot_SetOpened(note, HPDF_FALSE);
        HPDF_Annot_SetRGBColor(note, HPDF_RGBColor{component(0x80), component(0x80), component(0x80)});
    }

    bool failed() const override { return failed_; }
    QString error() const override { return error_; }

    std::optional<QByteArray> save() override
    {
        if (failed_)
            return std::nullopt;
        HPDF_SaveToStream(pdf_);
        if (failed_)
            return std::nullopt;
        const HPDF_UINT32 size = HPDF_GetStreamSize(pdf_);
        QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
        HPDF_UINT32 read = size;
        // Reading exactly what is there: asking for more would report the end of the stream as an error.
        if (size == 0 || HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &read) != HPDF_OK
            || read != size || failed_) {
            fail(QStringLiteral("the document could not be read back (%1 of %2 bytes)").arg(read).arg(size));
            return std::nullopt;
        }
        failed_ = true; // one document, one save
        error_ = QStringLiteral("the document has been saved");
        return bytes;
    }

private:
    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self)
    {
        static_cast<HaruPdfDocument*>(self)->fail(
            QStringLiteral("libharu error 0x%1 (detail %2)").arg(static_cast<uint>(error), 4, 16, QLatin1Char('0')).arg(detail));
    }

    void fail(const QString& why)
    {
        if (failed_)
            return;
        failed_ = true;
        error_ = why;
    }

    HPDF_Font loadFont(PdfFontStyle style)
    {
        if (failed_)
            return nullptr;
        const QByteArray path = QFile::encodeName(dejaVuSansPath(style));
        const char* name = HPDF_LoadTTFontFromFile(pdf_, path.constData(), HPDF_TRUE);
        if (failed_ || !name) {
            fail(QStringLiteral("the font %1 could not be loaded").arg(QString::fromLocal8Bit(path)));
            return nullptr;
        }
        return HPDF_GetFont(pdf_, name, "UTF-8");
    }

    HPDF_Font currentFont() const { return fonts_[style_ == PdfFontStyle::Bold ? 1 : 0]; }

    void applyFont()
    {
        const HPDF_Font font = currentFont();
        if (failed_ || !page_ || !font)
            return;
        HPDF_Page_SetFontAndSize(page_, font, size_);
    }

    void applyFill()
    {
        if (failed_ || !page_)
            return;
        HPDF_Page_SetRGBFill(page_, component(fill_.red()), component(fill_.green()), component(fill_.blue()));
    }

    HPDF_Doc pdf_ = nullptr;
    HPDF_Page page_ = nullptr;
    HPDF_Font fonts_[2] = {nullptr, nullptr};
    HPDF_Encoder utf8_ = nullptr;
    std::vector<HPDF_Image> images_;
    int pages_ = 0;
    PdfFontStyle style_ = PdfFontStyle::Regular;
    double size_ = 12;
    QColor fill_ = Qt::black;
    bool failed_ = false;
    QString error_;
};

} // namespace

QString dejaVuSansPath(PdfFontStyle style)
{
    return QString::fromLatin1(kDejaVuFolder)
        + (style == PdfFontStyle::Bold ? QStringLiteral("DejaVuSans-Bold.ttf") : QStringLiteral("DejaVuSans.ttf"));
}

std::unique_ptr<PdfDocument> makeHaruPdfDocument()
{
    return std::make_unique<HaruPdfDocument>();
}

} // namespace platform
