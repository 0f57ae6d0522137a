#include "platform/file_io.h"

#include "platform/access_time.h"

#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include "platform/place_new_file_posix.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#include <system_error>
#endif

namespace platform {

#ifdef Q_OS_UNIX
ReadOnlyFile::ReadOnlyFile(QString path) : path_(std::move(path)) {}

ReadOnlyFile::~ReadOnlyFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}
#else
ReadOnlyFile::ReadOnlyFile(QString path) : path_(std::move(path)), file_(path_) {}

ReadOnlyFile::~ReadOnlyFile() = default;
#endif

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::open(const QString& path, QString* error)
{
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no such file: %1").arg(path));
#ifndef Q_OS_UNIX
    QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return refuse(QStringLiteral("no such file: %1").arg(path));
    if (!info.isFile())
        return refuse(QStringLiteral("not a regular file: %1").arg(path));
#endif
    std::unique_ptr<ReadOnlyFile> file(new ReadOnlyFile(path));
#ifdef Q_OS_UNIX
    // The descriptor is the one thing looked at, so no name can change between a look and the open; it
    // is opened without blocking so that a FIFO cannot hold the open. Extraction opens a cache file per
    // thumbnail, so the look costs no more calls than this.
    const int descriptor =
        openLeavingAccessTime(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(errno == ENOENT ? QStringLiteral("no such file: %1").arg(path)
                                      : QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(errno)));
    struct stat opened{};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const bool folder = S_ISDIR(opened.st_mode);
        ::close(descriptor);
        return refuse(folder ? QStringLiteral("no such file: %1").arg(path)
                             : QStringLiteral("not a regular file: %1").arg(path));
    }
    // O_NONBLOCK means nothing to the reads of a regular file, so it stays set.
    file->descriptor_ = descriptor;
    file->size_ = static_cast<qint64>(opened.st_size);
#else
    const int descriptor = openLeavingAccessTime(path);
    if (descriptor < 0)
        return refuse(QStringLiteral("cannot open %1: %2").arg(path, qt_error_string()));
    // ReadOnly never creates a file; Unbuffered keeps reads exact for large positions.
    if (!file->file_.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::_close(descriptor);
        return refuse(file->file_.errorString());
    }
    file->size_ = file->file_.size();
#endif
    return file;
}

std::optional<OpenFileStatus> ReadOnlyFile::status() const
{
#ifdef Q_OS_UNIX
    return statusOfDescriptor(descriptor_);
#else
    return statusOfDescriptor(file_.handle());
#endif
}

qint64 ReadOnlyFile::holeAt(qint64 position) const
{
#if defined(Q_OS_UNIX) && defined(SEEK_DATA)
    if (position < 0 || position >= size_)
        return 0;
    const off_t data = ::lseek(descriptor_, static_cast<off_t>(position), SEEK_DATA);
    if (data < 0) {
        // No data after the position: a hole up to the end, unless the file has been cut meanwhile,
        // which the read that follows must report.
        struct stat now{};
        return errno == ENXIO && ::fstat(descriptor_, &now) == 0 && now.st_size > position
            ? std::min<qint64>(now.st_size, size_) - position
            : 0;
    }
    return std::min<qint64>(data, size_) - position;
#else
    Q_UNUSED(position);
    return 0;
#endif
}

qint64 ReadOnlyFile::size() const
{
    return size_;
}

