#include "export/pdf/pdfMaker.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString kSortBySource = QStringLiteral("originalThumbsDbId ASC");
const QString kSourceIdField = QStringLiteral("originalThumbsDbId");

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

GridCell gridCellFor(int perRow)
{
    static constexpr GridCell cells[] = {{256, 6}, {170, 6}, {120, 6}, {96, 4}};
    if (perRow >= 2 && perRow <= 5)
        return cells[perRow - 2];
    return {120, 6};
}

void readEntry(TcontentRec& entry, platform::Recordset& row)
{
    readThumbRecord(entry, [&row](const QString& name) { return row.asText(name); });
}

} // namespace

bool PdfMaker::pictureOfRow(ReportRows& rows, int rowNumber, QImage& picture, QStringList& errorList)
{
    picture = rows.readPicture ? rows.readPicture(rows.clone) : QImage();
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0)
        return true;
    const StringTable& texts = services_.strings;
    errorList << texts.S(174) + QStringLiteral(" # ") + QString::number(rowNumber) + QStringLiteral(" - ")
                     + texts.S(103) + QLatin1Char('.');
    picture = QImage();
    return false;
}

QString PdfMaker::makePdfWithInfo(ReportRows& rows, QStringList& errorList, const ExportProgress& progress)
{
    beginDocument();
    errorList.clear();
    qint64 total = 0;
    TcontentRec entry;
    TsourceFileRec source;
    bool completed = false;
    try {
        const bool hasRows = rows.startWalk(kSortBySource);
        total = hasRows ? rows.clone.recordCount() : 0;
        int y = writeHeader(leftMargin, topMargin);
        progress.start({}, fileName_, total);
        if (hasRows) {
            y += kInfoStep;
            int rememberedSource = 0;
            int rowNumber = 1;
            QImage picture;
            while (!rows.clone.eof()) {
                if (!pictureOfRow(rows, rowNumber, picture, errorList)) {
                    rows.clone.next();
                    ++rowNumber;
                    continue;
                }
                readEntry(entry, rows.clone);
                const int sourceId = rows.clone.asInteger(kSourceIdField);
                if (sourceId != rememberedSource) {
                    rememberedSource = sourceId;
                    readSourceById(rows.fileInfo, sourceId, source);
                    y = writeSourceFileBlock(source, y) + kInfoStep;
                }
                const int h = writeThumbInfoBlock(picture, entry, kInfoBox, kInfoBox, kInfoStep);
                const int rowTop = ensureRoom(y, h);
                const int image = document_->addJpegImage(picture);
                const int pictureBottom = drawFittedImage(picture, image, leftMargin, rowTop, kInfoBox, kInfoBox);
                const int textBottom = writeListLines(leftMargin + kInfoColumn, rowTop, kInfoStep, kInfoHeadingSize);
                y = std::max(pictureBottom, textBottom);
                drawSeparator(leftMargin, y + kInfoStep, rightMargin);
                rows.clone.next();
                progress.step(fileName_, rowNumber, total);
                y += kRowAdvance;
                ++rowNumber;
            }
        }
        completed = !document_->failed();
    } catch (const std::exception& failure) {
        logError(services_.log, QString::fromLocal8Bit(failure.what()), LogCode::caught, fileName_);
    }
    progress.finish(fileName_, total);
    return endDocument(completed);
}

QString PdfMaker::makePdfGrid(int kind, int perRow, ReportRows& rows, QStringList& errorList,
                              const ExportProgress& progress)
{
    beginDocument();
    errorList.clear();
    const GridCell cell = gridCellFor(perRow);
    if (kind == 1)
        setDocumentTopMargin(kCommentKindTopMargin);
    const int top = topMargin;
    // Rows break against the height left below the top margin, so they break `top` points early.
    const int usable = static_cast<int>(std::trunc(document_->pageHeight() - bottomMargin - top));
    const int rowLimit = usable - cell.box;
    const int separatorLimit = usable - kGridSpacing;
    qint64 total = 0;
    TcontentRec entry;
    TsourceFileRec source;
    bool completed = false;
    try {
        const bool hasRows = rows.startWalk(kSortBySource);
        total = hasRows ? rows.clone.recordCount() : 0;
        int y = writeHeader(leftMargin, top);
        progress.start({}, fileName_, total);
        if (hasRows) {
            int x = leftMargin - cell.gap;
            y += kGridSpacing;
            int rowsStarted = 0;
            int column = 0;
            int rememberedSource = 0;
            int rowNumber = 1;
            QImage picture;
            while (!rows.clone.eof()) {
                if (!pictureOfRow(rows, rowNumber, picture, errorList)) {
                    rows.clone.next();
                    ++rowNumber;
                    continue;
                }
                readEntry(entry, rows.clone);
                const int sourceId = rows.clone.asInteger(kSourceIdField);
                if (sourceId == rememberedSource) {
                    if (column < perRow) {
                        ++column;
                        x += cell.gap;
                    } else {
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
                    const int rowBottom = rowsStarted > 0 ? y + cell.box : y;
                    if (rowBottom < separatorLimit) {
                        y = rowBottom + kGridSpacing;
                        drawSeparator(leftMargin, y, rightMargin);
                    } else {
                        y = rowBottom;
                    }
                    rememberedSource = sourceId;
                    readSourceById(rows.fileInfo, sourceId, source);
                    y = ensureRoom(writeSourceFileBlock(source, y) + kGridSpacing, cell.box);
                    ++rowsStarted;
                    column = 1;
                    x += cell.gap;
                }
                const int image = document_->addJpegImage(picture);
                int right = 0;
                int pictureTop = 0;
                drawFittedImage(picture, image, x, y, cell.box, cell.box, &right, &pictureTop);
                if (kind == 1) {
                    int count = 0;
                    // A 10 x 10 note centred on the picture's right edge, 7 to 17 points above its top.
                    document_->addNote(QRectF(right - 5, pictureTop - 17, 10, 10),
                                       buildCommentText(picture, entry, count));
                }
                rows.clone.next();
                progress.step(fileName_, rowNumber, total);
                x += cell.gap + cell.box;
                ++rowNumber;
            }
        }
        completed = !document_->failed();
    } catch (const std::exception& failure) {
        logError(services_.log, QString::fromLocal8Bit(failure.what()), LogCode::caught, fileName_);
    }
    progress.finish(fileName_, total);
    return endDocument(completed);
}
