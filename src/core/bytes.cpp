#include "core/bytes.h"

#include "platform/byte_source.h"

#include <array>
#include <cstring>

quint32 bytesToUInt32LE(const std::byte* bytes, int n)
{
    quint32 value = 0;
    for (int i = 0; i < n && i < 4; ++i)
        value |= static_cast<quint32>(bytes[i]) << (8 * i);
    return value;
}

quint64 bytesToUInt64LE(const std::byte* bytes, int n)
{
    quint64 value = 0;
    for (int i = 0; i < n && i < 8; ++i)
        value |= static_cast<quint64>(bytes[i]) << (8 * i);
    return value;
}

int countZeroBytes(ByteSpan bytes)
{
    int zeros = 0;
    for (std::byte b : bytes)
        zeros += b == std::byte{0};
    return zeros;
}

int compareBytes(ByteSpan a, ByteSpan b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
}

bool LittleEndianReader::has(qint64 offset, qint64 length) const
{
    return platform::fits(offset, length, size());
}

std::optional<quint8> LittleEndianReader::u8(qint64 offset) const
{
    if (!has(offset, 1))
        return std::nullopt;
    return static_cast<quint8>(bytes_[static_cast<size_t>(offset)]);
}

std::optional<quint16> LittleEndianReader::u16(qint64 offset) const
{
    if (!has(offset, 2))
        return std::nullopt;
    return u16At(offset);
}

std::optional<quint32> LittleEndianReader::u32(qint64 offset) const
{
    if (!has(offset, 4))
        return std::nullopt;
    return u32At(offset);
}

std::optional<quint64> LittleEndianReader::u64(qint64 offset) const
{
    if (!has(offset, 8))
        return std::nullopt;
    return u64At(offset);
}

std::optional<ByteSpan> LittleEndianReader::bytes(qint64 offset, qint64 length) const
{
    if (!has(offset, length))
        return std::nullopt;
    return bytes_.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
}

std::optional<qint32> readUIntLE(const platform::ByteSource& source, int count, qint64 position)
{
    if (position < 0 || count > 4)
        return std::nullopt;
    if (count <= 0)
        return 0;
    std::array<std::byte, 4> buffer{};
    if (!source.readExactAt(position, std::span(buffer.data(), static_cast<size_t>(count))))
        return std::nullopt;
    return static_cast<qint32>(bytesToUInt32LE(buffer.data(), count));
}
