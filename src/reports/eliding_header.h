#pragma once

#include <QHeaderView>

// A grid's title row whose titles, when wider than their columns, keep both ends around "…". The
// header's own elide mode is lost under a style sheet, which draws the title centred and cut on
// both sides; so the title is fitted before it is drawn.
class ElidingHeader final : public QHeaderView {
public:
    explicit ElidingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
