#include "platform/pdf_document.h"

#include "platform/jpeg_codec.h"
#include "platform/jpeg_frame.h"

#include <QFile>
#include <QPainter>

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// libharu writes each character as the UTF-16 unit of its code point, so a surrogate pair would come out
// as two broken halves; a NUL would end the C string early.
bool beyondOneUnit(const QString& text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// Which characters of the basic plane a face has glyphs for, asked of the font once per character.
class GlyphCoverage {
public:
    explicit GlyphCoverage(HPDF_FontDef face) : face_(face), known_(0x10000, Unknown) {}

    bool has(char16_t c)
    {
        uint8_t& state = known_[c];
        if (state == Unknown)
            state = face_ && HPDF_TTFontDef_GetGlyphid(face_, c) != 0 ? Has : Lacks;
        return state == Has;
    }

private:
    enum : uint8_t { Unknown, Has, Lacks };
    HPDF_FontDef face_;
    std::vector<uint8_t> known_;
};

// The text in the form libharu takes, each character it cannot carry as U+FFFD (counted in `replaced`).
// With the face's glyphs given, the text is to be drawn: characters the face lacks are replaced too, and
// control characters, which no face draws, become blanks.
QByteArray writableUtf8(const QString& text, GlyphCoverage* glyphs, qint64& replaced)
{
    QString writable;
    writable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (beyondOneUnit(text, i)) {
            writable.append(QChar::ReplacementCharacter);
            ++replaced;
            ++i;
        } else if (c.isSurrogate() || c.unicode() == 0) {
            writable.append(QChar::ReplacementCharacter);
            ++replaced;
        } else if (glyphs && c.unicode() < 0x20) {
            writable.append(QLatin1Char(' '));
        } else if (glyphs && !glyphs->has(c.unicode())) {
            writable.append(QChar::ReplacementCharacter);
            ++replaced;
        } else {
            writable.append(c);
        }
    }
    return writable.toUtf8();
}

