#pragma once

#include <QString>

#include <optional>

namespace platform {

// The attribute word of a file, lower 16 bits of the Windows attribute bits. Off Windows only
// read-only is kept (the owner may not write); the other bits read as 0 and are not stored.
namespace FileAttribute {
constexpr quint16 readOnly = 0x0001;
constexpr quint16 archive = 0x0020;
}

// Empty when the file's attributes cannot be read (it is missing). Follows symbolic links.
std::optional<quint16> fileAttributes(const QString& path);
// False when they cannot be set. Follows symbolic links.
bool setFileAttributes(const QString& path, quint16 attributes);

// Makes a file writable and marked for archiving: new = (old AND 0xFFDE) OR 0x20, written only when it
// differs. Returns the attributes the file had; empty when they could not be read or set (`failed`).
struct ArchiveMark {
    quint16 previous = 0;
    bool failed = false;
};
ArchiveMark setFileArchivable(const QString& path);

} // namespace platform
