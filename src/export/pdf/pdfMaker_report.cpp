/*
 * Builds whole-report PDFs: either one row of details per thumbnail, or a grid of pictures under
 * each source, with kind 1 adding a note on each picture. writeReportDocument owns the walk both
 * share. It orders the rows by source Id, lets writeTop write the header, and sends rows without a
 * usable picture to the error list. Every other row goes to a place callback, which receives the
 * source record only when the Id differs from the previous placed row's. The callbacks keep the
 * layout state in the caller's locals, captured by reference.
 */
#include "export/pdf/pdfMaker.h"

#include "base/log_sink.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Kind 0.
constexpr int kInfoBox = 256;
constexpr int kInfoStep = 15;
constexpr int kInfoColumn = 266;
constexpr int kInfoHeadingSize = 14;
constexpr int kRowAdvance = 30;

// The grids.
constexpr int kGridSpacing = 20;
constexpr int kCommentKindTopMargin = 40;

struct GridCell {
    int box;
    int gap;
};

// Box and gap for 2 to 5 pictures a row; for example, 3 gives a 170-point box with a 6-point gap,
// and any other count falls back to 120 and 6.
GridCell gridCellFor(int perRow)
{
    static constexpr GridCell cells[] = {{256, 6}, {170, 6}, {120, 6}, {96, 4}};
    if (perRow >= 2 && perRow <= 5)
        return cells[perRow - 2];
    return {120, 6};
}

} // namespace

QString PdfMaker::writeReportDocument(ReportRows& rows, QStringList& errorList, const ExportProgress& progress,
                                      const std::function<void(bool hasRows)>& writeTop, const PlaceThumbnail& place)
{
    errorList.clear();
    qint64 total = 0;
    bool completed = false;
    try {
        const auto walk = rows.walkBy(&report_store::ContentRow::originalThumbsDbId);
        const bool hasRows = !walk.empty();
        total = qint64(walk.size());
        writeTop(hasRows);
        progress.start({}, fileName_, total);
        TcontentRec entry;
        TsourceFileRec source;
        // Because this starts at 0, a leading run of rows whose source Id is 0 counts as unchanged
        // and gets no source block.
        int rememberedSource = 0;
        // Counts every row of the walk, written or not, as the error lines and the progress show it.
        int rowNumber = 1;
        for (const report_store::ContentRow* row : walk) {
            const QImage picture = rows.readPicture ? rows.readPicture(*row) : QImage();
            // A missing or empty picture still uses up a row number, but it gets no progress step.
            if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
                errorList << noImageLine(rows, *row, rowNumber, rows.whyNoPicture ? rows.whyNoPicture(*row) : QString(),
                                         services_.strings);
                ++rowNumber;
                continue;
            }
            readThumbRecord(entry, *row);
            const int sourceId = row->originalThumbsDbId;
            const bool sourceChanged = sourceId != rememberedSource;
            if (sourceChanged) {
                rememberedSource = sourceId;
                readSourceById(rows, sourceId, source);
            }
            const QByteArray stored = rows.readStoredBytes ? rows.readStoredBytes(*row) : QByteArray();
            // A source that could not be found is still passed, marked lost by readSourceById.
            place(picture, stored, entry, sourceChanged ? &source : nullptr);
            progress.step(fileName_, rowNumber, total);
            ++rowNumber;
        }
        completed = !document_->failed();
    } catch (const std::exception& failure) {
        logError(services_.log, QString::fromLocal8Bit(failure.what()), LogCode::caught, fileName_);
    }
    // This sits outside the try, so the progress is closed even after an exception.
    progress.finish(fileName_, total);
    return endDocument(completed);
}

