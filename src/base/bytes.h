#pragma once

#include "platform/little_endian.h"

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

namespace platform {
class ByteSource;
}

// The little-endian reader lives with the file formats below the program; the program names it plainly.
using platform::asBytes;
using platform::ByteSpan;
using platform::bytesToUInt32LE;
using platform::bytesToUInt64LE;
using platform::compareBytes;
using platform::LittleEndianReader;

int countZeroBytes(ByteSpan bytes);

// Reads `count` (1 to 4) little-endian bytes at `position` of a source, as a signed 32-bit value
// (FF FF FF FF is -1). Empty when the bytes do not lie wholly inside the source, the position is
// negative, count is above 4, or the read fails: the caller ends its walk instead of using a made-up value.
std::optional<qint32> readUIntLE(const platform::ByteSource& source, int count, qint64 position);
