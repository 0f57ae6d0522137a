#include "support/display_images.h"

#include "support/image_fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>

namespace fixtures {

QByteArray colouredGif(int frames)
{
    QByteArray gif;
    QDataStream out(&gif, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("GIF89a", 6);
    out << quint16(1) << quint16(1) << quint8(0x81) << quint8(0) << quint8(0); // four palette entries
    out.writeRawData("\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\x00", 12); // black, white, red, green
    out.writeRawData("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int i = 0; i < frames; ++i) {
        out.writeRawData("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        out << quint8(0x2C) << quint16(0) << quint16(0) << quint16(1) << quint16(1) << quint8(0);
        // Minimum code size 2, one block of two bytes: the 3-bit codes clear, colour i, end, low bit first.
        out << quint8(2) << quint8(2) << quint8(0x44 | ((i & 3) << 3)) << quint8(1) << quint8(0);
    }
    out << quint8(0x3B);
    return gif;
}

QByteArray greyTiffPages(const std::vector<QSize>& sizes, const std::vector<int>& greys)
{
    constexpr quint32 kTags = 8;
    constexpr quint32 kDirectoryBytes = 2 + kTags * 12 + 4;
    const quint32 pages = static_cast<quint32>(sizes.size());
    QByteArray tiff;
    QDataStream out(&tiff, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(8);
    quint32 pixelsAt = 8 + pages * kDirectoryBytes;
    for (quint32 page = 0; page < pages; ++page) {
        const quint32 width = static_cast<quint32>(sizes[page].width());
        const quint32 height = static_cast<quint32>(sizes[page].height());
        const std::pair<quint16, quint32> tags[kTags] = {
            {256, width}, {257, height},   {258, 8},      {259, 1},
            {262, 1},     {273, pixelsAt}, {278, height}, {279, width * height}};
        out << quint16(kTags);
        for (const auto& [tag, value] : tags)
            out << tag << quint16(tag == 273 || tag == 279 ? 4 : 3) << quint32(1) << value; // LONG or SHORT
        out << quint32(page + 1 == pages ? 0 : 8 + (page + 1) * kDirectoryBytes);
        pixelsAt += width * height;
    }
    for (quint32 page = 0; page < pages; ++page)
        tiff.append(QByteArray(sizes[page].width() * sizes[page].height(), static_cast<char>(greys[page])));
    return tiff;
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
