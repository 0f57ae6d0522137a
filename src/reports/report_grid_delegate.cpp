#include "reports/report_grid_delegate.h"

#include <QPainter>

QColor ReportGridDelegate::background(const QStyleOptionViewItem& option)
{
    if (option.state & QStyle::State_Selected)
        return QColor(Qt::yellow);
    if (option.state & QStyle::State_HasFocus)
        return QColor(Qt::cyan);
    return QColor(Qt::white);
}

void ReportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, background(option));
    QFont font = option.font;
    font.setBold(option.state & QStyle::State_Selected);
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QString text = QLatin1Char(' ') + index.data(Qt::DisplayRole).toString();
    const int indent = option.font.pointSize() > 0 ? option.font.pointSize() : 8;
    painter->drawText(option.rect.adjusted(indent, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}
