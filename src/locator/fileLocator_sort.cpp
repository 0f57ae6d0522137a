#include "locator/fileLocator.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

const QString kAscendingArrow = QStringLiteral(" v");
const QString kDescendingArrow = QStringLiteral(" ^");

QString withoutArrow(QString caption)
{
    if (caption.endsWith(kAscendingArrow) || caption.endsWith(kDescendingArrow))
        caption.chop(2);
    return caption;
}

} // namespace

void TfileLocator1::ListView2ColumnClick(int column)
{
    if (resultCount() == 0 || isBusy() || column < 0 || column >= locator::resultColumnCount)
        return;
    QTreeWidgetItem* remembered = ListView2->selectedItems().value(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int previous = -1;
    if (column == sortColumn) {
        sortAscending = !sortAscending;
    } else {
        previous = sortColumn;
        sortColumn = column;
        sortAscending = true;
    }
    setSortArrow(previous, sortAscending, column);

    // Sorted once per click: rows added later stay at the end until the next click.
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<size_t>(resultCount()));
    while (ListView2->topLevelItemCount() > 0)
        rows.push_back(ListView2->takeTopLevelItem(0));
    const auto record = [](const QTreeWidgetItem* row) { return &static_cast<const ResultItem*>(row)->record(); };
    const int by = sortColumn;
    const bool ascending = sortAscending;
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return ascending ? locator::compareResults(*record(a), *record(b), by) < 0
                         : locator::compareResults(*record(b), *record(a), by) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        ListView2->addTopLevelItem(row);

    if (remembered) {
        ListView2->setCurrentItem(remembered);
        remembered->setSelected(true);
        ListView2->scrollToItem(remembered);
    }
    QApplication::restoreOverrideCursor();
}

void TfileLocator1::setSortArrow(int previous, bool ascending, int clicked)
{
    QTreeWidgetItem* header = ListView2->headerItem();
    if (previous >= 0)
        header->setText(previous, withoutArrow(header->text(previous)));
    header->setText(clicked, withoutArrow(header->text(clicked)) + (ascending ? kAscendingArrow : kDescendingArrow));
}
