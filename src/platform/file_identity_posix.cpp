#include "platform/file_identity.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

constexpr qint64 kNsPerSecond = 1000000000;

qint64 nanoseconds(const struct timespec& time)
{
    return static_cast<qint64>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

OpenFileStatus statusFrom(const struct stat& status)
{
    return {{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
             static_cast<qint64>(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)},
            nanoseconds(status.st_atim)};
}

} // namespace

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return statusFrom(status).identity;
}

std::optional<OpenFileStatus> statusOfDescriptor(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

} // namespace platform
