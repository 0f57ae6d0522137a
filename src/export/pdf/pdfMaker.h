#pragma once

#include "base/records.h"
#include "export/export_progress.h"
#include "platform/pdf_document.h"
#include "platform/pdf_encryption.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LogSink;
class StringTable;
struct ReportRows;

namespace platform {
class Dialogs;
class Shell;
} // namespace platform

// The values of the PDF set-up card for one document.
struct PdfSetup {
    int kind = 1; // 0 "Thumbnails with Info", 1 "... with Info in Comment", 2 "Thumbnails only"
    int perRow = 4; // thumbnails per grid row, 2 to 5
    QString author;
    QString title;
    QString keywords;
    QString subject;
    bool encrypt = false;
    QString userPassword; // printable ASCII (the card allows nothing else)
    QString ownerPassword; // empty: a random one is used, so that the permissions hold
    platform::PdfPermissions permissions;
};

// The program's PDF writer: one document at a time, built in the user-interface thread.
//
// A document is made in three steps:
//   1. setUp(folder, setup): keeps the card's values and picks the name the user is shown
//      (folder + "report" + five digits + ".pdf", the first free one). False, after the error box,
//      when every number is taken.
//   2. beginDocument(), then the blocks below on page() (a document starts with one page), all in
//      points from the top-left corner of the page.
//   3. endDocument(bodyCompleted): closes a one-page document with a second page of 1 x 1 points,
//      saves it, encrypts it when the card asks, and writes it under the first number still free at
//      that moment (created exclusively, never replacing a file). Only then "File Successfully
//      Created:" with the path and "Run PDF File" (Yes opens it through the shell). A body that did
//      not complete, a failure of the PDF library or of the write gives the error box "Unable to
//      Create: " + the full name and leaves no file. Returns the written path, empty on failure.
// makeCurrentPdfWithInfo and makeCurrentPdfWithComment do all three after setUp for one thumbnail;
// the report documents use the same steps with their own walk:
//   - kind 1 calls setDocumentTopMargin(40) before writeHeader(leftMargin, topMargin);
//   - at each change of source, writeSourceFileBlock (a lost TsourceFileRec when the source row is
//     missing: the block then says "Source Unknown" under its heading);
//   - with information: writeThumbInfoBlock, ensureRoom, addPicture, drawFittedImage,
//     writeListLines(leftMargin + 266, ...), drawSeparator;
//   - as a grid: addPicture, drawFittedImage with its right and top, and for kind 1 buildCommentText and
//     page().addNote(QRectF(right - 5, top - 17, 10, 10), text);
//   - the body runs inside a try; bodyCompleted is false after a caught failure or when
//     page().failed(); the progress display is closed before endDocument, whose dialogs come last.
// Selected fonts and the fill colour stay in effect across page breaks. Characters the document showed as
// U+FFFD are logged once, when it ends.
//
// The maker keeps one line buffer, pdfLines(): the wrap fills it, the writers draw it.
class PdfMaker {
public:
    struct Services {
        const StringTable& strings;
        platform::Dialogs& dialogs;
        platform::Shell& shell;
        LogSink& log;
        // Makes the document of each begin; libharu unless a test records the drawing.
        std::function<std::unique_ptr<platform::PdfDocument>()> makeDocument = platform::makeHaruPdfDocument;
    };

    explicit PdfMaker(Services services);
    ~PdfMaker();
    PdfMaker(const PdfMaker&) = delete;
    PdfMaker& operator=(const PdfMaker&) = delete;

    // Layout, in points.
    int rightMargin = 30; // separators end at page width - rightMargin
    int bottomMargin = 40; // a page is full when y passes trunc(page height - bottomMargin)
    int leftMargin = 30; // x of every block, box and separator
    int topMargin = 30; // y where writing goes on after a new page
    int lineStep = 15; // between the lines of the subject and the source-file block
    int titleLineStep = 24;
    platform::PdfFontStyle headingStyle = platform::PdfFontStyle::Bold;
    platform::PdfFontStyle titleStyle = platform::PdfFontStyle::Bold;
    platform::PdfFontStyle bodyStyle = platform::PdfFontStyle::Regular;
    float titleFallbackX = 30; // x of a title line whose centred x would fall left of the block

    // --- the document frame
    bool setUp(const QString& folder, const PdfSetup& setup);
    const PdfSetup& setup() const { return setup_; }
    // The name shown while the document is built; the file may get a later number if this one is
    // taken before the write.
    const QString& fileName() const { return fileName_; }

    platform::PdfDocument& beginDocument();
    platform::PdfDocument& page() { return *document_; }
    bool documentOpen() const { return document_ != nullptr; }
    // Sets the top margin for the document being built only; endDocument restores the standing one.
    void setDocumentTopMargin(int margin);
    QString endDocument(bool bodyCompleted);

    // If y + h passes trunc(page height - bottomMargin): a new page, and topMargin; otherwise y.
    int ensureRoom(int y, int h);
    // The picture shrunk (never enlarged) into the box, centred across its width, its top at y. The
    // image index is what page().addJpegImage returned for it. Gives the drawn right edge and top, and
    // returns the bottom.
    int drawFittedImage(const QImage& picture, int image, int x, int y, int boxWidth, int boxHeight,
                        int* right = nullptr, int* top = nullptr);
    // Adds a thumbnail's picture to the document; the index for drawFittedImage. `stored` are the bytes
    // the picture was decoded from, unturned: a JPEG of the picture's size goes in as it was stored.
    // Any other picture is encoded anew, its transparent parts laid on a light grey field so that white
    // marks on transparency stay visible on the white page.
    int addPicture(const QImage& picture, QByteArrayView stored = {});
    // A black line, 2 points wide, from (x, y) to the right margin.
    void drawSeparator(int x, int y, int rightMargin);

