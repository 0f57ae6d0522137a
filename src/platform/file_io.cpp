#include "platform/file_io.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include "platform/place_new_file_posix.h"
#endif

namespace platform {

ReadOnlyFile::ReadOnlyFile(QString path) : path_(std::move(path)), file_(path_) {}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::open(const QString& path, QString* error)
{
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        if (error)
            *error = QStringLiteral("no such file: %1").arg(path);
        return nullptr;
    }
    std::unique_ptr<ReadOnlyFile> file(new ReadOnlyFile(path));
    // ReadOnly never creates a file; Unbuffered keeps reads exact for large positions.
    if (!file->file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file->file_.errorString();
        return nullptr;
    }
    return file;
}

qint64 ReadOnlyFile::size() const
{
    return file_.size();
}

qint64 ReadOnlyFile::readAt(qint64 position, std::span<std::byte> out) const
{
    if (position < 0)
        return -1;
    if (out.empty() || position >= size())
        return 0;
    if (!file_.seek(position))
        return -1;
    qint64 total = 0;
    auto* target = reinterpret_cast<char*>(out.data());
    while (total < static_cast<qint64>(out.size())) {
        const qint64 got = file_.read(target + total, static_cast<qint64>(out.size()) - total);
        if (got < 0)
            return total > 0 ? total : -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

std::optional<QByteArray> ReadOnlyFile::readBytes(qint64 position, qint64 length) const
{
    if (!contains(position, length))
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readExactAt(position, std::as_writable_bytes(std::span(bytes.data(), bytes.size()))))
        return std::nullopt;
    return bytes;
}

NewFile::NewFile(QString path, QString temporaryPath)
    : path_(std::move(path)), temporaryPath_(std::move(temporaryPath)), file_(temporaryPath_)
{
}

NewFile::~NewFile()
{
    if (!committed_)
        discard();
}

std::unique_ptr<NewFile> NewFile::create(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("file exists: %1").arg(path);
        return nullptr;
    }
    // Try a few temporary names: another writer may hold one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = path + QStringLiteral(".part%1").arg(attempt);
        std::unique_ptr<NewFile> file(new NewFile(path, temporary));
        if (file->file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (QFileInfo::exists(temporary))
            continue;
        if (error)
            *error = file->file_.errorString();
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("no temporary name free beside %1").arg(path);
    return nullptr;
}

bool NewFile::write(QByteArrayView bytes)
{
    if (failed_ || committed_)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file_.write(bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            failed_ = true;
            return false;
        }
        done += wrote;
    }
    return true;
}

bool NewFile::commit(QString* error)
{
    if (committed_)
        return true;
    if (failed_ || !file_.flush()) {
        if (error)
            *error = file_.errorString();
        discard();
        return false;
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) {
        if (error)
            *error = file_.errorString();
        discard();
        return false;
    }
#ifdef Q_OS_UNIX
    // A file that appeared at the name meanwhile is never replaced.
    const QByteArray from = QFile::encodeName(temporaryPath_);
    const QByteArray to = QFile::encodeName(path_);
    if (const int failure = placeWithoutReplacing(from.constData(), to.constData()); failure != 0) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(path_, qt_error_string(failure));
        discard();
        return false;
    }
#else
    // QFile::rename refuses to replace an existing file.
    if (!QFile::rename(temporaryPath_, path_)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(path_);
        discard();
        return false;
    }
#endif
    committed_ = true;
    return true;
}

void NewFile::discard()
{
    if (file_.isOpen())
        file_.close();
    QFile::remove(temporaryPath_);
    failed_ = true;
}

bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error)
{
    auto file = NewFile::create(path, error);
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
