#include "ui/settings/track_bar.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

TrackBar::TrackBar(Kind kind, QWidget* parent) : QSlider(Qt::Horizontal, parent), kind_(kind)
{
    setPageStep(1);
    setSingleStep(1);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(1);
}

int TrackBar::positionForClick(double d, double w, int min, int max)
{
    if (max <= min || w <= 0)
        return min;
    const double step = w / (max - min);
    const double half = step * 0.5;
    if (d <= half)
        return min;
    if (d > w - half)
        return max;
    return min + static_cast<int>(std::ceil((d - half) / step));
}

void TrackBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    if (kind_ == Kind::Page && maximum() == minimum()) {
        event->accept();
        return;
    }

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (handle.contains(event->position().toPoint())) {
        pressedOnHandle_ = true;
        QSlider::mousePressEvent(event);
        return;
    }

    // The thumb's centre travels from the groove's left end plus half a thumb to its right end minus half.
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const double channelLeft = groove.left() + handle.width() / 2.0;
    const double w = groove.width() - handle.width();
    double d = event->position().x() - channelLeft;
    if (kind_ == Kind::Settings && d < 1)
        d = 1;
    const int position = positionForClick(d, w, minimum(), maximum());
    {
        const QSignalBlocker blocker(silentJump_ ? this : nullptr);
        setValue(position);
    }
    emit jumped(position);
    event->accept();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // A press on the thumb, dragged or not, ends where the thumb now stands: tell the owner, as a jump does.
    if (event->button() == Qt::LeftButton && pressedOnHandle_) {
        pressedOnHandle_ = false;
        emit jumped(value());
    }
}
