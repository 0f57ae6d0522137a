#include "ui/widgets/caption_label.h"

#include "ui/widgets/named.h"
#include "ui/widgets/plain_tooltip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

const QChar kEllipsis(0x2026);

struct LaidLine {
    qsizetype start;
    qsizetype length;
};

// The "x" of a size such as "96x96".
bool isSizeCross(const QString& text, qsizetype at)
{
    return (text[at] == QLatin1Char('x') || text[at] == QLatin1Char('X')) && at > 0 && at + 1 < text.size()
        && text[at - 1].isDigit() && text[at + 1].isDigit();
}

bool isNumberPart(const QString& text, qsizetype at)
{
    return text[at].isDigit() || isSizeCross(text, at);
}

// Whether a line may end before text[at]: anywhere but inside a number, which would read as two.
bool mayBreakBefore(const QString& text, qsizetype at)
{
    return at <= 0 || at >= text.size() || !(isNumberPart(text, at - 1) && isNumberPart(text, at));
}

// The largest `end` in [from, limit] such that text[start, end) is no wider than `width`; the widths
// grow with `end`, so a halving search finds it.
qsizetype longestFitting(const QString& text, qsizetype start, qsizetype from, qsizetype limit,
                         const QFontMetrics& metrics, int width)
{
    while (from < limit) {
        const qsizetype middle = from + (limit - from + 1) / 2;
        if (metrics.horizontalAdvance(text.mid(start, middle - start)) <= width)
            from = middle;
        else
            limit = middle - 1;
    }
    return from;
}

// The first `lineCount` lines of `text` at `width`, and whether more follow: a line ends before a blank
// where one fits, else at the last place outside a number, and at every line break of the text's own. A
// number wider than a line stands alone on a line too wide for it. Blanks between lines are left out.
std::vector<LaidLine> wrapLines(const QString& text, const QFontMetrics& metrics, int width, size_t lineCount,
                                bool& more)
{
    std::vector<LaidLine> lines;
    const auto isBlank = [&text](qsizetype at) { return text[at] == QLatin1Char(' '); };
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (;;) {
        while (start < size && isBlank(start))
            ++start;
        if (start >= size)
            break;
        if (lines.size() == lineCount) {
            more = true;
            return lines;
        }
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype limit = newline < 0 ? size : newline;
        const qsizetype end = longestFitting(text, start, start, limit, metrics, width);
        if (end == limit) {
            lines.push_back({start, limit - start});
            start = limit + 1;
            continue;
        }
        qsizetype cut = -1;
        for (qsizetype at = end; at > start && cut < 0; --at)
            if (isBlank(at))
                cut = at;
        for (qsizetype at = end; at > start && cut < 0; --at)
            if (mayBreakBefore(text, at))
                cut = at;
        if (cut < 0) {
            cut = std::max(end, start + 1);
            while (cut < limit && !mayBreakBefore(text, cut))
                ++cut;
        }
        lines.push_back({start, cut - start});
        start = cut;
    }
    more = false;
    return lines;
}

// The end of `text` from `from` on behind "…", as much of it as `width` holds.
QString endingOf(const QString& text, qsizetype from, const QFontMetrics& metrics, int width)
{
    const auto tail = [&](qsizetype at) { return kEllipsis + text.mid(at).simplified(); };
    // The tails narrow as they start later: the earliest that fits is found by halving.
    qsizetype low = from;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (metrics.horizontalAdvance(tail(middle)) <= width)
            high = middle;
        else
            low = middle + 1;
    }
    // A word cut at its start is left out when it is short, so that a list of sizes shows each size
    // whole; a long one (a path in a status line) keeps as much of its end as fits.
    for (qsizetype word = low; word < text.size(); ++word)
        if (word > 0 && text[word - 1] == QLatin1Char(' ') && text[word] != QLatin1Char(' '))
            return metrics.horizontalAdvance(text.mid(low, word - low)) <= width / 3 ? tail(word) : tail(low);
    return tail(low);
}

// One step smaller; false at `floor`.
bool shrink(QFont& font, qreal floor)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() - 0.5 < floor)
            return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
        return true;
    }
    if (font.pixelSize() - 1 < floor)
        return false;
    font.setPixelSize(font.pixelSize() - 1);
    return true;
}

