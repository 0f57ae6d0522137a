#pragma once

#include "platform/file_io.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace platform {

// A file that replaces its target whole, or not at all: written under a temporary name beside the
// target ("<name>.new<N>", created exclusively, so never through a link), flushed to the disk, renamed
// over the target and the folder synced. The target keeps every byte until the rename, so an
// interrupted or failed write leaves it as it was. Dropped without commit(), it removes its temporary
// file. Used where the user or the program's own store asks for a file to be replaced: the report
// store's saves and the copy of its containers.
class ReplacementFile {
public:
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Empty when no temporary file can be made beside `target`; `error` then says why.
    static std::unique_ptr<ReplacementFile> create(const QString& target, QString* error = nullptr,
                                                   const WriteSteps& steps = systemWriteSteps());

    bool write(QByteArrayView bytes);
    // Leaves `count` zero bytes as a hole (the file stays sparse where the source was).
    bool skip(qint64 count);
    // Syncs, closes and renames over the target; false (temporary removed, target untouched) on failure.
    bool commit(QString* error = nullptr);

    const QString& target() const { return file_->path(); }
    const QString& temporaryPath() const { return file_->temporaryPath(); }

private:
    explicit ReplacementFile(std::unique_ptr<NewFile> file);

    std::unique_ptr<NewFile> file_;
};

} // namespace platform
