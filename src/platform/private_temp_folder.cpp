#include "platform/private_temp_folder.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

const QString kPrefix = QStringLiteral("pellucid-");
constexpr qsizetype kRandomPart = 6; // the XXXXXX of the name
const QString kLockName = QStringLiteral(".pellucid.lock");

QString lockPath(const QString& folder)
{
    return QDir(folder).filePath(kLockName);
}

// A lock of a run that is still going is never taken for stale, however old it is.
std::unique_ptr<QLockFile> lockOf(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(lockPath(folder));
    lock->setStaleLockTime(0);
    return lock;
}

bool isOwnedByThisUser(const QFileInfo& folder)
{
#ifdef Q_OS_UNIX
    return folder.ownerId() == ::geteuid();
#else
    // The system's temporary folder is the user's own there.
    Q_UNUSED(folder);
    return true;
#endif
}

bool isProgramFolderName(const QString& name)
{
    return name.startsWith(kPrefix) && name.size() == kPrefix.size() + kRandomPart;
}

} // namespace

PrivateTempFolder::PrivateTempFolder(QString base) : base_(std::move(base)) {}

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(QDir::tempPath()) {}

PrivateTempFolder::~PrivateTempFolder() = default;

QString PrivateTempFolder::path()
{
    // A folder another run took for an earlier one's between its making and its lock is left to that
    // run; this one makes another.
    for (int attempt = 0; !dir_ && attempt < 3; ++attempt) {
        auto dir = std::make_unique<QTemporaryDir>(QDir(base_).filePath(kPrefix + QStringLiteral("XXXXXX")));
        if (!dir->isValid())
            return {};
        auto lock = lockOf(dir->path());
        if (!lock->tryLock(0)) {
            dir->setAutoRemove(false);
            continue;
        }
        dir_ = std::move(dir);
        lock_ = std::move(lock);
    }
    return madePath();
}

QString PrivateTempFolder::madePath() const
{
    return dir_ ? includeTrailingBackslash(QDir::toNativeSeparators(dir_->path())) : QString();
}

void PrivateTempFolder::keep()
{
    if (dir_)
        dir_->setAutoRemove(false);
}

bool PrivateTempFolder::removeIfEmpty()
{
    if (!dir_)
        return true;
    // A folder that still holds files keeps its lock throughout: unlocked even for a moment, another run
    // could take it for an ended run's and shred files this run still shows.
    const QStringList held =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (held.size() > (held.contains(kLockName) ? 1 : 0)) {
        keep();
        return false;
    }
    if (lock_)
        lock_->unlock();
    if (QDir().rmdir(dir_->path())) {
        dir_->setAutoRemove(false); // nothing left to remove
        lock_.reset();
        return true;
    }
    keep();
    if (lock_)
        lock_->tryLock(0); // the run goes on holding it
    return false;
}

QStringList PrivateTempFolder::earlierFolders() const
{
    const QString own = dir_ ? QFileInfo(dir_->path()).canonicalFilePath() : QString();
    QStringList folders;
    const QFileInfoList entries =
        QDir(base_).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!isProgramFolderName(entry.fileName()) || entry.isSymLink() || !entry.isDir() || !isOwnedByThisUser(entry))
            continue;
        if (!own.isEmpty() && entry.canonicalFilePath() == own)
            continue;
        // Taken and let go at once: a lock that can be taken belongs to no run that is still going.
        const auto lock = lockOf(entry.absoluteFilePath());
        if (!lock->tryLock(0))
            continue;
        lock->unlock();
        folders.append(includeTrailingBackslash(QDir::toNativeSeparators(entry.absoluteFilePath())));
    }
    return folders;
}

} // namespace platform
