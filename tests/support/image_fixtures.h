#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace fixtures {

// A GIF of `frames` 1x1 frames, built byte by byte (Qt writes no GIF).
QByteArray animatedGif(int frames);

// An uncompressed grey TIFF of `pages` 1x1 pages, built byte by byte (Qt writes one page only).
QByteArray multiPageTiff(int pages);

// A picture of one colour, and a JPEG of it.
QImage solidImage(int width, int height, QColor colour);
QByteArray solidJpeg(int width, int height, QColor colour, int quality = 95);

// A greyscale (one-component) JPEG.
QByteArray greyJpeg(int width, int height, int grey);

} // namespace fixtures
