#pragma once

#include "platform/shred.h"

#include <QString>

#include <functional>

namespace locator {

// Bytes written so far over all passes, and the whole: size x passes.
using ByteProgress = std::function<void(qint64 done, qint64 total)>;

// Overwrites the target's exact length once per pass (pass 0 zeros, 1 the 7-byte run, 2 its complement,
// later ones FF), each block starting the pattern afresh and the last write of a pass cut to the bytes
// that remain, so the file never grows. Every write is checked and every pass synced to the disk before
// the next. False at the first failure, with `error` saying which step.
bool overwriteExactLength(platform::ShredTarget& target, int passes, const ByteProgress& progress,
                          platform::ShredFailure* failure = nullptr);

enum class LocatorShredStatus { shredded, absent, failed };

struct LocatorShredResult {
    LocatorShredStatus status = LocatorShredStatus::shredded;
    platform::ShredFailure why; // why it failed or why nothing is there
};

// Shreds one found file: nothing at the path (or a folder) is `absent`, which the caller must not
// take for shredded; a link, a hard-linked file,
// anything else that is not a regular file, a write or sync that fails, all leave the file in place and
// report failure. Only a file overwritten whole is deleted.
LocatorShredResult shredFoundFile(const QString& path, int passes, const ByteProgress& progress,
                                  const platform::ShredTargetOpener& open = platform::openShredTarget);

} // namespace locator
