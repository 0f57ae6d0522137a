/*
 * Lays out a PDF for one thumbnail in one of two styles. With info, the picture sits in a
 * 256-point box with its listed details beside it, followed by its comment and a closing
 * separator. With comment, the picture gets a box of up to 512 points, and setup kind 1 adds a
 * note built by buildCommentText. Each block starts at the y where the previous one ended, and
 * endDocument receives a flag that is set only when no exception escaped and the document reports
 * no failure.
 */
#include "export/pdf/pdfMaker.h"

#include "base/log_sink.h"
#include "export/pdf/report_fields.h"

#include <QRectF>

#include <algorithm>
#include <exception>

namespace {

constexpr int kInfoBox = 256;
constexpr int kInfoGap = 15;
constexpr int kInfoColumn = 266;
constexpr int kCommentBox = 512;
constexpr int kCommentGap = 20;
constexpr int kCommentKindTopMargin = 40;

} // namespace

QString PdfMaker::makeCurrentPdfWithInfo(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                         QByteArrayView stored)
{
    beginDocument();
    bool completed = false;
    try {
        int y = writeHeader(leftMargin, topMargin);
        y = writeSourceFileBlock(source, y + kInfoGap);
        // The info block is measured before anything is drawn, so its height h can be passed to
        // ensureRoom together with the row's top.
        const int h = writeThumbInfoBlock(picture, entry, kInfoBox, kInfoBox, kInfoGap);
        const int rowTop = ensureRoom(y + kInfoGap, h);
        const int image = addPicture(picture, stored);
        const int pictureBottom = drawFittedImage(picture, image, leftMargin, rowTop, kInfoBox, kInfoBox);
        const int textBottom = writeListLines(leftMargin + kInfoColumn, rowTop, kInfoGap, 14);
        // The next block starts under whichever of the picture and the text column reaches lower.
        y = std::max(pictureBottom, textBottom);
        y = writeCommentBlock(entry.texts[ContentField::contentComment], y);
        drawSeparator(leftMargin, y + kInfoGap, rightMargin);
        completed = !document_->failed();
    } catch (const std::exception& failure) {
        logError(services_.log, QString::fromLocal8Bit(failure.what()), LogCode::caught, fileName_);
    }
    return endDocument(completed);
}

QString PdfMaker::makeCurrentPdfWithComment(const QImage& picture, const TsourceFileRec& source,
                                            const TcontentRec& entry, QByteArrayView stored)
{
    const int kind = setup_.kind;
    beginDocument();
    if (kind == 1)
        setDocumentTopMargin(kCommentKindTopMargin);
    bool completed = false;
    try {
        int y = writeHeader(leftMargin, topMargin);
        y = writeSourceFileBlock(source, y + kCommentGap);
        const int image = addPicture(picture, stored);
        // Room is asked only for the picture's own height, capped at the box: a picture 300 points
        // high asks for 300, one 900 points high asks for 512.
        const int h = std::min(picture.height(), kCommentBox);
        const int rowTop = ensureRoom(y + kCommentGap, h);
        int right = 0;
        int top = 0;
        drawFittedImage(picture, image, leftMargin, rowTop, kCommentBox, kCommentBox, &right, &top);
        if (kind == 1) {
            int count = 0;
            const QString text = buildCommentText(picture, entry, count);
            // A 10 x 10 note centred on the picture's right edge, 7 to 17 points above its top.
            document_->addNote(QRectF(right - 5, top - 17, 10, 10), text);
        }
        completed = !document_->failed();
    } catch (const std::exception& failure) {
        logError(services_.log, QString::fromLocal8Bit(failure.what()), LogCode::caught, fileName_);
    }
    return endDocument(completed);
}
