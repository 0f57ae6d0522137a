#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// Pictures of any format Qt reads (PNG, BMP, GIF, TIFF, JPEG), decoded from memory.
class ImageDecoder {
public:
    explicit ImageDecoder(QByteArray bytes);

    bool canRead() const;
    QString format() const;  // "png", "gif", ...; empty when unknown
    int frameCount() const;  // frames of a GIF, pages of a TIFF; 1 for single pictures, 0 when unreadable
    QSize size() const;
    QImage frame(int index) const; // null when the frame does not exist or cannot be decoded

private:
    QByteArray bytes_;
};

} // namespace platform
