#include "platform/little_endian.h"

#include "platform/byte_source.h"

#include <cstring>

namespace platform {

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

int compareBytes(ByteSpan a, ByteSpan b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
}

bool LittleEndianReader::has(qint64 offset, qint64 length) const
{
    return fits(offset, length, size());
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

QString utf16LeText(const char* data, qsizetype byteCount)
{
    if (byteCount <= 0)
        return {};
    const LittleEndianReader reader(asBytes(data, byteCount));
    QString text;
    text.reserve(byteCount / 2);
    for (qsizetype at = 0; reader.has(at, 2); at += 2) {
        const char16_t unit = reader.u16At(at);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace platform
