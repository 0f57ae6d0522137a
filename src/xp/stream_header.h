#pragma once

#include "base/bytes.h"

#include <functional>

// The header that opens every thumbnail stream of an XP database. The single-thumbnail window lists its
// fields; the drawing hands the bytes over before it decodes the picture, so they are shown even when
// the picture cannot be drawn.
enum class StreamHeaderKind {
    Jpeg, // 12 bytes: three u32 before the JPEG data
    RawPixels, // 24 bytes: header size, two u32, width, height, pixel data size
};

using StreamHeaderHandler = std::function<void(StreamHeaderKind kind, ByteSpan header)>;
