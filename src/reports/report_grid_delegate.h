#pragma once

#include <QStyledItemDelegate>

struct FittedCaption;

// Paints the report grids' cells in the window's colours: the selected row bold black on yellow, the
// focused cell on aqua, every other cell on white, each text after one blank. A text wider than its
// column loses its middle to "…" (a hash keeps both ends to match against) and shows whole as a tool tip.
class ReportGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The colour a cell's background gets in this state.
    static QColor background(const QStyleOptionViewItem& option);
    // The cell's text as it is drawn in the cell of `option`.
    static FittedCaption shownText(const QStyleOptionViewItem& option, const QModelIndex& index);
};
