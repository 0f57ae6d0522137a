/*
 * Draws the raw-pixel thumbnails of the oldest Catalogs. ProcessEhThumb first tests only the
 * header size and the presence of the 24 header bytes, then hands those bytes to the caller. Next,
 * checkedHeader derives bytes per pixel and row padding from width, height and data size, and
 * proves that every row lies inside the stream. Only after that are the blue, green and red bytes
 * copied into an RGB32 picture, with three-byte rows flipped upright.
 */
#include "xp/eh_thumb.h"

#include "base/errors.h"
#include "xp/jpeg_decode.h"

namespace {

[[noreturn]] void badHeader(const QString& detail)
{
    throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 4382, QStringLiteral("ProcessEhThumb"), detail);
}

// The header's numbers, checked against each other and the stream; the derived values are set.
EhThumbHeader checkedHeader(const LittleEndianReader& reader)
{
    using namespace EhThumbLayout;
    EhThumbHeader header;
    header.headerSize = static_cast<qint32>(reader.u32At(kHeaderSizeAt));
    header.width = static_cast<qint32>(reader.u32At(kWidthAt));
    header.height = static_cast<qint32>(reader.u32At(kHeightAt));
    header.dataSize = static_cast<qint32>(reader.u32At(kDataSizeAt));
    // Positive sizes keep the area, and the later divisions by it and by height, away from zero
    // and from negative values.
    if (header.width <= 0 || header.height <= 0)
        badHeader(QStringLiteral("raw pixels of %1 x %2").arg(header.width).arg(header.height));
    const qint64 area = static_cast<qint64>(header.width) * header.height;
    // Capping the area here also bounds the QImage allocation made later.
    if (area > kMaxThumbnailPixels)
        badHeader(
            QStringLiteral("raw pixels of %1 x %2, larger than any thumbnail").arg(header.width).arg(header.height));
    // Integer division: 10 x 10 pixels with 320 bytes of data give 3 bytes a pixel. A data size of
    // 0 or below gives 0, which the next check refuses.
    header.bytesPerPixel = static_cast<int>(header.dataSize > 0 ? header.dataSize / area : 0);
    if (header.bytesPerPixel != 3 && header.bytesPerPixel != 4)
        badHeader(QStringLiteral("%1 bytes of data for %2 x %3 pixels: %4 bytes a pixel, 3 or 4 expected")
                      .arg(header.dataSize)
                      .arg(header.width)
                      .arg(header.height)
                      .arg(header.bytesPerPixel));
    // The remainder is spread over the rows: of 320 bytes, 300 go to pixels and the other 20 give
    // 2 bytes of padding for each of the 10 rows. A remainder that does not divide evenly is
    // dropped.
    header.rowPadding = (header.dataSize - header.bytesPerPixel * area) / header.height;
    // Every row but the last is followed by its padding; the last may end the stream.
    const qint64 rowBytes = static_cast<qint64>(header.bytesPerPixel) * header.width;
    // For 10 rows of 30 bytes with 2 bytes of padding: 10 x 32 - 2 = 318 bytes.
    const qint64 needed = header.height * (rowBytes + header.rowPadding) - header.rowPadding;
    if (!reader.has(kHeaderSize, needed))
        badHeader(QStringLiteral("%1 rows of %2 bytes need %3 bytes after the header, the stream holds %4")
                      .arg(header.height)
                      .arg(rowBytes + header.rowPadding)
                      .arg(needed)
                      .arg(reader.size() - kHeaderSize));
    return header;
}

} // namespace

QImage ProcessEhThumb(ByteSpan stream, const StreamHeaderHandler& onStreamHeader)
{
    using namespace EhThumbLayout;
    const LittleEndianReader reader(stream);
    const auto headerSize = reader.u32(kHeaderSizeAt);
    // reader.u32 gives no value when the four bytes are not there, which tells a stream too short
    // to hold a size apart from one whose size is below 24.
    if (!headerSize || static_cast<qint32>(*headerSize) < kHeaderSize)
        badHeader(headerSize ? QStringLiteral("header size %1 below 24").arg(static_cast<qint32>(*headerSize))
                             : QStringLiteral("stream of %1 bytes has no header").arg(reader.size()));
    const auto headerBytes = reader.bytes(0, kHeaderSize);
    if (!headerBytes)
        badHeader(QStringLiteral("stream of %1 bytes, shorter than its 24-byte header").arg(reader.size()));
    if (onStreamHeader)
        onStreamHeader(StreamHeaderKind::RawPixels, *headerBytes);

    // The caller has already seen the header bytes when this throws, so its fields can be listed
    // even for a picture that cannot be drawn.
    const EhThumbHeader header = checkedHeader(reader);
    const int B = header.bytesPerPixel;
    const qint64 stride = static_cast<qint64>(B) * header.width + header.rowPadding;
    QImage image(header.width, header.height, QImage::Format_RGB32);
    if (image.isNull())
        badHeader(QStringLiteral("no memory for %1 x %2 pixels").arg(header.width).arg(header.height));
    for (int row = 0; row < header.height; ++row) {
        // Each row starts one stride further on: with a stride of 32, row 3 begins 24 + 96 = 120
        // bytes into the stream.
        const auto* in = reinterpret_cast<const uchar*>(stream.data()) + kHeaderSize + row * stride;
        // Three bytes a pixel are stored bottom row first, four bytes a pixel top row first.
        const int y = B == 3 ? header.height - 1 - row : row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < header.width; ++x, in += B)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}