qint64 ReadOnlyFile::readAt(qint64 position, std::span<std::byte> out) const
{
    if (position < 0)
        return -1;
    if (out.empty() || position >= size())
        return 0;
    qint64 total = 0;
    auto* target = reinterpret_cast<char*>(out.data());
#ifdef Q_OS_UNIX
    // One call per read, where a seek and a read would be two.
    while (total < static_cast<qint64>(out.size())) {
        const ssize_t got =
            ::pread(descriptor_, target + total, out.size() - static_cast<size_t>(total), position + total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return total > 0 ? total : -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
#else
    if (!file_.seek(position))
        return -1;
    while (total < static_cast<qint64>(out.size())) {
        const qint64 got = file_.read(target + total, static_cast<qint64>(out.size()) - total);
        if (got < 0)
            return total > 0 ? total : -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
#endif
}

namespace {

// lstat's view: a link names a taken name even when what it points to does not exist.
bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Gives the finished file its name unless something appeared there meanwhile: empty, or why not.
QString placeKeepingWhatIsThere(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    const int refused = placeWithoutReplacing(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    return refused == 0 ? QString() : qt_error_string(refused);
#else
    // QFile::rename refuses to replace an existing file.
    return QFile::rename(from, to) ? QString()
                                   : QString::fromStdString(std::make_error_code(std::errc::file_exists).message());
#endif
}

// The rename itself lives in the folder's entries; without this a crash can forget it.
void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

NewFile::NewFile(QString path, QString temporaryPath, Existing existing, Manner manner)
    : path_(std::move(path)), temporaryPath_(std::move(temporaryPath)), existing_(existing), manner_(std::move(manner)),
      file_(temporaryPath_)
{}

NewFile::~NewFile()
{
    if (!committed_)
        discard();
}

std::unique_ptr<NewFile> NewFile::create(const QString& path, QString* error, Existing existing)
{
    return createIn(path, error, existing, Manner{});
}

std::unique_ptr<NewFile> NewFile::createDurable(const QString& path, QString* error)
{
    Manner durable;
    durable.durable = true;
    return createIn(path, error, Existing::keep, durable);
}

std::unique_ptr<NewFile> NewFile::createIn(const QString& path, QString* error, Existing existing, Manner manner)
{
    Failure failure;
    auto file = make(path, existing, std::move(manner), failure);
    if (!file && error) {
        switch (failure.step) {
        case Failure::Step::exists:
            *error = QStringLiteral("file exists: %1").arg(path);
            break;
        case Failure::Step::noName:
            *error = QStringLiteral("no temporary name free beside %1").arg(path);
            break;
        default:
            *error = failure.reason;
        }
    }
    return file;
}

std::unique_ptr<NewFile> NewFile::make(const QString& path, Existing existing, Manner manner, Failure& failure)
{
    if (existing == Existing::keep && nameTaken(path)) {
        failure = {Failure::Step::exists, {}};
        return nullptr;
    }
    // Another writer, or the examiner, may hold a temporary name: it is skipped and left alone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = path + QLatin1String(manner.suffix) + QString::number(attempt);
        if (nameTaken(temporary))
            continue;
        std::unique_ptr<NewFile> file(new NewFile(path, temporary, existing, manner));
        // NewOnly is O_CREAT | O_EXCL: it never opens an existing file and never follows a link.
        if (file->file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file->created_ = true;
#ifdef Q_OS_UNIX
            struct stat made{};
            if (::fstat(file->file_.handle(), &made) == 0) {
                file->device_ = static_cast<quint64>(made.st_dev);
                file->inode_ = static_cast<quint64>(made.st_ino);
            }
#endif
            return file;
        }
        if (nameTaken(temporary))
            continue; // claimed between the look and the open
        failure = {Failure::Step::create, file->file_.errorString(), temporary};
        return nullptr;
    }
    failure = {Failure::Step::noName, {}};
    return nullptr;
}

bool NewFile::write(QByteArrayView bytes)
{
    if (failed_ || committed_)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = manner_.steps.write(file_, bytes.sliced(done));
        if (wrote <= 0) {
            failed_ = true;
            return false;
        }
        done += wrote;
    }
    return true;
}

bool NewFile::skip(qint64 count)
{
    if (failed_ || committed_ || count < 0 || !file_.seek(file_.pos() + count)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool NewFile::setPermissions(QFileDevice::Permissions permissions)
{
    if (failed_ || committed_ || !file_.setPermissions(permissions)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool NewFile::commit(QString* error)
{
    Failure failure;
    if (finish(failure))
        return true;
    if (error)
        *error = failure.step == Failure::Step::place
            ? QStringLiteral("cannot create %1: %2").arg(path_, failure.reason)
            : failure.reason;
    return false;
}

bool NewFile::finish(Failure& failure)
{
    if (committed_)
        return true;
    auto fail = [&](Failure::Step step, const QString& why) {
        failure = {step, why};
        discard();
        return false;
    };
    if (failed_)
        return fail(Failure::Step::write, file_.errorString());
    // A hole at the end is not part of the file until its length says so.
    if (file_.size() < file_.pos() && !file_.resize(file_.pos()))
        return fail(Failure::Step::write, file_.errorString());
    if (!file_.flush())
        return fail(Failure::Step::write, file_.errorString());
    if (manner_.durable && !manner_.steps.sync(file_))
        return fail(Failure::Step::write, QStringLiteral("the data could not be synced to the disk"));
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        return fail(Failure::Step::write, file_.errorString());
    const QString why = existing_ == Existing::keep ? placeKeepingWhatIsThere(temporaryPath_, path_)
                                                    : manner_.steps.replace(temporaryPath_, path_);
    if (!why.isEmpty())
        return fail(Failure::Step::place, why);
    created_ = false; // the temporary name is gone: it is the target now
    committed_ = true;
    if (manner_.durable)
        syncFolder(QFileInfo(path_).absolutePath());
    return true;
}

void NewFile::discard()
{
    if (file_.isOpen())
        file_.close();
    failed_ = true;
    if (!created_)
        return;
    created_ = false;
#ifdef Q_OS_UNIX
    // Something put at the temporary name after we made it is not ours to remove.
    struct stat now{};
    if (::lstat(QFile::encodeName(temporaryPath_).constData(), &now) != 0 || static_cast<quint64>(now.st_dev) != device_
        || static_cast<quint64>(now.st_ino) != inode_)
        return;
#endif
    QFile::remove(temporaryPath_);
}

bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error, Existing existing)
{
    auto file = NewFile::create(path, error, existing);
    if (!file)
        return false;
    if (!file->write(bytes)) {
        if (error)
            *error = QStringLiteral("write failed: %1").arg(path);
        return false;
    }
    return file->commit(error);
}

} // namespace platform
