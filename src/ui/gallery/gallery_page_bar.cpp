/*
 * A horizontal page slider that moves one page per step and jumps to a clicked spot in its groove.
 * mousePressEvent hit-tests the press and chooses between a jump and QSlider's own drag. valueAt
 * turns a point into a value from the style's groove and handle rectangles.
 */
#include "ui/gallery/gallery_page_bar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

PageBar::PageBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("smallTrackBar"));
    setPageStep(1);
    setSingleStep(1);
    // A drag shows its page once, when the handle is let go.
    setTracking(false);
    setTickPosition(QSlider::NoTicks);
}

// The handle's centre can only travel the groove width less one handle width, so the click is
// shifted back by half a handle and mapped over that span. Example: a groove at x 0 of width 200
// with a 20-wide handle, clicked at x 100, gives offset 90 of span 180, the middle value. The span
// is kept at least 1 for a groove no wider than the handle.
int PageBar::valueAt(const QPoint& position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    const int offset = position.x() - groove.x() - handle.width() / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), offset, std::max(1, span), option.upsideDown);
}

void PageBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QStyle::SubControl hit =
            style()->hitTestComplexControl(QStyle::CC_Slider, &option, event->position().toPoint(), this);
        // A left press off the handle sets the value directly and is accepted, so QSlider does not
        // also page towards the click. Presses on the handle and presses with other buttons go on
        // to QSlider.
        if (hit != QStyle::SC_SliderHandle) {
            setValue(valueAt(event->position().toPoint()));
            event->accept();
            return;
        }
    }
    QSlider::mousePressEvent(event);
}
