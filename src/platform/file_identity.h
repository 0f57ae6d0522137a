#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

// Which file a name or a handle stood for and how it stood. The same device, inode, size and last
// write mean the same bytes only as far as a careful writer allows: a program can write and then set
// the last write back to the nanosecond. The status-change time (on Windows the change time the file
// system keeps) moves with every write and no program can set it, so it tells a file that was
// rewritten and covered up from one that was left alone. Times are nanoseconds since 1970 (UTC).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What an open handle tells of its file: the identity, and the last access, which is no part of it
// (reading moves it where the system does not leave it alone).
struct OpenFileStatus {
    FileIdentity identity;
    qint64 accessedNs = 0;
};

// The file a name stands for now, the name itself if it is a link; none when nothing is there.
std::optional<FileIdentity> identityOf(const QString& path);

// The file an open descriptor reads (on Windows a C run-time one), as it stands now.
std::optional<OpenFileStatus> statusOfDescriptor(int descriptor);

} // namespace platform
