#pragma once

#include <QtGlobal>

#include <optional>
#include <span>

namespace platform {
class ByteSource;
}

// Where the JPEG whose start-of-image marker lies at `start` ends: the offset just after its
// end-of-image marker. The walk follows the structure: marker segments by their lengths, the
// entropy-coded data of each scan (in which FF 00, the restart markers FF D0 to FF D7 and fill bytes FF FF
// do not end it), further segments and scans of progressive files. A segment is skipped whole, so an
// Exif thumbnail's end marker inside APP1 does not end the outer image. Nothing at or past `limit` is
// read. Empty when the bytes are not such a JPEG, hold no scan, or end, fail to read or reach `limit`
// before an end-of-image marker.
std::optional<qint64> carvedJpegEnd(const platform::ByteSource& source, qint64 start, qint64 limit);

// The same where other images start after `start`: `laterStarts`, ascending, all above `start`. The
// first of them that the walk reaches is the limit, as above; but one that lies inside a segment of this
// JPEG (an Exif thumbnail with a JFIF header of its own, in APP1) is part of this image, and the walk
// goes on to the next start past that segment. Nothing at or past `end` is read.
std::optional<qint64> carvedJpegEnd(const platform::ByteSource& source, qint64 start,
                                    std::span<const qint64> laterStarts, qint64 end);
