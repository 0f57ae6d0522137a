#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <span>

namespace platform {

// How the four components of a JPEG without an Adobe marker are taken.
enum class FourComponentMode {
    Cmyk, // as CMYK (the common case for such files)
    RawRgbFirst, // the first three components are red, green and blue (XP Catalog data without tables)
};

struct JpegDecodeResult {
    QImage image; // null on failure
    QString error; // libjpeg's message when decoding failed
    int components = 0;
    bool adobeMarker = false; // an Adobe APP14 marker said how the components are coded
};

// Decodes a whole JPEG from memory into an RGB picture (grey, RGB, CMYK and YCCK sources alike).
JpegDecodeResult decodeJpeg(std::span<const std::byte> bytes,
                            FourComponentMode fourComponents = FourComponentMode::Cmyk);

// Width and height from the frame header without decoding; {0, 0} when unreadable.
QSize jpegSize(std::span<const std::byte> bytes);

// Encodes a picture as a baseline JPEG of the given quality (1..100); empty on failure.
QByteArray encodeJpeg(const QImage& image, int quality);

} // namespace platform
