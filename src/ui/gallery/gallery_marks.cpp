#include "ui/gallery/gallery_marks.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// A three-quarter circle with an arrowhead at its end, turning the way asked.
QIcon turnArrowIcon(bool counterClockwise)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 100, 190), 2));
    const QRectF circle(3, 3, 10, 10);
    const int start = counterClockwise ? 60 * 16 : 120 * 16;
    const int span = counterClockwise ? 270 * 16 : -270 * 16;
    painter.drawArc(circle, start, span);
    QPainterPath head;
    if (counterClockwise) {
        head.moveTo(10, 0);
        head.lineTo(14, 4);
        head.lineTo(9, 6);
    } else {
        head.moveTo(6, 0);
        head.lineTo(2, 4);
        head.lineTo(7, 6);
    }
    head.closeSubpath();
    painter.fillPath(head, QColor(20, 100, 190));
    return QIcon(pixmap);
}

} // namespace

QImage checkMarkPicture(bool checked)
{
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

QIcon defaultCommandIcon(GalleryCommand command)
{
    QStyle* style = QApplication::style();
    switch (command) {
    case GalleryCommand::RotateLeft: return turnArrowIcon(true);
    case GalleryCommand::RotateRight: return turnArrowIcon(false);
    case GalleryCommand::ActualSize: return style->standardIcon(QStyle::SP_TitleBarNormalButton);
    case GalleryCommand::BestFit: return style->standardIcon(QStyle::SP_TitleBarMaxButton);
    case GalleryCommand::ExtractSelected: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case GalleryCommand::OpenWith: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case GalleryCommand::View: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case GalleryCommand::OpenViaShell: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case GalleryCommand::OrigView: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case GalleryCommand::CreatePdf: return style->standardIcon(QStyle::SP_FileIcon);
    case GalleryCommand::SearchThumbnail: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case GalleryCommand::AddToReport: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    }
    return {};
}
