#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

namespace platform {

using ByteSpan = std::span<const std::byte>;

inline ByteSpan asBytes(const char* data, qsizetype size)
{
    return {reinterpret_cast<const std::byte*>(data), static_cast<size_t>(size)};
}

// Little-endian value of the first n bytes (bytes past the fourth, or eighth, add nothing); n <= 0 gives 0.
// The caller guarantees that n bytes are there.
quint32 bytesToUInt32LE(const std::byte* bytes, int n);
quint64 bytesToUInt64LE(const std::byte* bytes, int n);
// 0 when equal, like memcmp.
int compareBytes(ByteSpan a, ByteSpan b);

// The one little-endian reader for buffers: every field read through it is bounds-checked,
// and a field that does not lie inside the buffer is empty rather than invented.
class LittleEndianReader {
public:
    explicit LittleEndianReader(ByteSpan bytes) : bytes_(bytes) {}

    qint64 size() const { return static_cast<qint64>(bytes_.size()); }
    bool has(qint64 offset, qint64 length) const;

    std::optional<quint8> u8(qint64 offset) const;
    std::optional<quint16> u16(qint64 offset) const;
    std::optional<quint32> u32(qint64 offset) const;
    std::optional<quint64> u64(qint64 offset) const;
    std::optional<ByteSpan> bytes(qint64 offset, qint64 length) const;

    // Unchecked forms for fields whose presence the caller has already established with has().
    quint16 u16At(qint64 offset) const { return static_cast<quint16>(bytesToUInt32LE(bytes_.data() + offset, 2)); }
    quint32 u32At(qint64 offset) const { return bytesToUInt32LE(bytes_.data() + offset, 4); }
    quint64 u64At(qint64 offset) const { return bytesToUInt64LE(bytes_.data() + offset, 8); }

private:
    ByteSpan bytes_;
};

// UTF-16LE text from a file, cut at the first NUL; an odd trailing byte is dropped.
QString utf16LeText(const char* data, qsizetype byteCount);

} // namespace platform
