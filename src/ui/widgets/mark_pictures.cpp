/*
 * Draws the small pictures the style lacks: a turning arrow and a magnifier as 16 x 16 icons on a
 * transparent ground, and the checked or empty header box as a 32 x 32 image.
 */
#include "ui/widgets/mark_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

QIcon turnArrowIcon(bool counterClockwise)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn turning counter-clockwise, mirrored for the other way: an arc from the lower left round
    // the right side to the upper left, where the arrowhead points on along the turn.
    if (!counterClockwise) {
        // Mirrors about the vertical centre line: translating by the width and then scaling x by
        // -1 makes the same arc and head turn clockwise.
        painter.translate(16, 0);
        painter.scale(-1, 1);
    }
    const QColor blue(20, 100, 190);
    painter.setPen(QPen(blue, 2));
    // Qt angles are in sixteenths of a degree: the arc starts at 210 degrees and sweeps 270
    // degrees counter-clockwise.
    painter.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 270 * 16);
    QPainterPath head;
    head.moveTo(1.5, 6.5);
    head.lineTo(3.5, 0.5);
    head.lineTo(8.0, 5.0);
    head.closeSubpath();
    painter.fillPath(head, blue);
    return QIcon(pixmap);
}

QIcon zoomIcon(bool in)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark(40, 40, 40);
    painter.setPen(QPen(dark, 1.5));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.setPen(QPen(dark, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    painter.setPen(QPen(dark, 1.5));
    painter.drawLine(QPointF(4, 6), QPointF(8, 6));
    // Only the vertical stroke tells plus from minus.
    if (in)
        painter.drawLine(QPointF(6, 4), QPointF(6, 8));
    return QIcon(pixmap);
}

QImage checkMarkPicture(bool checked)
{
    // Premultiplied ARGB with a transparent fill leaves the corners around the rounded box
    // see-through.
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
    if (checked) {
        painter.setPen(QPen(QColor(0, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(9, 16);
        tick.lineTo(14, 22);
        tick.lineTo(24, 9);
        painter.drawPath(tick);
    }
    return picture;
}
