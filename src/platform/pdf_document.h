#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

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
    virtual double pageWidth() const = 0;  // of the current page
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
    // One line of text whose top is at y (its baseline lies at y + the font's ascent). Characters
    // the library cannot draw (beyond U+FFFF, NUL) are drawn as U+FFFD.
    virtual void drawText(double x, double y, const QString& text) = 0;

    virtual void setStrokeColor(QColor color) = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void strokeLine(double x1, double y1, double x2, double y2) = 0;

    // Adds the picture to the document as a JPEG of quality 100; the index for drawImage, or -1
    // when it could not be added (the document has then failed).
    virtual int addJpegImage(const QImage& picture) = 0;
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

// Where the embedded faces are read from.
QString dejaVuSansPath(PdfFontStyle style);

} // namespace platform