    // --- wrapping, by a count of characters
    // Characters per line for the text in the font selected now, from its average character width.
    int estimateCharsPerLine(const QString& text, int fontSize);
    // Cuts the text into lines of fewer than n characters at the wrap delimiters (words longer than a
    // line are cut outright) and appends them to the buffer; n below 2 counts as 2.
    void wrapTextToList(const QString& text, int n, bool clearFirst);
    // Adds text (or text + prefix) cut at `limit` characters to the buffer; returns the rest, at
    // most `limit` characters, not yet added.
    QString splitLongWord(const QString& text, const QString& prefix, const QString& suffix, int limit);
    // Draws the buffer in the selected font, one step apart, breaking pages; returns the y one step
    // below the last line.
    int writeWrappedLines(int x, int y, int step);
    const QStringList& pdfLines() const { return lines_; }
    void clearLines() { lines_.clear(); }

    // --- text blocks
    // The card's title (blue, bold 20, centred by character count) and subject; returns the y below.
    int writeHeader(int x, int y);
    // "Source File Details" and the source's lines, or "Source Unknown" for a lost one, at leftMargin;
    // returns the y below.
    int writeSourceFileBlock(const TsourceFileRec& source, int y);
    // Fills the buffer with the thumbnail's information lines (draws nothing); returns the height the
    // row of picture and information column needs.
    int writeThumbInfoBlock(const QImage& picture, const TcontentRec& entry, int boxHeight, int boxWidth, int gap);
    // Draws the buffer with its first line as heading; returns the y below the last line.
    int writeListLines(int x, int y, int step, int headingSize);
    // The information text of a comment note (English labels, CR LF line ends); adds its line count.
    QString buildCommentText(const QImage& picture, const TcontentRec& entry, int& count);
    // "Thumbnail Comment" and the comment at leftMargin; y unchanged when the comment is empty.
    int writeCommentBlock(const QString& comment, int y);

    // Selects the face and size on the current page.
    void selectFont(platform::PdfFontStyle style, int size);

    // --- one-thumbnail documents, after setUp; the path written, or empty
    // Kind 0: header, source block, the picture in a 256 box with its information beside it, the
    // comment and a separator.
    // `stored`: as for addPicture.
    QString makeCurrentPdfWithInfo(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                   QByteArrayView stored = {});
    // Kinds 1 and 2: header, source block and the picture in a 512 box; kind 1 adds the information
    // as a comment note and writes with a top margin of 40.
    QString makeCurrentPdfWithComment(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                      QByteArrayView stored = {});

    // --- whole-report documents, after setUp; the path written, or empty
    // Both walk every stored thumbnail of the report in the order of its source cache file, with a
    // source block at each change of source ("Source Unknown" when the fileinfo row is missing; none
    // before the first non-zero source id). A row whose picture cannot be read is left out and gives
    // its noImageLine (export/report_rows.h), with the reason rows.whyNoPicture gives, in `errorList`
    // (cleared first), its place counting every row of the walk. The progress card runs over the rows
    // and is closed before the document ends.
    // A report with no rows gives the header alone.
    // Kind 0: each thumbnail in a 256 box with its information beside it and a separator below.
    QString makePdfWithInfo(ReportRows& rows, QStringList& errorList, const ExportProgress& progress = {});
    // Kinds 1 and 2: a grid of `perRow` (2 to 5; any other number gives 120-point boxes) thumbnails;
    // kind 1 adds a closed comment note with the information to each and writes with a top margin of
    // 40 for this document only.
    QString makePdfGrid(int kind, int perRow, ReportRows& rows, QStringList& errorList,
                        const ExportProgress& progress = {});

private:
    int pageLimit() const;
    // Places one thumbnail of the walk; the source record is given when the source changed at it.
    using PlaceThumbnail = std::function<void(const QImage& picture, const QByteArray& stored, const TcontentRec& entry,
                                              const TsourceFileRec* newSource)>;
    // The walk both report documents share, after beginDocument: header, rows, progress and ending.
    QString writeReportDocument(ReportRows& rows, QStringList& errorList, const ExportProgress& progress,
                                const std::function<void(bool hasRows)>& writeTop, const PlaceThumbnail& place);
    void addLine(const QString& line);
    void addCutIntoPieces(const QString& text, int limit);
    void showUnableToCreate(const QString& why);

    Services services_;
    PdfSetup setup_;
    QString folder_;
    QString fileName_;
    std::unique_ptr<platform::PdfDocument> document_;
    int standingTopMargin_ = 30;
    bool topMarginOverridden_ = false;
    QStringList lines_;
};

// True for the characters at which wrapped text may break: space ! ? . , ; / * - + LF CR TAB.
bool isWrapDelimiter(QChar c);

// Where a picture of the given size lands in a square-or-not box at (x, y): shrunk by its longer side
// over the box width when it does not fit, never enlarged, centred across the box width.
QRect fittedImageRect(QSize picture, int x, int y, int boxWidth, int boxHeight);
