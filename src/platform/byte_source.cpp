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
    return readAt(position, out) == static_cast<qint64>(out.size());
}

} // namespace platform
