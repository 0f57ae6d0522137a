/*
 * Reorders the result list when a column header is clicked and marks that header's caption with an
 * arrow for the direction. Rows are taken out of the view, stable-sorted by the column's record
 * values and put back, and the earlier selection is restored by item rather than by index.
 */
#include "locator/fileLocator.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// Both arrows are two characters long, which is what withoutArrow chops off.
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
    // Clicks on an empty list, during a busy phase or outside the result columns are ignored.
    if (resultCount() == 0 || isBusy() || column < 0 || column >= locator::resultColumnCount)
        return;
    QTreeWidgetItem* remembered = ListView2_->selectedItems().value(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int previous = -1;
    // Clicking the same column again flips the direction. A new column starts ascending, and the
    // old column's arrow is removed.
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        previous = sortColumn_;
        sortColumn_ = column;
        sortAscending_ = true;
    }
    setSortArrow(previous, sortAscending_, column);

    // Sorted once per click: rows added later stay at the end until the next click.
    std::vector<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<size_t>(resultCount()));
    // Taking the rows out from the front empties the view while keeping the current order, which
    // the stable sort then preserves among equal values.
    while (ListView2_->topLevelItemCount() > 0)
        rows.push_back(ListView2_->takeTopLevelItem(0));
    // Every row in this list is made by newResultItem, so each one is a ResultItem.
    const auto record = [](const QTreeWidgetItem* row) { return &static_cast<const ResultItem*>(row)->record(); };
    const int by = sortColumn_;
    const bool ascending = sortAscending_;
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // Descending swaps the arguments rather than negating the result, so rows with equal
        // values still keep their earlier order.
        return ascending ? locator::compareResults(*record(a), *record(b), by) < 0
                         : locator::compareResults(*record(b), *record(a), by) < 0;
    });
    for (QTreeWidgetItem* row : rows)
        ListView2_->addTopLevelItem(row);

    if (remembered) {
        ListView2_->setCurrentItem(remembered);
        remembered->setSelected(true);
        ListView2_->scrollToItem(remembered);
    }
    QApplication::restoreOverrideCursor();
}

void TfileLocator1::setSortArrow(int previous, bool ascending, int clicked)
{
    QTreeWidgetItem* header = ListView2_->headerItem();
    if (previous >= 0)
        header->setText(previous, withoutArrow(header->text(previous)));
    header->setText(clicked, withoutArrow(header->text(clicked)) + (ascending ? kAscendingArrow : kDescendingArrow));
}
