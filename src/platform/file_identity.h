#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

// A moment as a file system keeps it: whole seconds since 1970 (UTC) and the nanoseconds past them
// (0 to 999,999,999). Kept apart, every time a file can carry fits, however far from 1970 it lies
// (a count of nanoseconds alone ends in 2262).
struct FileTime {
    qint64 seconds = 0;
    qint32 nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

// Which file a name or a handle stood for and how it stood. The same device, inode, size and last
// write mean the same bytes only as far as a careful writer allows: a program can write and then set
// the last write back to the nanosecond. The status-change time (on Windows the change time the file
// system keeps) moves with every write and no program can set it, so it tells a file that was
// rewritten and covered up from one that was left alone.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    FileTime modified;
    FileTime changed;
    bool operator==(const FileIdentity&) const = default;
};

// What an open handle tells of its file: the identity, and the last access, which is no part of it
// (reading moves it where the system does not leave it alone).
struct OpenFileStatus {
    FileIdentity identity;
    FileTime accessed;
};

// The file a name stands for now, the name itself if it is a link; none when nothing is there.
std::optional<FileIdentity> identityOf(const QString& path);

// The file an open descriptor reads (on Windows a C run-time one), as it stands now.
std::optional<OpenFileStatus> statusOfDescriptor(int descriptor);

} // namespace platform
