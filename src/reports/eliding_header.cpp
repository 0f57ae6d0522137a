/*
 * Fits each header title to its column before drawing: the section width less both margins, and
 * less the sort mark's size when one shows, elided in the middle.
 */
#include "reports/eliding_header.h"

#include <QStyleOptionHeader>

void ElidingHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    int room = sectionSize(logicalIndex) - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    if (option->sortIndicator != QStyleOptionHeader::None)
        room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this);
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideMiddle, std::max(0, room));
}