// The code of each drawn character is its UTF-16 unit; this map says so for every code but the
// surrogate halves, which are never drawn. (The map libharu writes is its encoding CMap, which readers
// refuse as a ToUnicode map.) A bfrange may not cross a change of the first byte, hence one per row.
QByteArray identityToUnicodeMap()
{
    QByteArray ranges;
    int count = 0;
    QByteArray block;
    const auto flush = [&] {
        if (count == 0)
            return;
        ranges += QByteArray::number(count) + " beginbfrange\n" + block + "endbfrange\n";
        block.clear();
        count = 0;
    };
    for (int high = 0; high <= 0xFF; ++high) {
        if (high >= 0xD8 && high <= 0xDF)
            continue;
        const QByteArray row = QByteArray::number(high, 16).rightJustified(2, '0').toUpper();
        block += "<" + row + "00> <" + row + "FF> <" + row + "00>\n";
        if (++count == 100)
            flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n"
           "12 dict begin\n"
           "begincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n"
           "/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        + ranges
        + "endcmap\n"
          "CMapName currentdict /CMap defineresource pop\n"
          "end\n"
          "end\n";
}

// The picture size of the frame header that libharu's JPEG reader finds: the first baseline, extended or
// progressive frame. Empty for anything it would misread or that readers cannot show as the program
// does (12-bit samples, four components, arithmetic coding, fill bytes or markers without length before
// the frame).
std::optional<QSize> haruJpegFrameSize(QByteArrayView jpeg)
{
    const std::optional<JpegFrame> frame = jpegFrameHeader(jpeg);
    if (!frame || frame->marker > 0xC2 || frame->precision != 8 || (frame->components != 1 && frame->components != 3))
        return std::nullopt;
    return frame->size;
}

HPDF_REAL component(int value)
{
    return static_cast<HPDF_REAL>(value / 255.0);
}

class HaruPdfDocument final : public PdfDocument {
public:
    HaruPdfDocument() : pdf_(HPDF_New(&HaruPdfDocument::onError, this))
    {
        if (!pdf_) {
            fail(QStringLiteral("libharu could not start a document"));
            return;
        }
        HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
        HPDF_SetPageLayout(pdf_, HPDF_PAGE_LAYOUT_ONE_COLUMN);
        HPDF_UseUTFEncodings(pdf_);
        HPDF_SetCurrentEncoder(pdf_, "UTF-8");
        for (const PdfFontStyle style : {PdfFontStyle::Regular, PdfFontStyle::Bold})
            loadFont(style);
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
            HPDF_SetInfoAttr(pdf_, type, writableUtf8(fitPdfText(*text), nullptr, replaced_).constData());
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
        qint64 uncounted = 0;
        return HPDF_Page_TextWidth(page_, writableUtf8(fitPdfText(text), &glyphs(), uncounted).constData());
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
        HPDF_Page_TextOut(page_, x, pageHeight() - baseline,
                          writableUtf8(fitPdfText(text), &glyphs(), replaced_).constData());
        HPDF_Page_EndText(page_);
    }

    qint64 replacedCharacters() const override { return replaced_; }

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
        // JPEG has no transparency: transparent parts would keep whatever colour they hide (mostly
        // black), so the picture is laid on the white of the page first.
        const QByteArray jpeg = encodeJpeg(laidOn(picture, Qt::white), 100);
        if (jpeg.isEmpty()) {
            fail(QStringLiteral("the picture could not be encoded as JPEG"));
            return -1;
        }
        return addJpeg(jpeg, "the picture could not be added");
    }

    int addJpegData(QByteArrayView jpeg, QSize size) override
    {
        if (failed_)
            return -1;
        if (haruJpegFrameSize(jpeg) != size || jpeg.size() > std::numeric_limits<HPDF_UINT>::max())
            return -1;
        return addJpeg(jpeg, "the JPEG data could not be added");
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
        const HPDF_Rect rect{
            static_cast<HPDF_REAL>(rectangle.left()), static_cast<HPDF_REAL>(height - rectangle.bottom()),
            static_cast<HPDF_REAL>(rectangle.right()), static_cast<HPDF_REAL>(height - rectangle.top())};
        const HPDF_Annotation note = HPDF_Page_CreateTextAnnot(
            page_, rect, writableUtf8(fitPdfText(text), nullptr, replaced_).constData(), utf8_);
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
        static_cast<HaruPdfDocument*>(self)->fail(QStringLiteral("libharu error 0x%1 (detail %2)")
                                                      .arg(static_cast<uint>(error), 4, 16, QLatin1Char('0'))
                                                      .arg(detail));
    }

    void fail(const QString& why)
    {
        if (failed_)
            return;
        failed_ = true;
        error_ = why;
    }

    int addJpeg(QByteArrayView jpeg, const char* failure)
    {
        const HPDF_Image image = HPDF_LoadJpegImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE*>(jpeg.data()),
                                                           static_cast<HPDF_UINT>(jpeg.size()));
        if (failed_ || !image) {
            fail(QString::fromLatin1(failure));
            return -1;
        }
        images_.push_back(image);
        return static_cast<int>(images_.size() - 1);
    }

    void loadFont(PdfFontStyle style)
    {
        if (failed_)
            return;
        const QByteArray path = QFile::encodeName(dejaVuSansPath(style));
        const char* name = HPDF_LoadTTFontFromFile(pdf_, path.constData(), HPDF_TRUE);
        if (failed_ || !name)
            return fail(QStringLiteral("the font %1 could not be loaded").arg(QString::fromLocal8Bit(path)));
        const HPDF_Font font = HPDF_GetFont(pdf_, name, "UTF-8");
        const HPDF_FontDef face = HPDF_Doc_FindFontDef(pdf_, name);
        if (failed_ || !font || !face)
            return fail(QStringLiteral("the font %1 could not be used").arg(QString::fromLocal8Bit(path)));
        replaceToUnicodeMap(font);
        const size_t slot = style == PdfFontStyle::Bold ? 1 : 0;
        fonts_[slot] = font;
        glyphs_[slot] = std::make_unique<GlyphCoverage>(face);
    }

    void replaceToUnicodeMap(HPDF_Font font)
    {
        const auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
        if (failed_ || !map || !map->stream)
            return fail(QStringLiteral("the font has no character map to mend"));
        // The stream keeps its dictionary; only what it holds changes.
        HPDF_MemStream_FreeData(map->stream);
        static const QByteArray text = identityToUnicodeMap();
        HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE*>(text.constData()),
                          static_cast<HPDF_UINT>(text.size()));
    }

    // The coverage caches what it learns, so measuring fills it too.
    GlyphCoverage& glyphs() const { return *glyphs_[style_ == PdfFontStyle::Bold ? 1 : 0]; }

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
    std::unique_ptr<GlyphCoverage> glyphs_[2];
    qint64 replaced_ = 0;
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

QString fitPdfText(const QString& text)
{
    if (text.size() <= kMaxPdfTextUnits)
        return text;
    static const QString ellipsis = QString(QChar(0x2026));
    qsizetype keep = kMaxPdfTextUnits - ellipsis.size();
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + ellipsis;
}

QImage laidOn(const QImage& picture, QColor field)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(field);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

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
