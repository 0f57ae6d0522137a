/*
 * Draws the given name right-aligned in bold italic 24-pixel lettering on a transparent pixmap. An
 * optional rounded gradient band goes behind it, and a magnifier circle and handle are placed left
 * of the text by measuring its width.
 */
#include "ui/widgets/brand_picture.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap brandPicture(QSize size, const QString& name, BrandBackdrop backdrop)
{
    QPixmap pixmap(size);
    // The transparent fill keeps the band's rounded corners, and the whole transparent backdrop,
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (backdrop == BrandBackdrop::amethystBand) {
        QLinearGradient band(0, 0, size.width(), 0);
        band.setColorAt(0, QColor(0x4a, 0x22, 0x77));
        band.setColorAt(1, QColor(0x7a, 0x45, 0xb5));
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(pixmap.rect()), 6, 6);
        p.fillPath(rounded, band);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(240, 228, 255));
    p.drawText(pixmap.rect().adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, name);
    p.setPen(QPen(QColor(200, 170, 240), 3));
    p.setBrush(Qt::NoBrush);
    const int r = 12;
    const QFontMetrics metrics(font);
    // This uses the same font and the same 12-pixel right inset as drawText. With width 300 and a
    // 150-pixel name, textLeft is 138 and the circle is centred at x = 110.
    const int textLeft = size.width() - 12 - metrics.horizontalAdvance(name);
    p.drawEllipse(QPoint(textLeft - 28, size.height() / 2 - 3), r, r);
    p.drawLine(QPoint(textLeft - 20, size.height() / 2 + 6), QPoint(textLeft - 12, size.height() / 2 + 14));
    return pixmap;
}
