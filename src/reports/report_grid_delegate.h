#pragma once

#include <QStyledItemDelegate>

// Paints the report grids' cells in the window's colours: the selected row bold black on yellow, the
// focused cell on aqua, every other cell on white, each text after one blank.
class ReportGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The colour a cell's background gets in this state.
    static QColor background(const QStyleOptionViewItem& option);
};
