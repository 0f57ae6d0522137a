#pragma once

#include "platform/file_identity.h"
#include "platform/file_io_steps.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// Progress of a copy: bytes copied so far and the source's size, both 64-bit.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// The source as the copy's open handle showed it before the first block was read and after the last.
// Only a source that stayed the same all through has been copied as it is.
struct CopiedSource {
    std::optional<FileIdentity> before;
    std::optional<FileIdentity> after;
    bool unchanged() const { return before && after && *before == *after; }
};

// Copies `source` to `target` in blocks of 32768 bytes, with 64-bit sizes, reading the source as
// evidence is read (platform::ReadOnlyFile: a regular file only, its last access left alone). The target is written
// under a temporary name beside it and renamed over an existing one only when every byte has arrived, so a failed copy
// leaves an existing target as it was and nothing else behind. The copy then gets the attributes the replaced target
// had, or, for a new target or one whose attributes cannot be read, the source's, and the source's last write and,
// where the file system takes it, its last access. Progress: (0, size) before the first block, (copied, size) after
// each block, and (size, size) on every way out (size 0 when it was not known yet). `error` says what failed. `read`,
// when given, tells what the copy read.
bool copyFileWithAttributes(const QString& source, const QString& target, const CopyProgress& progress,
                            QString* error = nullptr, CopiedSource* read = nullptr);
// The same, the copy written by `steps`.
bool copyFileWithSteps(const QString& source, const QString& target, const CopyProgress& progress, QString* error,
                       const WriteSteps& steps, CopiedSource* read = nullptr);

} // namespace platform
