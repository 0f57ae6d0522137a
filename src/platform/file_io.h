#pragma once

#include "platform/byte_source.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// A file under examination: opened read-only, never created, never locked against other readers.
class ReadOnlyFile final : public ByteSource {
public:
    // Empty when the file does not exist or cannot be opened; `error` then says why.
    static std::unique_ptr<ReadOnlyFile> open(const QString& path, QString* error = nullptr);

    qint64 size() const override;
    qint64 readAt(qint64 position, std::span<std::byte> out) const override;

    // Reads `length` bytes at `position`; empty when they do not lie wholly inside the file.
    std::optional<QByteArray> readBytes(qint64 position, qint64 length) const;

    const QString& path() const { return path_; }

private:
    explicit ReadOnlyFile(QString path);

    QString path_;
    mutable QFile file_;
};

// A file the program writes. Created exclusively (an existing file is never overwritten), written
// under a temporary name beside the target and renamed into place by commit(). Dropped without
// commit(), or after a failed write, it leaves nothing behind.
class NewFile {
public:
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Empty when `path` exists already or its folder cannot be written.
    static std::unique_ptr<NewFile> create(const QString& path, QString* error = nullptr);

    bool write(QByteArrayView bytes);
    // Flushes, closes and moves the file to its name; false (and nothing left) when any step failed.
    bool commit(QString* error = nullptr);

    const QString& path() const { return path_; }

private:
    NewFile(QString path, QString temporaryPath);
    void discard();

    QString path_;
    QString temporaryPath_;
    QFile file_;
    bool failed_ = false;
    bool committed_ = false;
};

// Writes `bytes` to a new file at `path` in one go (exclusive creation, temporary name, rename).
bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace platform
