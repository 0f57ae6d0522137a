/*
 * Paints one thumbnail, or wrapped text when there is none, placed by placement() under the
 * stretch and centred modes. A checkerboard goes under pictures that may be transparent. Setters
 * call update() only on a real change. setPicture and clearPicture reset the turn count, and
 * turn() rotates picture_ through rotateThumbImage. Left press-and-release inside the widget emits
 * clicked, a left double click emits doubleClicked, and a context menu request emits
 * menuRequested.
 */
#include "ui/gallery/gallery_picture.h"

#include "opencache/thumbnail_display.h"
#include "ui/widgets/checkerboard.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

CellPicture::CellPicture(QWidget* parent) : QWidget(parent)
{
    // Painting covers only the picture's rectangle or the text, so the widget is not marked opaque
    // and its background fills the rest.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CellPicture::setPicture(const QImage& picture)
{
    picture_ = picture;
    quarterTurns_ = 0;
    update();
}

void CellPicture::clearPicture()
{
    // Returns early when there is nothing to clear, which avoids a needless repaint.
    if (picture_.isNull() && emptyText_.isEmpty())
        return;
    picture_ = QImage();
    quarterTurns_ = 0;
    emptyText_.clear();
    update();
}

void CellPicture::setEmptyText(const QString& text)
{
    if (emptyText_ == text)
        return;
    emptyText_ = text;
    update();
}

void CellPicture::setStretch(bool stretch)
{
    if (stretch_ == stretch)
        return;
    stretch_ = stretch;
    update();
}

void CellPicture::setCentered(bool centered)
{
    if (centered_ == centered)
        return;
    centered_ = centered;
    update();
}

void CellPicture::turn(int quarterTurns)
{
    // The rotation takes -2..2 quarter turns and leaves the picture as it is for any other number.
    if (!hasPicture() || quarterTurns < -2 || quarterTurns > 2)
        return;
    rotateThumbImage(picture_, quarterTurns);
    // The count is kept in 0..3 even for negative turns: 0 plus -1 gives (-1 % 4 + 4) % 4 = 3.
    quarterTurns_ = ((quarterTurns_ + quarterTurns) % 4 + 4) % 4;
    update();
}

QRect CellPicture::placement(QSize pictureSize, const QRect& box, bool stretch, bool centered)
{
    // An empty picture or an empty box gives a null rectangle, so nothing is drawn.
    if (pictureSize.isEmpty() || box.isEmpty())
        return {};
    QSize size = pictureSize;
    const bool tooLarge = size.width() > box.width() || size.height() > box.height();
    // Only a larger picture shrinks unless stretch is set. Example: 200x100 in a 100x100 box
    // scales to 100x50, and centring moves it down by 25. expandedTo keeps at least 1 pixel when
    // an extreme aspect ratio scales a side to 0.
    if (stretch || tooLarge)
        size = pictureSize.scaled(box.size(), Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1));
    QPoint topLeft = box.topLeft();
    if (centered)
        topLeft += QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    return {topLeft, size};
}

void CellPicture::paintEvent(QPaintEvent*)
{
    if (!hasPicture()) {
        if (!emptyText_.isEmpty()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        }
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = placement(picture_.size(), contentsRect(), stretch_, centered_);
    if (mayBeTransparent(picture_))
        paintCheckerboard(painter, target);
    painter.drawImage(target, picture_);
}

void CellPicture::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CellPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release, with the release inside the widget. pressed_
    // is cleared on every release, so a release without a matching press is never a click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
    else
        QWidget::mouseReleaseEvent(event);
}

void CellPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CellPicture::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(event->globalPos());
    // Accepted, so the request does not travel on to the parent widget.
    event->accept();
}
