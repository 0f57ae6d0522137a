#include "platform/file_copy.h"

#include "platform/file_attributes.h"
#include "platform/file_copy_replacement.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr qint64 kBlockSize = 32768;

// The length of the hole that starts at `position`, 0 when data lie there or holes cannot be told.
qint64 holeAt(QFile& file, qint64 position, qint64 size)
{
#ifdef SEEK_DATA
    const off_t data = ::lseek(file.handle(), static_cast<off_t>(position), SEEK_DATA);
    if (data < 0) {
        // No data after the position: a hole up to the end, unless the file has been cut meanwhile,
        // which the read that follows must report.
        const qint64 now = file.size();
        return errno == ENXIO && now > position ? std::min(now, size) - position : 0;
    }
    return std::min<qint64>(data, size) - position;
#else
    Q_UNUSED(file);
    Q_UNUSED(position);
    Q_UNUSED(size);
    return 0;
#endif
}

#ifdef Q_OS_UNIX
FileIdentity identityFrom(const struct stat& status)
{
    return {static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
            static_cast<qint64>(status.st_size),
            static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> identityOfHandle(int descriptor, struct stat* status = nullptr)
{
    struct stat own {};
    struct stat& s = status ? *status : own;
    if (::fstat(descriptor, &s) != 0)
        return std::nullopt;
    return identityFrom(s);
}

// The copy's times are the source's: its last write, and its last access where the file system
// keeps one that may be set.
QString giveTimes(const QString& target, const struct stat& source)
{
    const QByteArray native = QFile::encodeName(target);
    const struct timespec both[2] = {source.st_atim, source.st_mtim};
    if (::utimensat(AT_FDCWD, native.constData(), both, AT_SYMLINK_NOFOLLOW) == 0)
        return {};
    const struct timespec writeOnly[2] = {{0, UTIME_OMIT}, source.st_mtim};
    if (::utimensat(AT_FDCWD, native.constData(), writeOnly, AT_SYMLINK_NOFOLLOW) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

} // namespace

std::optional<FileIdentity> identityOf(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityFrom(status);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

bool copyFileWithAttributes(const QString& source, const QString& target, const CopyProgress& progress, QString* error,
                            CopiedSource* read)
{
    return copyFileWithSteps(source, target, progress, error, systemWriteSteps(), read);
}

bool copyFileWithSteps(const QString& source, const QString& target, const CopyProgress& progress, QString* error,
                       const WriteSteps& steps, CopiedSource* read)
{
    qint64 size = 0;
    struct Finish {
        const CopyProgress& progress;
        qint64& size;
        ~Finish()
        {
            if (progress)
                progress(size, size);
        }
    } finish{progress, size};
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    std::optional<quint16> attributes = fileAttributes(source);
    if (const auto targetAttributes = fileAttributes(target))
        attributes = targetAttributes;

    QString why;
    QFile input(source);
    // ReadOnly never creates the source; Unbuffered keeps reads exact at 64-bit positions.
    if (source.isEmpty() || !QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot open %1: %2").arg(source, input.errorString()));
#ifdef Q_OS_UNIX
    struct stat sourceStatus {};
    CopiedSource seen;
    seen.before = identityOfHandle(input.handle(), &sourceStatus);
    // Whatever way the copy ends, the caller learns how the source stood at its end.
    struct Report {
        CopiedSource& seen;
        CopiedSource* read;
        QFile& input;
        ~Report()
        {
            if (!read)
                return;
            if (input.isOpen())
                seen.after = identityOfHandle(input.handle());
            *read = seen;
        }
    } report{seen, read, input};
#endif
    auto output = ReplacementFile::create(target, &why, steps);
    if (!output)
        return fail(why);
    size = input.size();
    if (progress)
        progress(0, size);
    std::array<char, kBlockSize> block;
    qint64 copied = 0;
    while (copied < size) {
        // A hole of a sparse source is skipped, not read: it stays a hole in the copy.
        if (const qint64 hole = holeAt(input, copied, size); hole > 0) {
            if (!output->skip(hole))
                return fail(QStringLiteral("cannot write %1").arg(target));
            copied += hole;
            if (progress)
                progress(copied, size);
            continue;
        }
        const qint64 wanted = std::min(kBlockSize, size - copied);
        const qint64 got = input.seek(copied) ? input.read(block.data(), wanted) : -1;
        if (got <= 0)
            return fail(QStringLiteral("%1 ended after %2 of %3 bytes").arg(source).arg(copied).arg(size));
        if (!output->write(QByteArrayView(block.data(), got)))
            return fail(QStringLiteral("cannot write %1").arg(target));
        copied += got;
        if (progress)
            progress(copied, size);
    }
    if (!output->commit(&why))
        return fail(why);
    if (attributes && !setFileAttributes(target, *attributes))
        return fail(QStringLiteral("cannot set the attributes of %1").arg(target));
#ifdef Q_OS_UNIX
    if (const QString refused = giveTimes(target, sourceStatus); !refused.isEmpty())
        return fail(QStringLiteral("cannot set the times of %1: %2").arg(target, refused));
#endif
    return true;
}

} // namespace platform
