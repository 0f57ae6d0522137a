#pragma once

#include "platform/byte_source.h"

#include <QByteArray>

namespace platform {

// A ByteSource over bytes already in memory, such as a compound-file stream.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(QByteArray bytes) : bytes_(std::move(bytes)) {}

    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 position, std::span<std::byte> out) const override;

    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace platform
