#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include <vector>

namespace fixtures {

// A GIF of `frames` 1x1 frames on a screen of width x height, built byte by byte (Qt writes no GIF).
QByteArray animatedGif(int frames, int width = 1, int height = 1);

// An uncompressed grey TIFF of `pages` 1x1 pages, built byte by byte (Qt writes one page only).
QByteArray multiPageTiff(int pages);
// The same with pages of these sizes.
QByteArray multiPageTiff(const std::vector<QSize>& pages);

// A picture of one colour, and a JPEG of it.
QImage solidImage(int width, int height, QColor colour);
QByteArray solidJpeg(int width, int height, QColor colour, int quality = 95);

// The picture as a PNG file holds it.
QByteArray pngOf(const QImage& picture);

// A greyscale (one-component) JPEG.
QByteArray greyJpeg(int width, int height, int grey);

// A white icon on transparency, as Windows keeps many program and device icons: a white disc
// filling the middle half of a size x size picture, every other pixel fully transparent; and it as PNG.
QImage whiteIconOnTransparency(int size);
QByteArray whiteIconPng(int size);

} // namespace fixtures
