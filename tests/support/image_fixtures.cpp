#include "support/image_fixtures.h"

#include "platform/jpeg_codec.h"
#include "support/le_bytes.h"

#include <QBuffer>
#include <QImageWriter>

namespace fixtures {

QByteArray animatedGif(int frames, int width, int height)
{
    QByteArray gif("GIF89a");
    appendU16(gif, static_cast<quint16>(width));
    appendU16(gif, static_cast<quint16>(height));
    gif.append("\x80\x00\x00", 3); // global colour table of two entries
    gif.append("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (int i = 0; i < frames; ++i) {
        gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // 100 ms per frame
        gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif.append("\x02\x02\x44\x01\x00", 5); // one pixel of colour 0
    }
    gif.append('\x3B');
    return gif;
}

QByteArray multiPageTiff(int pages)
{
    return multiPageTiff(std::vector<QSize>(static_cast<size_t>(pages), QSize(1, 1)));
}

QByteArray multiPageTiff(const std::vector<QSize>& pages)
{
    constexpr int kEntries = 8;
    constexpr int kIfdSize = 2 + kEntries * 12 + 4;
    const int count = static_cast<int>(pages.size());
    QByteArray tiff("II");
    appendU16(tiff, 42);
    appendU32(tiff, 8);
    quint32 pixelsAt = static_cast<quint32>(8 + count * kIfdSize);
    for (int page = 0; page < count; ++page) {
        const QSize size = pages[static_cast<size_t>(page)];
        const auto pixels = static_cast<quint32>(size.width() * size.height());
        const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            appendU16(tiff, tag);
            appendU16(tiff, type);
            appendU32(tiff, 1);
            appendU32(tiff, value);
        };
        appendU16(tiff, kEntries);
        entry(256, 3, static_cast<quint32>(size.width())); // width
        entry(257, 3, static_cast<quint32>(size.height())); // height
        entry(258, 3, 8); // bits per sample
        entry(259, 3, 1); // no compression
        entry(262, 3, 1); // black is zero
        entry(273, 4, pixelsAt); // strip offset
        entry(278, 3, static_cast<quint32>(size.height())); // rows per strip
        entry(279, 4, pixels); // strip byte count
        pixelsAt += pixels;
        const bool last = page + 1 == count;
        appendU32(tiff, last ? 0 : static_cast<quint32>(8 + (page + 1) * kIfdSize));
    }
    for (int page = 0; page < count; ++page) {
        const QSize size = pages[static_cast<size_t>(page)];
        tiff.append(QByteArray(size.width() * size.height(), static_cast<char>(page * 40)));
    }
    return tiff;
}

QImage solidImage(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray solidJpeg(int width, int height, QColor colour, int quality)
{
    return platform::encodeJpeg(solidImage(width, height, colour), quality);
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray greyJpeg(int width, int height, int grey)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(qRgb(grey, grey, grey));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return bytes;
}

QImage whiteIconOnTransparency(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const double centre = (size - 1) / 2.0;
    const double radius = size / 4.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - centre) * (x - centre) + (y - centre) * (y - centre) <= radius * radius)
                icon.setPixel(x, y, qRgba(255, 255, 255, 255));
    return icon;
}

QByteArray whiteIconPng(int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    whiteIconOnTransparency(size).save(&buffer, "PNG");
    return bytes;
}

} // namespace fixtures
