#pragma once

#include "base/bytes.h"
#include "xp/stream_header.h"

#include <QImage>

// Raw-pixel thumbnail stream of the oldest Catalogs (combined catalog value at most 0x80001), little-endian,
// every field a u32 used as a signed 32-bit value:
//   0   header size (at least 24; only tested, the pixels always begin at 24)
//   4   (not used for drawing)
//   8   (not used for drawing)
//   12  width in pixels
//   16  height in pixels
//   20  pixel data size in bytes
//   24  pixel rows: height rows of B x width bytes, each followed by P bytes of padding, where
//       B = data size / (width x height) and P = (data size - B x width x height) / height.
// Rows hold blue, green, red (B = 3, bottom row first) or blue, green, red and an unused byte
// (B = 4, top row first).
namespace EhThumbLayout {
constexpr qint64 kHeaderSizeAt = 0;
constexpr qint64 kWidthAt = 12;
constexpr qint64 kHeightAt = 16;
constexpr qint64 kDataSizeAt = 20;
constexpr qint64 kHeaderSize = 24;
}

struct EhThumbHeader {
    qint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 dataSize = 0;
    int bytesPerPixel = 0; // derived
    qint64 rowPadding = 0; // derived
};

// Draws a raw-pixel thumbnail. `onStreamHeader`, when set, receives the 24 header bytes once the header
// size has been found sound and before anything is drawn. Width, height, data size and bytes per pixel
// are checked against each other and against the stream before a pixel is read.
// Throws Exception ("#?#") for a header size below 24, a stream shorter than its header, a width or
// height of 0 or below, bytes per pixel other than 3 or 4, or rows that run past the stream.
QImage ProcessEhThumb(ByteSpan stream, const StreamHeaderHandler& onStreamHeader = {});
