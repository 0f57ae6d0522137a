#pragma once

#include <QSlider>

// The page track bar: a click in its channel moves the thumb straight to the clicked page (the
// handle itself still drags); the keys are left to whoever filters them.
class PageBar : public QSlider {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent = nullptr);

    // The value a click at `position` (widget coordinates) stands for.
    int valueAt(const QPoint& position) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
