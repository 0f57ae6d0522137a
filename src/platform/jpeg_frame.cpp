#include "platform/jpeg_frame.h"

namespace platform {

namespace {

quint16 bigEndian16(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

// 0xFFC8 sits among the frame markers but is reserved for extensions: no frame, and the walk stops.
constexpr quint16 kReservedExtension = 0xFFC8;

bool isFrameMarker(quint16 tag)
{
    return tag >= 0xFFC0 && tag <= 0xFFCF && tag != 0xFFC4 && tag != 0xFFCC && tag != kReservedExtension;
}

} // namespace

std::optional<JpegFrame> jpegFrameHeader(QByteArrayView jpeg)
{
    if (jpeg.size() < 4 || bigEndian16(jpeg, 0) != 0xFFD8)
        return std::nullopt;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        const quint16 tag = bigEndian16(jpeg, at);
        const quint16 length = bigEndian16(jpeg, at + 2);
        if ((tag & 0xFF00) != 0xFF00 || tag == 0xFFFF || length < 2)
            return std::nullopt;
        if (isFrameMarker(tag)) {
            if (length < 8 || at + 10 > jpeg.size())
                return std::nullopt;
            JpegFrame frame;
            frame.marker = static_cast<quint8>(tag & 0xFF);
            frame.precision = static_cast<quint8>(jpeg[at + 4]);
            frame.size = QSize(bigEndian16(jpeg, at + 7), bigEndian16(jpeg, at + 5));
            frame.components = static_cast<quint8>(jpeg[at + 9]);
            return frame;
        }
        const bool standalone = (tag >= 0xFFD0 && tag <= 0xFFD9) || tag == 0xFF01;
        if (standalone || tag == 0xFFDA || tag == kReservedExtension)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace platform
