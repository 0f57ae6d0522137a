/*
 * Turns stat results into FileIdentity and OpenFileStatus. identityOf uses lstat on a path, so a
 * link is described itself, and statusOfDescriptor uses fstat on an open descriptor; both go
 * through the same conversion.
 */
#include "platform/file_identity.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

FileTime fileTime(const struct timespec& time)
{
    // tv_nsec already lies within 0 to 999,999,999, so narrowing it to 32 bits loses nothing.
    return {static_cast<qint64>(time.tv_sec), static_cast<qint32>(time.tv_nsec)};
}

OpenFileStatus statusFrom(const struct stat& status)
{
    return {{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
             static_cast<qint64>(status.st_size), fileTime(status.st_mtim), fileTime(status.st_ctim)},
            fileTime(status.st_atim)};
}

} // namespace

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return statusFrom(status).identity;
}

std::optional<OpenFileStatus> statusOfDescriptor(int descriptor)
{
    struct stat status{};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

} // namespace platform
