#pragma once

#include "platform/access_time.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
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

// How the walk opens each folder it lists: open()'s arguments, a descriptor or -1 with errno set. The
// system's open unless a test needs a folder that refuses even root, or the last access kept for it.
using FolderOpener = platform::OpenStep;

// A place the walk could not look into or could not name: a folder it may not read, or a path longer
// than the system takes. `error` is the errno that said so.
struct PassedOver {
    QByteArray path;
    int error = 0;
};

struct WalkResult {
    QList<QByteArray> found; // full paths as the file system spells them, in visiting order
    QList<PassedOver> passedOver;
};

// Walks the tree below `root`, hidden entries included, entering each folder where it meets it. No
// symbolic link is followed or offered, and the kernel's own trees (/proc, /sys, /dev) are left out.
// Each folder is read through one descriptor opened as evidence files are, so that the walk leaves
// every folder's last access as it found it.
// The type comes from the folder entry, so only files whose names end in ".db" cost a look of their
// own, and only where the file system does not tell the type. Nothing when the root itself cannot be
// listed.
std::optional<WalkResult> walkCacheFiles(const QString& root, const CandidateFilter& filter,
                                         const FolderOpener& openFolder = {});

// A path as text: its UTF-8 decoded, every byte that is not part of valid UTF-8 written as \xHH, so
// that two different names never read alike and no byte is hidden behind a replacement mark.
QString displayPath(QByteArrayView native);
// The path reaches the file again through its text: the name is valid UTF-8.
bool isTextPath(QByteArrayView native);

// What the file system says of a found file, without opening it.
struct FileFacts {
    bool exists = false;
    qint64 size = 0; // 64-bit; 0 when the file is gone
    std::optional<QDateTime> modified; // the last write to the second, UTC; none when unreadable
};
FileFacts fileFacts(const QByteArray& nativePath);

} // namespace locator
