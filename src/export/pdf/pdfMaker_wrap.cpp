/*
 * Breaks a text into lines for the PDF and draws them. wrapTextToList cuts the text at delimiters
 * into lines of at most its width and collects them in lines_ through addLine. writeWrappedLines
 * then draws lines_ one step apart, adding pages as it goes. estimateCharsPerLine picks a width
 * from the font size and the text's average glyph width.
 */
#include "export/pdf/pdfMaker.h"

#include "base/text_format.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kWrapDelimiters = QStringLiteral(" !?.,;/*-+\n\r\t");

} // namespace

bool isWrapDelimiter(QChar c)
{
    return kWrapDelimiters.contains(c);
}

int PdfMaker::estimateCharsPerLine(const QString& text, int fontSize)
{
    if (text.isEmpty())
        return 50;
    struct Row {
        int size;
        int below6, below7, upTo13, above13;
    };
    static constexpr Row table[] = {
        {12, 80, 62, 44, 25},
        {14, 72, 54, 36, 20},
        {20, 50, 40, 25, 12},
    };
    // Only sizes 12, 14 and 20 have rows; any other size, like an empty text, gets 50. For
    // example, at size 14 an average width of 6.5 is under 7 and gives 54.
    const auto row = std::find_if(std::begin(table), std::end(table), [&](const Row& r) { return r.size == fontSize; });
    if (row == std::end(table))
        return 50;
    // Measured on what the document will hold of the text.
    const QString measured = platform::fitPdfText(text);
    const double average = document_->textWidth(measured) / measured.size();
    if (average < 6)
        return row->below6;
    if (average < 7)
        return row->below7;
    if (average <= 13)
        return row->upTo13;
    return row->above13;
}

void PdfMaker::addLine(const QString& line)
{
    lines_.append(line);
}

// Adds full lines of at most limit characters and returns the remainder, at most limit long, for
// the caller to build on. For example, "abcdefgh" with empty prefix and suffix at limit 3 adds
// "abc" and "def" and returns "gh".
QString PdfMaker::splitLongWord(const QString& text, const QString& prefix, const QString& suffix, int limit)
{
    limit = std::max(limit, 1);
    QString rest;
    if (text.size() > limit) {
        addLine(text.left(limit));
        rest = text.mid(limit) + trimBlanksAndControls(prefix) + suffix;
    } else if (prefix.size() > limit) {
        const QString joined = text + prefix;
        addLine(joined.left(limit));
        rest = joined.mid(limit) + suffix;
    } else {
        addLine(text);
        rest = prefix + suffix;
    }
    qsizetype at = 0;
    for (; rest.size() - at > limit; at += limit)
        addLine(rest.mid(at, limit));
    return rest.mid(at);
}

void PdfMaker::addCutIntoPieces(const QString& text, int limit)
{
    const QString rest = splitLongWord(text, {}, {}, limit);
    // The first remainder is at most limit long, so this call only adds it as one line and returns
    // an empty text.
    if (!rest.isEmpty())
        splitLongWord(rest, {}, {}, limit);
}

void PdfMaker::wrapTextToList(const QString& text, int n, bool clearFirst)
{
    // With one character a line, a cut would never shorten the text.
    n = std::max(n, 2);
    const int m = n - 1;
    if (clearFirst)
        lines_.clear();
    // Cut first: however long a stored text, the lines never outgrow what one text of the document holds.
    QString source = trimBlanksAndControls(platform::fitPdfText(text));
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QString line;
    QString word;
    for (const QChar c : std::as_const(source)) {
        if (!isWrapDelimiter(c)) {
            word.append(c);
            continue;
        }
        // A line break closes the line. A short line is added trimmed and a blank one is dropped,
        // while a long one has its line and word cut into pieces of m separately.
        if (c == QLatin1Char('\n')) {
            if (line.size() + word.size() < n) {
                if (const QString joined = trimBlanksAndControls(line + word); !joined.isEmpty())
                    addLine(joined);
            } else {
                for (const QString& part : {trimBlanksAndControls(line), trimBlanksAndControls(word)}) {
                    if (!part.isEmpty())
                        addCutIntoPieces(part, m);
                }
            }
            line.clear();
        } else if (line.size() + word.size() < n) {
            line += word + c;
        } else {
            line = splitLongWord(line, word, QString(c), m);
        }
        word.clear();
    }
    if (const QString last = trimBlanksAndControls(line + word); !last.isEmpty())
        addCutIntoPieces(last, m);
}

int PdfMaker::writeWrappedLines(int x, int y, int step)
{
    for (const QString& line : std::as_const(lines_)) {
        // The check comes before drawing, so a line at exactly pageLimit still goes on the current
        // page.
        if (y > pageLimit()) {
            document_->addPage();
            y = topMargin;
        }
        document_->drawText(x, y, line);
        y += step;
    }
    return y;
}
