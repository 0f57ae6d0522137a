#pragma once

#include "platform/file_io_steps.h"

#include <QString>

#include <functional>

namespace platform {

// Progress of a copy: bytes copied so far and the source's size, both 64-bit.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// Copies `source` to `target` in blocks of 32768 bytes, with 64-bit sizes. The target is written under
// a temporary name beside it and renamed over an existing one only when every byte has arrived, so a
// failed copy leaves an existing target as it was and nothing else behind. The copy then gets the
// attributes the replaced target had, or, for a new target or one whose attributes cannot be read,
// the source's. Progress: (0, size) before the first block, (copied, size) after each block, and
// (size, size) on every way out (size 0 when it was not known yet). `error` says what failed.
bool copyFileWithAttributes(const QString& source, const QString& target, const CopyProgress& progress,
                            QString* error = nullptr);
// The same, the copy written by `steps`.
bool copyFileWithSteps(const QString& source, const QString& target, const CopyProgress& progress, QString* error,
                       const WriteSteps& steps);

} // namespace platform
