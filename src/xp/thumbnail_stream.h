#pragma once

#include "base/bytes.h"
#include "xp/stream_header.h"

#include <QImage>

// A thumbnail stream holds, by the Catalog's generation (its combined catalog value):
//   at most 0x80001:          raw pixels with their own 24-byte header (ProcessEhThumb)
//   0x80002 to 0x100006:      a 12-byte stream header, then JPEG data without tables (rebuilt, then decoded)
//   0x100007 and above:       a 12-byte stream header, then a complete JPEG
constexpr qint64 kStreamHeaderSize = 12;

// Decodes one thumbnail stream into a picture at its own size. `onStreamHeader`, when set, receives
// the stream's header before the picture is decoded. Throws Exception ("#?#") when the stream holds no
// more than its 12-byte header or its data cannot be decoded.
QImage decodeThumbnailStream(ByteSpan stream, quint32 combinedCatalogValue,
                             const StreamHeaderHandler& onStreamHeader = {});
