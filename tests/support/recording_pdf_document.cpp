/*
 * Stands in for a PDF writer: every drawing call appends a PdfOp to a PdfRecording shared with the
 * factory, so tests can read back what was drawn after the document is gone. Setters only change
 * the font, colours and line width that later draw calls copy into their op, and each op is
 * stamped with the page count at that moment. Measuring is plain arithmetic on the set size, and
 * save either returns fixed bytes or fails on request.
 */
#include "support/recording_pdf_document.h"

#include <QStringList>

namespace {

// textHeight uses the span 928 − (−236) = 1164 units, so at 12 points a line is 13.968 points
// high.
constexpr double kAscent = 928; // DejaVu Sans, per 1000 units of the em
constexpr double kDescent = -236;

} // namespace

// Returns copies in recording order; an empty vector when no op of that kind was recorded.
std::vector<PdfOp> PdfRecording::of(PdfOp::Kind kind) const
{
    std::vector<PdfOp> found;
    for (const PdfOp& op : ops) {
        if (op.kind == kind)
            found.push_back(op);
    }
    return found;
}

QStringList PdfRecording::texts() const
{
    QStringList lines;
    for (const PdfOp& op : of(PdfOp::Text))
        lines.append(op.text);
    return lines;
}

RecordingPdfDocument::RecordingPdfDocument(std::shared_ptr<PdfRecording> recording) : recording_(std::move(recording))
{}

void RecordingPdfDocument::setInformation(const platform::PdfInformation& information)
{
    recording_->information = information;
}

// pages starts at 1, so ops drawn before any addPage land on page 1. The returned reference lives
// only until the next push_back may move the vector, which is why every caller fills it at once.
PdfOp& RecordingPdfDocument::record(PdfOp::Kind kind)
{
    PdfOp op;
    op.kind = kind;
    op.page = recording_->pages;
    recording_->ops.push_back(op);
    return recording_->ops.back();
}

void RecordingPdfDocument::addPage()
{
    // Counting before recording stamps the Page op with the new page's number; clearing shrunk_
    // gives the new page its full size again.
    ++recording_->pages;
    shrunk_ = false;
    record(PdfOp::Page);
}

int RecordingPdfDocument::pageCount() const
{
    return recording_->pages;
}
double RecordingPdfDocument::pageWidth() const
{
    // One point after shrinkPageToOnePoint, until the next addPage.
    return shrunk_ ? 1 : kPageWidth;
}
double RecordingPdfDocument::pageHeight() const
{
    return shrunk_ ? 1 : kPageHeight;
}

void RecordingPdfDocument::shrinkPageToOnePoint()
{
    shrunk_ = true;
    record(PdfOp::Shrink);
}

void RecordingPdfDocument::setFont(platform::PdfFontStyle style, double size)
{
    style_ = style;
    size_ = size;
}

double RecordingPdfDocument::textWidth(const QString& text) const
{
    // Counts UTF-16 units, so a character beyond U+FFFF weighs two. At size 10 with charWidth
    // 0.55, "abc" is 3 × 5.5 = 16.5; with fixedAdvance 4 it is 12 at any size.
    return text.size() * (fixedAdvance > 0 ? fixedAdvance : charWidth * size_);
}
double RecordingPdfDocument::textHeight() const
{
    return size_ * (kAscent - kDescent) / 1000;
}
void RecordingPdfDocument::setFillColor(QColor color)
{
    fill_ = color;
}

void RecordingPdfDocument::drawText(double x, double y, const QString& text)
{
    PdfOp& op = record(PdfOp::Text);
    op.x = x;
    op.y = y;
    op.text = text;
    // Each high surrogate stands for one character beyond U+FFFF; the count adds up over every
    // drawText of this document.
    for (qsizetype i = 0; i < text.size(); ++i)
        replaced_ += text.at(i).isHighSurrogate() ? 1 : 0;
    op.style = style_;
    op.size = size_;
    op.color = fill_;
}

void RecordingPdfDocument::setStrokeColor(QColor color)
{
    stroke_ = color;
}
void RecordingPdfDocument::setLineWidth(double width)
{
    lineWidth_ = width;
}

void RecordingPdfDocument::strokeLine(double x1, double y1, double x2, double y2)
{
    PdfOp& op = record(PdfOp::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = stroke_;
    op.lineWidth = lineWidth_;
}

qint64 RecordingPdfDocument::replacedCharacters() const
{
    return replaced_;
}

int RecordingPdfDocument::addJpegImage(const QImage& picture)
{
    // An empty placeholder keeps jpegData as long as images, so one index reaches both.
    recording_->images.push_back(picture.size());
    recording_->jpegData.emplace_back();
    return static_cast<int>(recording_->images.size() - 1);
}

int RecordingPdfDocument::addJpegData(QByteArrayView jpeg, QSize size)
{
    // A rejected stream adds nothing, so indexes stay dense, and -1 tells the caller no image was
    // made.
    if (!jpeg.startsWith(QByteArrayView("\xFF\xD8", 2)))
        return -1;
    recording_->images.push_back(size);
    recording_->jpegData.push_back(jpeg.toByteArray());
    return static_cast<int>(recording_->images.size() - 1);
}

void RecordingPdfDocument::drawImage(int image, double x, double y, double width, double height)
{
    PdfOp& op = record(PdfOp::Image);
    op.image = image;
    op.x = x;
    op.y = y;
    op.x2 = x + width;
    op.y2 = y + height;
}

void RecordingPdfDocument::addNote(const QRectF& rectangle, const QString& text)
{
    PdfOp& op = record(PdfOp::Note);
    op.x = rectangle.left();
    op.y = rectangle.top();
    op.x2 = rectangle.right();
    op.y2 = rectangle.bottom();
    op.text = text;
}

bool RecordingPdfDocument::failed() const
{
    return failed_;
}
QString RecordingPdfDocument::error() const
{
    return failed_ ? QStringLiteral("injected save failure") : QString();
}

std::optional<QByteArray> RecordingPdfDocument::save()
{
    // A failed save leaves saved false and makes error() return its text.
    if (failSave) {
        failed_ = true;
        return std::nullopt;
    }
    recording_->saved = true;
    return recordedPdfBytes();
}

std::function<std::unique_ptr<platform::PdfDocument>()> RecordingPdfFactory::maker()
{
    // The lambda keeps this, so the factory has to outlive the maker. failSave and fixedAdvance
    // are copied when each document is made, so later changes reach only later documents;
    // charWidth keeps its default of 0.55.
    return [this] {
        auto recording = std::make_shared<PdfRecording>();
        documents.push_back(recording);
        auto document = std::make_unique<RecordingPdfDocument>(recording);
        document->failSave = failSave;
        document->fixedAdvance = fixedAdvance;
        return document;
    };
}

QByteArray recordedPdfBytes()
{
    return QByteArrayLiteral("%PDF-1.4\n% recorded by the tests\n%%EOF\n");
}
