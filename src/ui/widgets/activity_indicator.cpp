/*
 * A busy indicator: while the widget is shown, a timer advances a frame counter every 40 ms. Each
 * paint draws twelve dots on a ring, fading each dot by how many frames ago it was the brightest.
 */
#include "ui/widgets/activity_indicator.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr int kDots = 12;
constexpr int kFrameMs = 40;
}

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent)
{
    resize(sizeHint());
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The frame wraps within 0 to 11.
        frame_ = (frame_ + 1) % kDots;
        update();
    });
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    timer_.start();
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The radius and dot size scale with the shorter side: at 96 pixels the radius is about 36.5
    // and the dot about 6.7.
    const double radius = std::min(width(), height()) * 0.38;
    const double dot = std::min(width(), height()) * 0.07;
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kDots;
        // The dot matching the frame has age 0 and full opacity. With frame 3, dot 4 has age 11
        // and an alpha of 1/12.
        const int age = (frame_ - i + kDots) % kDots;
        colour.setAlphaF(1.0 - static_cast<double>(age) / kDots);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, dot, dot);
    }
}
