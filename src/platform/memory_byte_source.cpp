#include "platform/memory_byte_source.h"

#include <algorithm>
#include <cstring>

namespace platform {

qint64 MemoryByteSource::readAt(qint64 position, std::span<std::byte> out) const
{
    if (position < 0 || position >= bytes_.size())
        return 0;
    const qint64 count = std::min<qint64>(static_cast<qint64>(out.size()), bytes_.size() - position);
    std::memcpy(out.data(), bytes_.constData() + position, static_cast<size_t>(count));
    return count;
}

} // namespace platform
