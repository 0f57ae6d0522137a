#include "ui/widgets/caption_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

struct LaidLine {
    int start;
    int length;
};

std::vector<LaidLine> wrapLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<LaidLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

} // namespace

FittedCaption fitCaption(const QString& text, const QFont& font, int width, int maxLines)
{
    FittedCaption fitted;
    if (text.isEmpty())
        return fitted;
    maxLines = std::max(1, maxLines);
    width = std::max(1, width);
    const QFontMetrics metrics(font);
    if (maxLines == 1) {
        fitted.lines << metrics.elidedText(text, Qt::ElideMiddle, width);
        fitted.elided = fitted.lines.front() != text;
        return fitted;
    }
    // A line break of the caption's own ends a line, as the painter's drawText would end it.
    QString laidText = text;
    laidText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const std::vector<LaidLine> laid = wrapLines(laidText, font, width);
    const size_t kept = std::min(laid.size(), size_t(maxLines));
    for (size_t i = 0; i < kept; ++i)
        fitted.lines << laidText.mid(laid[i].start, laid[i].length).trimmed();
    if (laid.size() > kept) {
        // The last line shows the end of the text behind "…".
        fitted.lines.back() = metrics.elidedText(laidText.mid(laid[kept - 1].start).simplified(), Qt::ElideLeft, width);
        fitted.elided = true;
    }
    return fitted;
}

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {}

void CaptionLabel::setMaxLines(int lines)
{
    maxLines_ = std::max(1, lines);
    update();
}

FittedCaption CaptionLabel::shown() const
{
    return fitCaption(text(), font(), contentsRect().width() - 2 * margin(), maxLines_);
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.drawText(room, int(alignment()), shown().lines.join(QLatin1Char('\n')));
}

bool CaptionLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const FittedCaption caption = shown();
        if (caption.elided && !toolTip().contains(text())) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QString whole = toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip();
            QToolTip::showText(help->globalPos(), whole, this);
            return true;
        }
    }
    return QLabel::event(event);
}
