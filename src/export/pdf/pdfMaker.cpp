/*
 * Drives one PDF at a time through its frame and shared drawing helpers. setUp keeps the card and
 * a shown name, and beginDocument makes the document through the Services factory. endDocument
 * finishes it: it restores the top margin, logs replaced characters, pads to two pages, saves,
 * optionally encrypts, writes under a free number and shows the dialogs. Between beginDocument and
 * endDocument, document_ is non-null. pageLimit, ensureRoom, drawFittedImage, addPicture,
 * drawSeparator and selectFont all dereference it, so they may only run in that span.
 */
#include "export/pdf/pdfMaker.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "export/pdf/numbered_file.h"
#include "export/picture_field.h"
#include "platform/dialogs.h"
#include "platform/shell_open.h"

#include <QRect>

#include <cmath>
#include <exception>

namespace {

const QString kBaseName = QStringLiteral("report");
const QString kExtension = QStringLiteral(".pdf");

} // namespace

PdfMaker::PdfMaker(Services services) : services_(std::move(services)) {}

PdfMaker::~PdfMaker() = default;

bool PdfMaker::setUp(const QString& folder, const PdfSetup& setup)
{
    setup_ = setup;
    folder_ = folder;
    if (const auto name = numbered_file::makeUniqueFileName(folder, kBaseName, kExtension)) {
        fileName_ = *name;
        return true;
    }
    // With no free number the last name is kept, so the log line and the error box still name a
    // file.
    fileName_ = numbered_file::numberedName(folder, kBaseName, numbered_file::kLastNumber, kExtension);
    showUnableToCreate(QStringLiteral("every numbered name is taken"));
    return false;
}

platform::PdfDocument& PdfMaker::beginDocument()
{
    // Any earlier document still held is dropped here.
    document_ = services_.makeDocument();
    document_->setInformation({setup_.author, setup_.title, setup_.subject, setup_.keywords});
    return *document_;
}

void PdfMaker::setDocumentTopMargin(int margin)
{
    // Only the first override saves the standing margin; a second call before endDocument must not
    // save the overridden value as the standing one.
    if (!topMarginOverridden_) {
        standingTopMargin_ = topMargin;
        topMarginOverridden_ = true;
    }
    topMargin = margin;
}

QString PdfMaker::endDocument(bool bodyCompleted)
{
    // The margin is restored before the null check, so it comes back even when no document was
    // begun.
    if (topMarginOverridden_) {
        topMargin = standingTopMargin_;
        topMarginOverridden_ = false;
    }
    if (!document_)
        return {};
    // Moving the document out leaves document_ null on every return below, so documentOpen() turns
    // false and the document is destroyed when the method returns.
    const std::unique_ptr<platform::PdfDocument> document = std::move(document_);
    if (const qint64 replaced = document->replacedCharacters(); replaced > 0)
        logError(services_.log,
                 fileName_
                     + QStringLiteral(": %1 characters without a glyph in the font, or beyond what the document "
                                      "can carry, are shown as U+FFFD")
                           .arg(replaced),
                 LogCode::caught, fileName_);
    // When the library itself failed, its error text is shown; otherwise a generic reason.
    if (!bodyCompleted) {
        showUnableToCreate(document->failed() ? document->error()
                                              : QStringLiteral("the document could not be completed"));
        return {};
    }
    // Every document has at least two pages: a single page of content is followed by one of 1 x 1 points.
    if (document->pageCount() <= 1) {
        document->addPage();
        document->shrinkPageToOnePoint();
    }
    std::optional<QByteArray> bytes = document->save();
    if (!bytes) {
        showUnableToCreate(document->error());
        return {};
    }
    if (setup_.encrypt) {
        QString why;
        // Encryption works on the saved bytes; on failure `why` carries the reason and nothing is
        // written.
        bytes = platform::encryptPdf(*bytes, setup_.userPassword, setup_.ownerPassword, setup_.permissions, &why);
        if (!bytes) {
            showUnableToCreate(why);
            return {};
        }
    }
    // The number is chosen again at write time, so the written name may be later than the one
    // shown; fileName_ is updated to it below.
    const auto written = numbered_file::writeNumberedFile(folder_, kBaseName, kExtension, *bytes);
    if (!written) {
        showUnableToCreate(written.errorText());
        return {};
    }
    fileName_ = *written;

    const StringTable& texts = services_.strings;
    services_.dialogs.message(platform::MessageKind::Information, texts.S(Text::Pellucid),
                              texts.S(Text::FileSuccessfullyCreated) + QStringLiteral(":\n") + fileName_,
                              {platform::Button::Ok});
    if (services_.dialogs.message(platform::MessageKind::Question, texts.S(Text::Pellucid), texts.S(Text::RunPDFFile),
                                  {platform::Button::Yes, platform::Button::No})
        == platform::Button::Yes)
        platform::shellOpenFile(services_.shell, services_.dialogs, texts.S(Text::NoProgramCouldBeStartedToOpen),
                                fileName_);
    return fileName_;
}

