/*
 * Tears down a panel's cells and builds a fresh edge-to-edge grid for it. resetGrid hands each
 * direct child widget to retireWidget before it replaces the layout, so old cells disappear at
 * once while their deletion waits for the event loop.
 */
#include "ui/gallery/gallery_grid.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>

void retireWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    // Taking the widget out of its parent's layout stops the layout from managing a widget that
    // deleteLater is about to free.
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->setObjectName(QString());
    for (QObject* child : widget->findChildren<QObject*>())
        child->setObjectName(QString());
    widget->deleteLater();
}

QGridLayout* resetGrid(QWidget* panel, int rows, int cols)
{
    rows = std::max(1, rows);
    cols = std::max(1, cols);
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        retireWidget(child);
    // The old layout goes first because a widget holds only one layout; a new QGridLayout(panel)
    // would not install itself while another is still set.
    delete panel->layout();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int row = 0; row < rows; ++row)
        grid->setRowStretch(row, 100 / rows);
    for (int col = 0; col < cols; ++col)
        grid->setColumnStretch(col, 100 / cols);
    return grid;
}
