#include "platform/file_copy.h"

#include "platform/file_attributes.h"
#include "platform/file_copy_replacement.h"
#include "platform/file_io.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace platform {

namespace {

constexpr qint64 kBlockSize = 32768;

#ifdef Q_OS_UNIX
struct timespec timeFrom(const FileTime& time)
{
    return {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)};
}

// The copy's times are the source's: its last write, and its last access where the file system
// keeps one that may be set.
QString giveTimes(const QString& target, const OpenFileStatus& source)
{
    const QByteArray native = QFile::encodeName(target);
    const struct timespec modified = timeFrom(source.identity.modified);
    const struct timespec both[2] = {timeFrom(source.accessed), modified};
    if (::utimensat(AT_FDCWD, native.constData(), both, AT_SYMLINK_NOFOLLOW) == 0)
        return {};
    const struct timespec writeOnly[2] = {{0, UTIME_OMIT}, modified};
    if (::utimensat(AT_FDCWD, native.constData(), writeOnly, AT_SYMLINK_NOFOLLOW) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}
#endif

} // namespace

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
    const std::unique_ptr<ReadOnlyFile> input = ReadOnlyFile::open(source, &why);
    if (!input)
        return fail(why);
    // Read through the handle, before the first block and after the last: the file the name stood for
    // at the open, whatever the name stands for meanwhile.
    const std::optional<OpenFileStatus> opened = input->status();
    CopiedSource seen;
    if (opened)
        seen.before = opened->identity;
    // Whatever way the copy ends, the caller learns how the source stood at its end.
    struct Report {
        CopiedSource& seen;
        CopiedSource* read;
        const ReadOnlyFile& input;
        ~Report()
        {
            if (!read)
                return;
            if (const std::optional<OpenFileStatus> now = input.status())
                seen.after = now->identity;
            *read = seen;
        }
    } report{seen, read, *input};

    auto output = ReplacementFile::create(target, &why, steps);
    if (!output)
        return fail(why);
    size = input->size();
    if (progress)
        progress(0, size);
    std::array<std::byte, kBlockSize> block;
    qint64 copied = 0;
    while (copied < size) {
        // A hole of a sparse source is skipped, not read: it stays a hole in the copy.
        if (const qint64 hole = input->holeAt(copied); hole > 0) {
            if (!output->skip(hole))
                return fail(QStringLiteral("cannot write %1").arg(target));
            copied += hole;
            if (progress)
                progress(copied, size);
            continue;
        }
        const qint64 wanted = std::min(kBlockSize, size - copied);
        const qint64 got = input->readAt(copied, std::span(block.data(), static_cast<size_t>(wanted)));
        if (got <= 0)
            return fail(QStringLiteral("%1 ended after %2 of %3 bytes").arg(source).arg(copied).arg(size));
        if (!output->write(QByteArrayView(reinterpret_cast<const char*>(block.data()), got)))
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
    if (!opened)
        return fail(QStringLiteral("cannot read the times of %1").arg(source));
    if (const QString refused = giveTimes(target, *opened); !refused.isEmpty())
        return fail(QStringLiteral("cannot set the times of %1: %2").arg(target, refused));
#endif
    return true;
}

} // namespace platform
