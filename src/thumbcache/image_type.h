#pragma once

#include "base/bytes.h"

#include <QString>

// How many leading bytes of an entry's data name its image type.
inline constexpr qint64 kImageSignatureLength = 12;

// The file extension of an image from its first 12 bytes (bytes past the twelfth are not looked at;
// fewer given count as missing): ".png", ".gif", ".jpg", ".tif" or ".bmp". Tests in order: the PNG
// signature's first four bytes, "GIF", a JPEG start of image followed by any marker (FF D8 FF), "JFIF"
// in any letter case before the first zero byte, "II" or "MM"; anything else is ".bmp", a fallback
// rather than a test.
QString imageExtFromSignature(ByteSpan leadingBytes);
