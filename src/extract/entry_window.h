#pragma once

#include "platform/byte_source.h"

#include <QByteArray>

namespace platform {
class ReadOnlyFile;
}

namespace extract {

// A cache file as one entry is read from it: the entry's first bytes are read at once, and hold its
// header, its identifier, the start of its data and, for most thumbnails, the whole data, so that an
// entry costs one read of the file instead of four or five (a batch reads thousands). What lies beyond
// them is read from the file; the size is the file's.
class EntryWindow final : public platform::ByteSource {
public:
    EntryWindow(const platform::ReadOnlyFile& file, qint64 entryPosition);

    qint64 size() const override;
    qint64 readAt(qint64 position, std::span<std::byte> out) const override;

private:
    const platform::ReadOnlyFile& file_;
    qint64 at_;
    QByteArray head_;
};

} // namespace extract
