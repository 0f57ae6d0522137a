#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// The most UTF-16 units one text of a document holds (its information, a note, a line): written with
// its byte-order mark it stays within the 32,767 bytes that PDF readers are built to take in one string.
constexpr qsizetype kMaxPdfTextUnits = 16382;

// The text as it stands when it fits; otherwise its start ending in "…", a surrogate pair never split.
// Costs no more than one copy of what is kept, however long the text.
QString fitPdfText(const QString& text);

enum class PdfFontStyle { Regular, Bold };

// What the viewer's document properties show.
struct PdfInformation {
    QString author;
    QString title;
    QString subject;
    QString keywords;
};

// One PDF document under construction. Coordinates are points from the top-left corner of the page,
// y growing downward; the adapter turns them into the PDF's bottom-left system. A document starts
// with one empty A4 page (595 x 842), which is the current page.
//
// The first failure of the library is kept and ends the document: every later call does nothing,
// and save() gives nothing back. Callers check failed() or the result of save() once at the end.
//
// Every text is cut by fitPdfText. A character the document cannot show as itself (one without a glyph
// in the font, one beyond U+FFFF, NUL) is drawn or written as U+FFFD and counted; other control
// characters in drawn text are blanks.
class PdfDocument {
public:
    static constexpr double kPageWidth = 595;
    static constexpr double kPageHeight = 842;

    virtual ~PdfDocument() = default;

    virtual void setInformation(const PdfInformation& information) = 0;

    // Appends an A4 page and makes it the current page. The font and fill colour selected last stay
    // in effect on it.
    virtual void addPage() = 0;
    virtual int pageCount() const = 0;
    virtual double pageWidth() const = 0; // of the current page
    virtual double pageHeight() const = 0; // of the current page
    // Makes the current page 1 x 1 point, the closing page of a document that would have one page.
    virtual void shrinkPageToOnePoint() = 0;

    // DejaVu Sans, regular or bold; there is no italic face.
    virtual void setFont(PdfFontStyle style, double size) = 0;
    // Width of the text in the selected font, in points.
    virtual double textWidth(const QString& text) const = 0;
    // size x (ascent - descent) / 1000 of the selected font.
    virtual double textHeight() const = 0;
    virtual void setFillColor(QColor color) = 0;
    // One line of text whose top is at y (its baseline lies at y + the font's ascent).
    virtual void drawText(double x, double y, const QString& text) = 0;
    // How many characters were drawn or written as U+FFFD so far.
    virtual qint64 replacedCharacters() const = 0;

    virtual void setStrokeColor(QColor color) = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void strokeLine(double x1, double y1, double x2, double y2) = 0;

    // Adds the picture to the document as a JPEG of quality 100; the index for drawImage, or -1
    // when it could not be added (the document has then failed).
    virtual int addJpegImage(const QImage& picture) = 0;
    // Adds JPEG data as they are, so that the document holds these very bytes, for a picture shown at
    // `size`. -1, the document unharmed, unless they are an 8-bit grey or colour baseline or progressive
    // JPEG of that size whose frame header the library finds.
    virtual int addJpegData(QByteArrayView jpeg, QSize size) = 0;
    // Draws an added picture scaled into the rectangle whose top-left corner is (x, y).
    virtual void drawImage(int image, double x, double y, double width, double height) = 0;

    // A closed grey comment note on the current page; the text keeps every character and line break.
    virtual void addNote(const QRectF& rectangle, const QString& text) = 0;

    virtual bool failed() const = 0;
    virtual QString error() const = 0;
    // The whole document; empty when it has failed. Ends the document.
    virtual std::optional<QByteArray> save() = 0;
};

// A document written by libharu with DejaVu Sans embedded; it fails at once when the fonts are missing.
std::unique_ptr<PdfDocument> makeHaruPdfDocument();

// The picture as it shows on a field of that colour: opaque, its transparent parts the field's colour.
QImage laidOn(const QImage& picture, QColor field);

// Where the embedded faces are read from.
QString dejaVuSansPath(PdfFontStyle style);

} // namespace platform
