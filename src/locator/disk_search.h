#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace locator {

// Windows name masks: "*" any run of characters, "?" any one, letters of any case alike; every other
// character, "[" included, stands for itself.
bool matchesMask(const QString& name, const QString& mask);
bool matchesAnyMask(const QString& name, const QStringList& masks);

// Called for every regular file whose name ends in ".db" (any case), with its name; true keeps it.
using CandidateFilter = std::function<bool(const QString& name)>;

// Walks the tree below `root`, hidden entries included, entering each folder where it meets it and
// skipping those it cannot read. No symbolic link is followed or offered, and the kernel's own trees
// (/proc, /sys, /dev) are left out. Returns the full paths the filter kept, in visiting order, or
// nothing when the root itself cannot be listed.
std::optional<QStringList> findCacheFiles(const QString& root, const CandidateFilter& filter);

// What the file system says of a found file, without opening it.
struct FileFacts {
    bool exists = false;
    qint64 size = 0;                   // 64-bit; 0 when the file is gone
    std::optional<QDateTime> modified; // the last write to the second, UTC; none when unreadable
};
FileFacts fileFacts(const QString& path);

} // namespace locator
