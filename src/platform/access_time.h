#pragma once

#include <QtGlobal>

#include <functional>

class QString;

namespace platform {

// Reading a file under examination must not move its last access, which is part of what the examiner
// finds. The system leaves it alone only when asked, and grants that only to some users; where it
// refuses, the file is read all the same, as any reader would.
#ifdef Q_OS_UNIX
// One way of opening a file: open()'s arguments, a descriptor or -1 with errno set.
using OpenStep = std::function<int(const char* path, int flags)>;
OpenStep systemOpenStep();

// Opens `path` with `flags` (read-only ones) and O_NOATIME, which Linux grants to the file's owner
// and to a user who may act as any owner; refused (EPERM), opens it without.
int openLeavingAccessTime(const char* path, int flags, const OpenStep& open = systemOpenStep());

// Opens the folder `path` for listing (read-only, a folder only, closed on exec) in the same way: a
// folder's last access tells when someone last looked into it, so a search must not move it. A
// descriptor for fdopendir, or -1 with errno set.
int openFolderLeavingAccessTime(const char* path, const OpenStep& open = systemOpenStep());
#else
// Opens `path` for reading, shared with every other reader and writer, and tells the file system to
// leave its last access alone while the handle is open; where the file may not be opened so, it is
// opened for reading alone. A C run-time descriptor, or -1 with GetLastError() saying why.
int openLeavingAccessTime(const QString& path);
#endif

} // namespace platform
