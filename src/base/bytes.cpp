/*
 * Byte helpers for the formats: countZeroBytes counts zero bytes, and readUIntLE reads one to four
 * little-endian bytes from a ByteSource after checking their bounds.
 */
#include "base/bytes.h"

#include "platform/byte_source.h"

#include <algorithm>
#include <array>

int countZeroBytes(ByteSpan bytes)
{
    int zeros = 0;
    for (std::byte b : bytes)
        zeros += b == std::byte{0};
    return zeros;
}

std::optional<qint32> readUIntLE(const platform::ByteSource& source, int count, qint64 position)
{
    // A negative count is checked as a zero-length range and then yields 0 below.
    if (position < 0 || count > 4 || !source.contains(position, std::max(count, 0)))
        return std::nullopt;
    if (count <= 0)
        return 0;
    std::array<std::byte, 4> buffer{};
    if (!source.readExactAt(position, std::span(buffer.data(), static_cast<size_t>(count))))
        return std::nullopt;
    return static_cast<qint32>(bytesToUInt32LE(buffer.data(), count));
}
