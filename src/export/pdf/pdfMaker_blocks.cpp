#include "export/pdf/pdfMaker.h"

#include "base/string_table.h"
#include "export/pdf/report_fields.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QChar kEllipsis(0x2026);

struct HeaderLines {
    qsizetype title;
    qsizetype subject;
};

// The picture's own size stands in for a dimension the row does not give.
QString imageDimensionText(const TcontentRec& entry, const QImage& picture)
{
    const QString& stored = entry.texts[ContentField::imageDimension];
    if (!stored.isEmpty())
        return stored;
    return QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
}

// How many lines of the title and of the subject the header draws so that it ends on the page where it
// starts, `room` points above that page's limit. A title line is drawn only where the line after it
// still starts on the page; a gap of one title step follows the title; a subject line is drawn where
// its top has not passed the limit. A title too long for the page leaves the subject at least half of
// it; each text keeps its first line even where nothing fits.
HeaderLines headerLinesThatFit(qsizetype titleLines, qsizetype subjectLines, int room, int titleStep, int lineStep)
{
    const auto subjectRoom = [&](qsizetype title) -> qsizetype {
        const qsizetype left = room - (title + 1) * titleStep;
        return left < 0 ? 0 : left / lineStep + 1;
    };
    const qsizetype titleRoom = std::max(room / titleStep, 0);
    const qsizetype titleShare = std::max<qsizetype>(titleRoom / 2, 1);
    qsizetype title = std::min(titleLines, titleRoom);
    while (title > titleShare && subjectRoom(title) < subjectLines)
        --title;
    title = std::max(title, std::min<qsizetype>(titleLines, 1));
    const qsizetype subject =
        std::max(std::min(subjectLines, subjectRoom(title)), std::min<qsizetype>(subjectLines, 1));
    return {title, subject};
}

// Keeps the first `count` lines; when any go, the last one kept ends in "…" and stays shorter than the
// n characters a line of its wrap may have.
void keepFirstLines(QStringList& lines, qsizetype count, int n)
{
    if (lines.size() <= count)
        return;
    lines.resize(count);
    if (lines.isEmpty())
        return;
    QString& last = lines.last();
    last.truncate(std::max(n - 2, 0));
    while (!last.isEmpty() && (last.back().isSpace() || last.back().isHighSurrogate()))
        last.chop(1);
    last += kEllipsis;
}

} // namespace

int PdfMaker::writeHeader(int x, int y)
{
    const QString& title = setup_.title;
    QString subject = setup_.subject;
    if (subject == services_.strings.S(Text::NoComment))
        subject.clear();

    // Both texts are wrapped before either is drawn: how much of the page the title may take depends on
    // what the subject needs.
    selectFont(bodyStyle, 12);
    QStringList subjectLines;
    int subjectWidth = 0;
    if (!subject.isEmpty()) {
        subjectWidth = estimateCharsPerLine(subject, 12);
        wrapTextToList(subject, subjectWidth, true);
        subjectLines = std::exchange(lines_, {});
    }
    lines_.clear();
    int titleWidth = 0;
    if (!title.isEmpty()) {
        selectFont(titleStyle, 20);
        titleWidth = estimateCharsPerLine(title, 20);
        wrapTextToList(title, titleWidth, true);
    }
    // However long the texts, the header ends on its first page, so the thumbnails come right after it.
    const HeaderLines fit =
        headerLinesThatFit(lines_.size(), subjectLines.size(), pageLimit() - y, titleLineStep, lineStep);
    keepFirstLines(lines_, fit.title, titleWidth);
    keepFirstLines(subjectLines, fit.subject, subjectWidth);

    if (!lines_.isEmpty()) {
        document_->setFillColor(Qt::blue);
        const int width = static_cast<int>(std::trunc(document_->pageWidth() - rightMargin));
        const int n = titleWidth;
        // Centred by character count: each line moves right by half its missing characters.
        for (const QString& line : std::as_const(lines_)) {
            int lineX = static_cast<int>(std::trunc(x + (n - line.size()) * 0.5 * (static_cast<double>(width) / n)));
            if (lineX < x)
                lineX = static_cast<int>(std::trunc(titleFallbackX));
            document_->drawText(lineX, y, line);
            y += titleLineStep;
            if (y > pageLimit()) {
                document_->addPage();
                y = topMargin;
            }
        }
    }
    y += titleLineStep;
    document_->setFillColor(Qt::black);
    selectFont(bodyStyle, 12);
    if (!subjectLines.isEmpty()) {
        lines_ = std::move(subjectLines);
        y = writeWrappedLines(leftMargin, y, lineStep);
    }
    return y;
}

int PdfMaker::writeSourceFileBlock(const TsourceFileRec& source, int y)
{
    const StringTable& texts = services_.strings;
    const auto& value = source.texts;
    const QString& heading = texts.S(Text::SourceFileDetails);
    selectFont(headingStyle, 14);
    wrapTextToList(heading, estimateCharsPerLine(heading, 14), true);
    selectFont(bodyStyle, 12);
    // Every line is wrapped at the heading's count in the body font, whatever its own letters.
    const int m = estimateCharsPerLine(heading, 12);
    if (source.lost) {
        wrapTextToList(texts.S(Text::SourceUnknown), m, false);
        return writeListLines(leftMargin, y, lineStep, 14);
    }
    const QString separator = QStringLiteral(": ");
    if (!value[SourceField::fileName].isEmpty())
        wrapTextToList(texts.S(Text::FileName) + separator + value[SourceField::fileName], m, false);
    if (!value[SourceField::filePath].isEmpty())
        wrapTextToList(texts.S(Text::DirectoryName) + separator + value[SourceField::filePath], m, false);

    QString summary;
    if (!value[SourceField::size].isEmpty())
        summary += texts.S(Text::Size) + separator + value[SourceField::size] + QStringLiteral("  ");
    if (!value[SourceField::version].isEmpty())
        summary += texts.S(Text::Version) + separator + value[SourceField::version] + QStringLiteral(".  ");
    if (!value[SourceField::thumbnails].isEmpty())
        summary += texts.S(Text::Thumbnails) + separator + value[SourceField::thumbnails] + QStringLiteral(".  ");
    if (!value[SourceField::imageDimension].isEmpty())
        summary += QStringLiteral("  ") + texts.S(Text::ImageDimension) + separator + value[SourceField::imageDimension]
            + QStringLiteral(".  ");
    wrapTextToList(summary, m, false);

    if (!value[SourceField::system].isEmpty())
        wrapTextToList(texts.S(Text::OS) + separator + value[SourceField::system] + QLatin1Char('.'), m, false);
    return writeListLines(leftMargin, y, lineStep, 14);
}

