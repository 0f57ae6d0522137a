#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

#include <vector>

namespace fixtures {

// A GIF of 1 x 1 frames, frame k in colour k of the palette black, white, red, green (at most four).
QByteArray colouredGif(int frames);

// An uncompressed grey TIFF with one page per size, page k filled with greys[k].
QByteArray greyTiffPages(const std::vector<QSize>& sizes, const std::vector<int>& greys);

// A picture of one colour in a given format ("png", "bmp", "jpg", ...).
QByteArray solidPicture(int width, int height, QColor colour, const char* format);

} // namespace fixtures