QString PdfMaker::makePdfWithInfo(ReportRows& rows, QStringList& errorList, const ExportProgress& progress)
{
    beginDocument();
    int y = 0;
    const auto writeTop = [&](bool hasRows) {
        y = writeHeader(leftMargin, topMargin);
        if (hasRows)
            y += kInfoStep;
    };
    const auto place = [&](const QImage& picture, const QByteArray& stored, const TcontentRec& entry,
                           const TsourceFileRec* newSource) {
        if (newSource)
            y = writeSourceFileBlock(*newSource, y) + kInfoStep;
        const int h = writeThumbInfoBlock(picture, entry, kInfoBox, kInfoBox, kInfoStep);
        const int rowTop = ensureRoom(y, h);
        const int image = addPicture(picture, stored);
        const int pictureBottom = drawFittedImage(picture, image, leftMargin, rowTop, kInfoBox, kInfoBox);
        const int textBottom = writeListLines(leftMargin + kInfoColumn, rowTop, kInfoStep, kInfoHeadingSize);
        y = std::max(pictureBottom, textBottom);
        drawSeparator(leftMargin, y + kInfoStep, rightMargin);
        // The separator sits 15 points below the lower of picture and text, and the next row
        // starts 15 points below the separator.
        y += kRowAdvance;
    };
    return writeReportDocument(rows, errorList, progress, writeTop, place);
}

QString PdfMaker::makePdfGrid(int kind, int perRow, ReportRows& rows, QStringList& errorList,
                              const ExportProgress& progress)
{
    beginDocument();
    const GridCell cell = gridCellFor(perRow);
    if (kind == 1)
        setDocumentTopMargin(kCommentKindTopMargin);
    const int top = topMargin;
    // Rows break against the height left below the top margin, so they break `top` points early.
    const int usable = static_cast<int>(std::trunc(document_->pageHeight() - bottomMargin - top));
    // A new grid row is begun on this page only when its top is at most this value. For example,
    // with 762 points usable and a 170-point box, a row may start no lower than 592.
    const int rowLimit = usable - cell.box;
    const int separatorLimit = usable - kGridSpacing;
    // Starting one gap left of the margin means the first picture, after its x += gap, lands on
    // leftMargin.
    int x = leftMargin - cell.gap;
    int y = 0;
    int rowsStarted = 0; // grid rows begun, the first after each source block included
    int column = 0; // pictures in the current grid row
    const auto writeTop = [&](bool hasRows) {
        y = writeHeader(leftMargin, top);
        if (hasRows)
            y += kGridSpacing;
    };
    const auto place = [&](const QImage& picture, const QByteArray& stored, const TcontentRec& entry,
                           const TsourceFileRec* newSource) {
        if (!newSource) {
            // Within a row, x grows by one gap here and by gap plus box after drawing, so
            // neighbours stand two gaps apart: with 170 and 6 they sit at leftMargin, +182 and
            // +364.
            if (column < perRow) {
                // Rows before any source block start right below the header, which may end low on
                // its page: the first of them needs the room for its pictures.
                if (rowsStarted == 0 && column == 0)
                    y = ensureRoom(y, cell.box);
                ++column;
                x += cell.gap;
            } else {
                // A full row: the next row starts at the margin one box lower. It goes to the top
                // of a new page when it would overrun, and otherwise gets 20 points of spacing
                // once any row has been begun.
                x = leftMargin;
                y += cell.box;
                if (y > rowLimit) {
                    document_->addPage();
                    y = top;
                } else if (rowsStarted > 0) {
                    y += kGridSpacing;
                }
                ++rowsStarted;
                column = 1;
            }
        } else {
            // A new source ends the grid row, full or not.
            x = leftMargin;
            // With no row begun, y is already the bottom; otherwise the current row's pictures
            // reach one box lower.
            const int rowBottom = rowsStarted > 0 ? y + cell.box : y;
            // The separator is drawn only when it lies above 20 points short of the usable bottom;
            // otherwise the source block follows straight on.
            if (rowBottom < separatorLimit) {
                y = rowBottom + kGridSpacing;
                drawSeparator(leftMargin, y, rightMargin);
            } else {
                y = rowBottom;
            }
            y = ensureRoom(writeSourceFileBlock(*newSource, y) + kGridSpacing, cell.box);
            ++rowsStarted;
            column = 1;
            x += cell.gap;
        }
        const int image = addPicture(picture, stored);
        int right = 0;
        int pictureTop = 0;
        drawFittedImage(picture, image, x, y, cell.box, cell.box, &right, &pictureTop);
        if (kind == 1) {
            int count = 0;
            // A 10 x 10 note centred on the picture's right edge, 7 to 17 points above its top.
            document_->addNote(QRectF(right - 5, pictureTop - 17, 10, 10), buildCommentText(picture, entry, count));
        }
        x += cell.gap + cell.box;
    };
    return writeReportDocument(rows, errorList, progress, writeTop, place);
}
