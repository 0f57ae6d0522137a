/*
 * Builds exact, bounds-checked reads on each source's own readAt, testing with fits before any
 * read or allocation is made.
 */
#include "platform/byte_source.h"

namespace platform {

bool ByteSource::contains(qint64 position, qint64 length) const
{
    return fits(position, length, size());
}

bool ByteSource::readExactAt(qint64 position, std::span<std::byte> out) const
{
    if (!contains(position, static_cast<qint64>(out.size())))
        return false;
    // A short count and a device failure (-1) both fail the exact read.
    return readAt(position, out) == static_cast<qint64>(out.size());
}

std::optional<QByteArray> ByteSource::readBytes(qint64 position, qint64 length) const
{
    if (!contains(position, length))
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readExactAt(position, std::as_writable_bytes(std::span(bytes.data(), size_t(length)))))
        return std::nullopt;
    return bytes;
}

} // namespace platform
