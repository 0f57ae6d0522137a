#include "platform/file_copy_replacement.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

ReplacementFile::Fault injectedFault = ReplacementFile::Fault::None;

bool syncFile(QFile& file)
{
    if (injectedFault == ReplacementFile::Fault::Sync)
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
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

void ReplacementFile::injectFault(Fault fault)
{
    injectedFault = fault;
}

ReplacementFile::ReplacementFile(QString target, QString temporaryPath)
    : target_(std::move(target)), temporaryPath_(std::move(temporaryPath)), file_(temporaryPath_)
{
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_)
        discard();
}

std::unique_ptr<ReplacementFile> ReplacementFile::create(const QString& target, QString* error)
{
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = target + QStringLiteral(".new%1").arg(attempt);
        // A taken name is someone else's file: skipped before an object that would remove it is made.
        if (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink())
            continue;
        std::unique_ptr<ReplacementFile> file(new ReplacementFile(target, temporary));
        if (file->file_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink()) {
            file->committed_ = true; // claimed between the look and the open: not ours to remove
            continue;
        }
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(temporary, file->file_.errorString());
        return nullptr;
    }
    if (error)
        *error = QStringLiteral("no temporary name free beside %1").arg(target);
    return nullptr;
}

bool ReplacementFile::write(QByteArrayView bytes)
{
    if (failed_ || committed_)
        return false;
    if (injectedFault == Fault::Write) {
        failed_ = true;
        return false;
    }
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

bool ReplacementFile::skip(qint64 count)
{
    if (failed_ || committed_ || count < 0 || !file_.seek(file_.pos() + count)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool ReplacementFile::commit(QString* error)
{
    if (committed_)
        return true;
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(target_, why);
        discard();
        return false;
    };
    if (failed_)
        return fail(file_.errorString().isEmpty() ? QStringLiteral("write failed") : file_.errorString());
    // A hole at the end is not part of the file until its length says so.
    if (file_.size() < file_.pos() && !file_.resize(file_.pos()))
        return fail(file_.errorString());
    if (!file_.flush())
        return fail(file_.errorString());
    if (!syncFile(file_))
        return fail(QStringLiteral("the data could not be synced to the disk"));
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        return fail(file_.errorString());
    std::error_code failure;
    if (injectedFault == Fault::Rename)
        failure = std::make_error_code(std::errc::io_error);
    else
        std::filesystem::rename(QFile::encodeName(temporaryPath_).toStdString(),
                                QFile::encodeName(target_).toStdString(), failure);
    if (failure)
        return fail(QString::fromStdString(failure.message()));
    committed_ = true;
    syncFolder(QFileInfo(target_).absolutePath());
    return true;
}

void ReplacementFile::discard()
{
    if (file_.isOpen())
        file_.close();
    QFile::remove(temporaryPath_);
    failed_ = true;
}

} // namespace platform