void PdfMaker::showUnableToCreate(const QString& why)
{
    // At this point fileName_ is still the shown name, not a written one.
    logError(services_.log, fileName_ + QStringLiteral(": ") + why, LogCode::caught, fileName_);
    services_.dialogs.message(platform::MessageKind::Error, services_.strings.S(Text::Pellucid),
                              services_.strings.S(Text::UnableToCreate) + QStringLiteral(": ") + fileName_,
                              {platform::Button::Ok});
}

int PdfMaker::pageLimit() const
{
    // Truncated, e.g. a page 841.89 high with bottomMargin 40 gives 801.
    return static_cast<int>(std::trunc(document_->pageHeight() - bottomMargin));
}

int PdfMaker::ensureRoom(int y, int h)
{
    // With a limit of 801, y 700 and h 120 give 820, so a new page is added and topMargin (30) is
    // returned. Whether h fits on the new page is not checked.
    if (y + h > pageLimit()) {
        document_->addPage();
        return topMargin;
    }
    return y;
}

QRect fittedImageRect(QSize picture, int x, int y, int boxWidth, int boxHeight)
{
    int w = picture.width();
    int h = picture.height();
    if (w > boxWidth || h > boxHeight) {
        // The scale is the longer side over the box width, e.g. 600x300 into 256: scale 2.34375,
        // giving 256x128 at offset 0. A 200x100 picture fits as it is and moves right by 28.
        const double scale = static_cast<double>(std::max(w, h)) / boxWidth;
        w = static_cast<int>(std::trunc(picture.width() / scale));
        h = static_cast<int>(std::trunc(picture.height() / scale));
    }
    return QRect(x + (boxWidth - w) / 2, y, w, h);
}

int PdfMaker::drawFittedImage(const QImage& picture, int image, int x, int y, int boxWidth, int boxHeight, int* right,
                              int* top)
{
    const QRect place = fittedImageRect(picture.size(), x, y, boxWidth, boxHeight);
    // Both outputs are optional; the bottom is returned either way.
    if (right)
        *right = place.x() + place.width();
    if (top)
        *top = place.y();
    document_->drawImage(image, place.x(), place.y(), place.width(), place.height());
    return y + place.height();
}

int PdfMaker::addPicture(const QImage& picture, QByteArrayView stored)
{
    if (!stored.isEmpty()) {
        const int image = document_->addJpegData(stored, picture.size());
        // A stored JPEG that the document accepts is used as is. A failed document returns its
        // result without a second try; otherwise the picture is encoded anew on the picture field.
        if (image >= 0 || document_->failed())
            return image;
    }
    return document_->addJpegImage(platform::laidOn(picture, kPictureField));
}

void PdfMaker::drawSeparator(int x, int y, int right)
{
    document_->setStrokeColor(Qt::black);
    document_->setLineWidth(2);
    // The end point is x plus the truncated rest of the width, e.g. width 595.28, x 30, right 30:
    // trunc(535.28) is 535, so the line ends at 565.
    document_->strokeLine(x, y, x + std::trunc(document_->pageWidth() - x - right), y);
}

void PdfMaker::selectFont(platform::PdfFontStyle style, int size)
{
    document_->setFont(style, size);
}
