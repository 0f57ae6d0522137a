/*
 * Opens a file for overwriting on POSIX systems through a raw descriptor, refusing a symbolic
 * link, anything but a regular file, and a file with more than one hard link. An accepted
 * descriptor is handed to a target that owns it and closes it when destroyed. The target returns
 * to offset 0, writes each block in a loop until all of it is written, and flushes with fsync. The
 * size is read once by fstat at open and never refreshed. A refused open returns null and, when
 * `failure` is given, fills it with the reason and the system's text.
 */
#include "platform/shred.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The C library's message for the error number, decoded with the local 8-bit codec; it becomes the
// detail of a systemRefused failure.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

class PosixShredTarget final : public ShredTarget {
public:
    // Takes over an already open descriptor and closes it exactly once in the destructor, which is
    // why copying is deleted.
    PosixShredTarget(int descriptor, qint64 size) : descriptor_(descriptor), size_(size) {}
    ~PosixShredTarget() override { ::close(descriptor_); }
    PosixShredTarget(const PosixShredTarget&) = delete;
    PosixShredTarget& operator=(const PosixShredTarget&) = delete;

    qint64 size() const override { return size_; }

    // lseek returns the new offset, so success means exactly 0.
    bool rewind() override { return ::lseek(descriptor_, 0, SEEK_SET) == 0; }

    bool write(QByteArrayView block) override
    {
        const char* data = block.data();
        qsizetype left = block.size();
        // write may accept fewer bytes than asked, so the loop moves past each partial write; an
        // interrupted call is retried, and a result of 0 counts as failure so the loop cannot spin
        // forever.
        while (left > 0) {
            const ssize_t done = ::write(descriptor_, data, static_cast<size_t>(left));
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return false;
            data += done;
            left -= done;
        }
        return true;
    }

    bool sync() override { return ::fsync(descriptor_) == 0; }

private:
    int descriptor_;
    qint64 size_;
};

} // namespace

std::unique_ptr<ShredTarget> openShredTarget(const QString& path, ShredFailure* failure)
{
    // Fills `failure` only when the caller passed one; every refusal goes through here and yields
    // null.
    const auto fail = [failure](ShredReason reason, const QString& detail) -> std::unique_ptr<ShredTarget> {
        if (failure)
            *failure = {reason, detail};
        return nullptr;
    };
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW: a link put in place of the file is refused instead of followed; O_NONBLOCK keeps
    // a named pipe from holding the close of the program.
    const int descriptor = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // With O_NOFOLLOW a symbolic link as the last name component makes open fail with ELOOP, which
    // is reported as symbolicLink; any other error keeps the system's own text.
    if (descriptor < 0)
        return errno == ELOOP ? fail(ShredReason::symbolicLink, QStringLiteral("a symbolic link"))
                              : fail(ShredReason::systemRefused, systemError(errno));

    // fstat on the open descriptor checks the very file that was opened, not whatever the name may
    // point to afterwards.
    struct stat status{};
    if (::fstat(descriptor, &status) != 0) {
        // errno is saved first because close may overwrite it.
        const int code = errno;
        ::close(descriptor);
        return fail(ShredReason::systemRefused, systemError(code));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(ShredReason::notRegularFile, QStringLiteral("not a regular file"));
    }
    // A link count above 1 means the same data has another name, so overwriting would reach it
    // too.
    if (status.st_nlink > 1) {
        ::close(descriptor);
        return fail(ShredReason::otherNames, QStringLiteral("the file has other names"));
    }
    // The size captured here is the one the passes use; later growth of the file is not seen.
    return std::make_unique<PosixShredTarget>(descriptor, static_cast<qint64>(status.st_size));
}

} // namespace platform
