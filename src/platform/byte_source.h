#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

namespace platform {

// Random access to a run of bytes: an evidence file, a compound-file stream, a buffer.
// Reads never move a shared position, so one source can serve several readers.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual qint64 size() const = 0;

    // Reads up to out.size() bytes at `position`; returns how many were read (0 past the end),
    // or -1 when the underlying device failed.
    virtual qint64 readAt(qint64 position, std::span<std::byte> out) const = 0;

    // True when `length` bytes at `position` lie wholly inside the source.
    bool contains(qint64 position, qint64 length) const;

    // Reads exactly out.size() bytes or reports false; a short read is a failure, not a partial success.
    bool readExactAt(qint64 position, std::span<std::byte> out) const;

    // Reads `length` bytes at `position`; empty when they do not lie wholly inside the source.
    std::optional<QByteArray> readBytes(qint64 position, qint64 length) const;
};

// The one bounds test every reader uses: subtracts, never adds, so no sum can wrap.
constexpr bool fits(qint64 offset, qint64 length, qint64 size)
{
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

} // namespace platform
