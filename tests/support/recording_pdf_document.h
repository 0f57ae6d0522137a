#pragma once

#include "platform/pdf_document.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What a document was asked to draw, in order, with the page and the state each call found.
struct PdfOp {
    enum Kind { Page, Shrink, Text, Line, Image, Note };
    Kind kind = Text;
    int page = 0; // 1-based page the call landed on
    double x = 0, y = 0; // text: top-left; line: start; image and note: top-left of the rectangle
    double x2 = 0, y2 = 0; // line: end; image and note: right and bottom
    QString text;
    platform::PdfFontStyle style = platform::PdfFontStyle::Regular;
    double size = 0;
    QColor color; // text: fill colour; line: stroke colour
    double lineWidth = 0;
    int image = -1;
};

struct PdfRecording {
    platform::PdfInformation information;
    std::vector<PdfOp> ops;
    std::vector<QSize> images; // pictures added, by index
    std::vector<QByteArray> jpegData; // by index: the JPEG data added as they are, empty for an encoded picture
    int pages = 1;
    bool saved = false;

    std::vector<PdfOp> of(PdfOp::Kind kind) const;
    QStringList texts() const; // the drawn lines, in order
};

// A document that records instead of drawing. Text is measured as `charWidth` x size per character
// (DejaVu Sans averages about 0.55 em); the height uses DejaVu Sans's ascent and descent.
class RecordingPdfDocument final : public platform::PdfDocument {
public:
    explicit RecordingPdfDocument(std::shared_ptr<PdfRecording> recording);

    void setInformation(const platform::PdfInformation& information) override;
    void addPage() override;
    int pageCount() const override;
    double pageWidth() const override;
    double pageHeight() const override;
    void shrinkPageToOnePoint() override;
    void setFont(platform::PdfFontStyle style, double size) override;
    double textWidth(const QString& text) const override;
    double textHeight() const override;
    void setFillColor(QColor color) override;
    void drawText(double x, double y, const QString& text) override;
    qint64 replacedCharacters() const override; // the drawn characters beyond U+FFFF
    void setStrokeColor(QColor color) override;
    void setLineWidth(double width) override;
    void strokeLine(double x1, double y1, double x2, double y2) override;
    int addJpegImage(const QImage& picture) override;
    int addJpegData(QByteArrayView jpeg, QSize size) override; // taken when it starts as a JPEG does
    void drawImage(int image, double x, double y, double width, double height) override;
    void addNote(const QRectF& rectangle, const QString& text) override;
    bool failed() const override;
    QString error() const override;
    std::optional<QByteArray> save() override;

    double charWidth = 0.55; // em per character
    double fixedAdvance = 0; // when above 0: points per character whatever the size
    bool failSave = false;

private:
    PdfOp& record(PdfOp::Kind kind);

    std::shared_ptr<PdfRecording> recording_;
    platform::PdfFontStyle style_ = platform::PdfFontStyle::Regular;
    double size_ = 12;
    QColor fill_ = Qt::black;
    QColor stroke_ = Qt::black;
    double lineWidth_ = 1;
    bool shrunk_ = false;
    qint64 replaced_ = 0;
    bool failed_ = false;
};

// Hands the maker recording documents and keeps what each recorded.
struct RecordingPdfFactory {
    std::vector<std::shared_ptr<PdfRecording>> documents;
    bool failSave = false;
    double fixedAdvance = 0;

    std::function<std::unique_ptr<platform::PdfDocument>()> maker();
    const PdfRecording& last() const { return *documents.back(); }
};

// The bytes a saved recording document gives.
QByteArray recordedPdfBytes();