qreal sizeOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

// One line of a path too wide for `width`: the middle of its folders left out behind "…", its file name
// whole behind them; a name too wide even for that loses its own middle instead.
QString elidedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(separator); // with the separator before it
    if (separator <= 0 || metrics.horizontalAdvance(kEllipsis + name) > width)
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    const QString folders = path.left(separator);
    // The pieces' widths need not add up to the whole's (kerning): the folders give way until it fits.
    for (int room = width - metrics.horizontalAdvance(name); room > 0; --room) {
        QString head = metrics.elidedText(folders, Qt::ElideMiddle, room);
        if (!head.contains(kEllipsis))
            head = kEllipsis;
        if (metrics.horizontalAdvance(head + name) <= width)
            return head + name;
    }
    return kEllipsis + name;
}

} // namespace

FittedCaption fitCaption(const QString& text, const QFont& font, int width, int maxLines, CaptionCut cut)
{
    FittedCaption fitted;
    fitted.font = font;
    if (text.isEmpty())
        return fitted;
    maxLines = std::max(1, maxLines);
    width = std::max(1, width);
    if (maxLines == 1) {
        const QFontMetrics metrics(font);
        QString line = metrics.elidedText(text, Qt::ElideMiddle, width);
        if (line != text && cut == CaptionCut::folders)
            line = elidedPath(text, metrics, width);
        fitted.lines << line;
        fitted.elided = fitted.lines.front() != text;
        return fitted;
    }
    // A pixel at each side for the glyphs that reach beyond their advance.
    width = std::max(1, width - 2);
    // A number too wide for a line is given a smaller font rather than be split.
    const qreal floor = sizeOf(font) * 2 / 3;
    const auto kept = static_cast<size_t>(maxLines);
    std::vector<LaidLine> laid;
    bool more = false;
    // The last piece of the text that may stand alone: what the end of a cut caption shows at least.
    qsizetype lastPiece = text.size() - 1;
    while (lastPiece > 0 && !mayBreakBefore(text, lastPiece))
        --lastPiece;
    for (;;) {
        const QFontMetrics metrics(fitted.font);
        laid = wrapLines(text, metrics, width, kept, more);
        const size_t whole = more ? laid.size() - 1 : laid.size(); // the last line of a cut caption is its end
        bool fits = !more || metrics.horizontalAdvance(kEllipsis + text.mid(lastPiece).simplified()) <= width;
        for (size_t i = 0; i < whole; ++i)
            fits = fits && metrics.horizontalAdvance(text.mid(laid[i].start, laid[i].length).trimmed()) <= width;
        if (fits || !shrink(fitted.font, floor))
            break;
    }
    const QFontMetrics metrics(fitted.font);
    for (const LaidLine& line : laid) {
        QString shown = text.mid(line.start, line.length).trimmed();
        if (metrics.horizontalAdvance(shown) > width) {
            shown = metrics.elidedText(shown, Qt::ElideRight, width);
            fitted.elided = true;
        }
        fitted.lines << shown;
    }
    if (more) {
        // The last line shows the end of the text behind "…".
        fitted.lines.back() = endingOf(text, laid.back().start, metrics, width);
        fitted.elided = true;
    }
    return fitted;
}

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // a name from the evidence, as it is
}

void CaptionLabel::setMaxLines(int lines)
{
    maxLines_ = std::max(1, lines);
    update();
}

void CaptionLabel::setCut(CaptionCut cut)
{
    cut_ = cut;
    update();
}

FittedCaption CaptionLabel::shown() const
{
    return fitCaption(text(), font(), contentsRect().width() - 2 * margin(), maxLines_, cut_);
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const FittedCaption caption = shown();
    painter.setFont(caption.font);
    painter.drawText(room, int(alignment()), caption.lines.join(QLatin1Char('\n')));
}

bool CaptionLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const FittedCaption caption = shown();
        if (caption.elided && !toolTip().contains(text())) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QString whole = toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip();
            QToolTip::showText(help->globalPos(), plainToolTip(whole), this);
            return true;
        }
    }
    return QLabel::event(event);
}

CaptionLabel* pathLabel(QWidget* parent, const char* name)
{
    auto* label = boldLabel<CaptionLabel>(parent, name);
    label->setCut(CaptionCut::folders);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 12);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
