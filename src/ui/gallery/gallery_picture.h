#pragma once

#include <QImage>
#include <QWidget>

// A picture box as the gallery's cells use it: the picture centred (or drawn from the top-left),
// shrunk to fit when larger than the box, and with `stretch` also enlarged to fit, always keeping
// its aspect ratio. Carries a user tag, reports clicks and asks for its pop-up menu.
class CellPicture : public QWidget {
    Q_OBJECT
public:
    explicit CellPicture(QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    void clearPicture();
    // Width and height above 0.
    bool hasPicture() const { return picture_.width() > 0 && picture_.height() > 0; }
    // The text drawn centred in place of a picture that an item drew empty ("No Image"): a blank box
    // would pass for a white picture. clearPicture() removes it with the picture.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);
    bool centered() const { return centered_; }
    void setCentered(bool centered);

    // Turns the picture shown by quarter turns (+1 counter-clockwise); an empty picture stays.
    void turn(int quarterTurns);
    // The quarter turns counter-clockwise (0..3) made by turn() since the picture was set.
    int quarterTurns() const { return quarterTurns_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Where the picture lands inside a box of `box`, by the modes above.
    static QRect placement(QSize pictureSize, const QRect& box, bool stretch, bool centered);

signals:
    void clicked();
    void doubleClicked();
    void menuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage picture_;
    QString emptyText_;
    bool stretch_ = true;
    bool centered_ = true;
    bool pressed_ = false;
    int tag_ = 0;
    int quarterTurns_ = 0;
};
