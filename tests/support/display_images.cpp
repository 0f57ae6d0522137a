#include "support/display_images.h"

#include "support/image_fixtures.h"

#include <QBuffer>
#include <QImageWriter>

namespace fixtures {

namespace {

void putU16(QByteArray& out, quint16 value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void putU32(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray colouredGif(int frames)
{
    QByteArray gif("GIF89a");
    putU16(gif, 1);
    putU16(gif, 1);
    gif.append("\x81\x00\x00", 3); // global colour table of four entries
    gif.append("\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\x00", 12);
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int i = 0; i < frames; ++i) {
        gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // Minimum code size 2; the 3-bit codes clear, colour i, end, packed from the low bit.
        gif.append('\x02');
        gif.append('\x02');
        gif.append(static_cast<char>(0x44 | ((i & 3) << 3)));
        gif.append('\x01');
        gif.append('\x00');
    }
    gif.append('\x3B');
    return gif;
}

QByteArray greyTiffPages(const std::vector<QSize>& sizes, const std::vector<int>& greys)
{
    constexpr int kEntries = 8;
    constexpr int kIfdSize = 2 + kEntries * 12 + 4;
    const int pages = static_cast<int>(sizes.size());
    QByteArray pixels;
    std::vector<int> pixelsAt;
    int at = 8 + pages * kIfdSize;
    for (int page = 0; page < pages; ++page) {
        pixelsAt.push_back(at);
        const int count = sizes[page].width() * sizes[page].height();
        pixels.append(QByteArray(count, static_cast<char>(greys[page])));
        at += count;
    }
    QByteArray tiff("II");
    putU16(tiff, 42);
    putU32(tiff, 8);
    for (int page = 0; page < pages; ++page) {
        const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            putU16(tiff, tag);
            putU16(tiff, type);
            putU32(tiff, 1);
            putU32(tiff, value);
        };
        const QSize size = sizes[page];
        putU16(tiff, kEntries);
        entry(256, 3, size.width());
        entry(257, 3, size.height());
        entry(258, 3, 8);
        entry(259, 3, 1);
        entry(262, 3, 1);
        entry(273, 4, static_cast<quint32>(pixelsAt[page]));
        entry(278, 3, size.height());
        entry(279, 4, static_cast<quint32>(size.width() * size.height()));
        const bool last = page + 1 == pages;
        putU32(tiff, last ? 0 : static_cast<quint32>(8 + (page + 1) * kIfdSize));
    }
    return tiff + pixels;
}

QByteArray solidPicture(int width, int height, QColor colour, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(solidImage(width, height, colour)))
        return {};
    return bytes;
}

} // namespace fixtures
