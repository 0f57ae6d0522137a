/*
 * Reads and changes a file's permission bits through lstat and chmod, and makes a file writable
 * for its owner while handing back the bits it had.
 */
#include "locator/file_arc.h"

#include <QFile>

#include <sys/stat.h>

namespace locator {

std::optional<quint16> permissionsOf(const QString& path)
{
    struct stat status {};
    // lstat does not follow a link, so a link itself gives no bits.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return std::nullopt;
    return static_cast<quint16>(status.st_mode & 07777);
}

bool setPermissions(const QString& path, quint16 bits)
{
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(bits & 07777)) == 0;
}

std::optional<quint16> makeOwnerWritable(const QString& path, bool* changed)
{
    const std::optional<quint16> old = permissionsOf(path);
    bool done = old.has_value();
    // The bits are written only when the owner write bit is missing; an already writable file
    // counts as changed with nothing written.
    if (old && !(*old & S_IWUSR))
        done = setPermissions(path, static_cast<quint16>(*old | S_IWUSR));
    if (changed)
        *changed = done;
    return old;
}

} // namespace locator
