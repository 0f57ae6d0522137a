#pragma once

#include <QString>

#include <optional>

namespace locator {

// A file's permission bits (mode & 07777), read without following a link; none for a link or when they
// cannot be read. Taken from the file system itself: what the process may do (root may write anything)
// is no property of the file.
std::optional<quint16> permissionsOf(const QString& path);
bool setPermissions(const QString& path, quint16 bits);

// Makes a file writable for its owner before it is overwritten, replaced or deleted, and gives back
// the bits it had; none when they could not be read (nothing is then written). `changed` is false when
// the bits were unreadable or could not be set.
std::optional<quint16> makeOwnerWritable(const QString& path, bool* changed = nullptr);

} // namespace locator
