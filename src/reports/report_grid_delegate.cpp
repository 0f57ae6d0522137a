/*
 * Draws report grid cells with a background chosen by their state and a bold font while selected.
 * The text is drawn one space in from an indent. The full value appears as a tool tip only when
 * fitting it to the cell's width marked it elided. paint and helpEvent both go through shownText,
 * so the tip shows exactly when the painted text was cut; textRoom and cellFont must stay in step
 * with what paint draws.
 */
#include "reports/report_grid_delegate.h"

#include "ui/widgets/caption_label.h"
#include "ui/widgets/plain_tooltip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QFont cellFont(const QStyleOptionViewItem& option)
{
    QFont font = option.font;
    font.setBold(option.state & QStyle::State_Selected);
    return font;
}

QRect textRoom(const QStyleOptionViewItem& option)
{
    // The left indent equals the font's point size, so 9 pt gives 9 px; a font sized in pixels
    // reports a point size of -1, and then 8 px is used.
    const int indent = option.font.pointSize() > 0 ? option.font.pointSize() : 8;
    return option.rect.adjusted(indent, 2, 0, 0);
}

} // namespace

QColor ReportGridDelegate::background(const QStyleOptionViewItem& option)
{
    // Selection is tested before focus, so a cell that is both selected and focused is yellow.
    if (option.state & QStyle::State_Selected)
        return QColor(Qt::yellow);
    if (option.state & QStyle::State_HasFocus)
        return QColor(Qt::cyan);
    return QColor(Qt::white);
}

FittedCaption ReportGridDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString text = QLatin1Char(' ') + index.data(Qt::DisplayRole).toString();
    return fitCaption(text, cellFont(option), textRoom(option).width(), 1);
}

void ReportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, background(option));
    painter->setFont(cellFont(option));
    painter->setPen(Qt::black);
    const FittedCaption shown = shownText(option, index);
    // Only the first fitted line is drawn; value(0) gives an empty string if fitting produced no
    // lines.
    painter->drawText(textRoom(option), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown.lines.value(0));
    painter->restore();
}

bool ReportGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event && view && index.isValid() && shownText(option, index).elided) {
        QToolTip::showText(event->globalPos(), plainToolTip(index.data(Qt::DisplayRole).toString()), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