int PdfMaker::writeListLines(int x, int y, int step, int headingSize)
{
    selectFont(headingStyle, headingSize);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (y > pageLimit()) {
            document_->addPage();
            y = topMargin;
        }
        document_->drawText(x, y, lines_.at(i));
        y += step;
        if (i == 0) {
            y = static_cast<int>(std::trunc(y + step * 0.5));
            selectFont(bodyStyle, 12);
        }
    }
    return y;
}

int PdfMaker::writeThumbInfoBlock(const QImage& picture, const TcontentRec& entry, int boxHeight, int boxWidth, int gap)
{
    const StringTable& texts = services_.strings;
    const int width = picture.width();
    const int height = picture.height();
    int pictureHeight = height;
    if (width > boxWidth || height > boxHeight)
        pictureHeight =
            static_cast<int>(std::trunc(height / (static_cast<double>(std::max(width, height)) / boxHeight)));

    const QString& heading = texts.S(Text::ThumbnailInfo);
    selectFont(headingStyle, 14);
    wrapTextToList(heading, estimateCharsPerLine(heading, 14) / 2, true);
    const qsizetype headingLines = lines_.size();
    const int headingHeight = static_cast<int>(std::trunc(document_->textHeight()));

    selectFont(bodyStyle, 12);
    const int m = estimateCharsPerLine(heading, 12) / 2;
    const int bodyHeight = static_cast<int>(std::trunc(document_->textHeight()));

    // A label with its value on one line, or the label and then the value on lines of their own.
    struct InfoLine {
        size_t slot;
        int label;
        bool ownLine;
    };
    static constexpr InfoLine infoLines[] = {
        {ContentField::number, 126, false},        {ContentField::originalName, 3, false},
        {ContentField::modifiedDate, 4, true},     {ContentField::fileExt, 94, false},
        {ContentField::externalFileRef, 95, true}, {ContentField::internalFileKey, 96, true},
    };
    const QString separator = QStringLiteral(": ");
    for (const InfoLine& line : infoLines) {
        const QString& value = entry.texts[line.slot];
        if (value.isEmpty())
            continue;
        if (line.ownLine) {
            wrapTextToList(texts.S(line.label) + QLatin1Char(':'), m, false);
            wrapTextToList(value, m, false);
        } else {
            wrapTextToList(texts.S(line.label) + separator + value, m, false);
        }
    }
    wrapTextToList(texts.S(Text::ImageDimension) + separator + imageDimensionText(entry, picture), m, false);

    const qsizetype bodyLines = lines_.size() - headingLines;
    const qsizetype textHeight = headingLines * (headingHeight + gap) + bodyLines * (bodyHeight + gap);
    return gap + static_cast<int>(std::max<qsizetype>(pictureHeight, textHeight));
}

QString PdfMaker::buildCommentText(const QImage& picture, const TcontentRec& entry, int& count)
{
    selectFont(platform::PdfFontStyle::Regular, 12);
    // The note keeps the English labels in every language.
    const QStringList& label = services_.strings.pdfHints();
    // What follows each label, and how many lines the part makes.
    struct NotePart {
        size_t slot;
        int label;
        const char* afterLabel;
        int lines;
    };
    static constexpr NotePart noteParts[] = {
        {ContentField::number, 1, ": ", 1},
        {ContentField::originalName, 2, ":\r\n", 2},
        {ContentField::modifiedDate, 3, ": \r\n", 2},
        {ContentField::fileExt, 4, ": ", 1},
        {ContentField::externalFileRef, 5, ":\r\n", 2},
        {ContentField::internalFileKey, 6, ":\r\n", 2},
    };
    QString text = label.value(0) + kLineBreak;
    count += 1;
    for (const NotePart& part : noteParts) {
        const QString& value = entry.texts[part.slot];
        if (value.isEmpty())
            continue;
        text += label.value(part.label) + QLatin1String(part.afterLabel) + value + kLineBreak;
        count += part.lines;
    }
    text += label.value(7) + QStringLiteral(": ") + imageDimensionText(entry, picture) + kLineBreak;
    count += 1;
    return text;
}

int PdfMaker::writeCommentBlock(const QString& comment, int y)
{
    if (comment.isEmpty())
        return y;
    const QString& heading = services_.strings.S(Text::ThumbnailComment);
    selectFont(headingStyle, 12);
    wrapTextToList(heading, estimateCharsPerLine(heading, 12), true);
    selectFont(bodyStyle, 12);
    // The heading is measured again in the body font; the comment itself is not measured.
    wrapTextToList(comment, estimateCharsPerLine(heading, 12), false);
    return writeListLines(leftMargin, y, 20, 12);
}
