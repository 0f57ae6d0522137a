#pragma once

#include "base/bytes.h"

#include <QImage>

// The largest picture an XP thumbnail may claim. Windows made them at most 256 pixels a side; the cap
// only stops a damaged frame header from asking for gigabytes.
constexpr qint64 kMaxThumbnailPixels = qint64{4096} * 4096;

// Decodes one JPEG held in memory into an RGB picture at its own size. Grey, two-channel and CMYK data
// come out as RGB; four components without an Adobe marker (the rebuilt data of older Catalogs, whose
// components are R, G, B and A, stored bottom row first) are taken as red, green and blue unconverted
// and turned upright.
// Throws Exception ("#?#") when the bytes are no JPEG libjpeg can decode, or when the picture would be
// larger than kMaxThumbnailPixels.
QImage zub_IJLJpegfromStream14(ByteSpan jpeg);
