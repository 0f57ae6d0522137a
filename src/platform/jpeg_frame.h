#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace platform {

// The first frame header of a JPEG, found by walking its segments from the start-of-image marker by
// their lengths, as libharu's reader and a size query both need it.
struct JpegFrame {
    quint8 marker = 0; // the frame's marker after 0xFF: 0xC0 baseline, 0xC1 extended, 0xC2 progressive, ...
    int precision = 0;
    int components = 0;
    QSize size;
};

// Empty where the walk meets anything but length-carrying segments before the frame (fill bytes,
// standalone markers, the scan, the reserved marker 0xFFC8) or a segment that runs past the bytes.
std::optional<JpegFrame> jpegFrameHeader(QByteArrayView jpeg);

} // namespace platform
