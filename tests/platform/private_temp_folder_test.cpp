#include "platform/private_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using platform::PrivateTempFolder;

namespace {

QString write(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    return path;
}

// What a run leaves behind once it ended: its folder, kept, with the given file in it.
QString endedRunFolder(const QString& base, const QString& fileName)
{
    PrivateTempFolder run(base);
    const QString folder = run.path();
    write(folder + fileName);
    run.keep();
    return folder;
}

class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(base.isValid()); }
    QTemporaryDir base;
};

TEST_F(PrivateFolder, IsMadeOnFirstUseInItsPlaceAndStaysTheSame)
{
    PrivateTempFolder folder(base.path());
    EXPECT_TRUE(folder.madePath().isEmpty()) << "nothing made before it is needed";
    const QString path = folder.path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(path + QStringLiteral("..")).canonicalPath(), QDir(base.path()).canonicalPath());
    EXPECT_EQ(folder.path(), path);
    EXPECT_EQ(folder.madePath(), path);
    EXPECT_NE(PrivateTempFolder(base.path()).path(), path) << "each run has its own";
}

TEST_F(PrivateFolder, GoesWithItsFilesUnlessKept)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        QString path;
        QString file;
        {
            PrivateTempFolder folder(base.path());
            path = folder.path();
            file = write(path + QStringLiteral("a_thmb.jpg"));
            if (kept)
                folder.keep();
        }
        EXPECT_EQ(QFileInfo::exists(file), kept);
        EXPECT_EQ(QFileInfo::exists(path), kept);
    }
}

TEST_F(PrivateFolder, IsRemovedWhenEmptiedAndKeptWhileItHoldsAFile)
{
    PrivateTempFolder emptied(base.path());
    const QString gone = emptied.path();
    EXPECT_TRUE(emptied.removeIfEmpty());
    EXPECT_FALSE(QFileInfo::exists(gone));

    QString stays;
    {
        PrivateTempFolder holding(base.path());
        stays = holding.path();
        write(stays + QStringLiteral("stuck_thmb.jpg"));
#ifdef Q_OS_LINUX
        // The lock is held throughout, never let go and taken anew: no other run can see the folder as
        // an ended run's in between. Letting it go removes the lock file, which the system reports.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(stays).constData(), IN_DELETE), 0);
        EXPECT_FALSE(holding.removeIfEmpty());
        alignas(inotify_event) char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 1) << "the lock file was removed and made again";
        ::close(watch);
#else
        EXPECT_FALSE(holding.removeIfEmpty());
#endif
    }
    EXPECT_TRUE(QFileInfo::exists(stays + QStringLiteral("stuck_thmb.jpg"))) << "kept for the file to be seen";
}

// The folders of ended runs are found; a run still going, this run's own and anything else in the
// place are not.
TEST_F(PrivateFolder, EarlierFoldersAreThoseOfEndedRunsOnly)
{
    const QString ended = endedRunFolder(base.path(), QStringLiteral("old_thmb.jpg"));
    const QString alsoEnded = endedRunFolder(base.path(), QStringLiteral("notes.txt"));
    PrivateTempFolder going(base.path());
    const QString goingPath = going.path();
    QDir(base.path()).mkpath(QStringLiteral("pellucid-longer-name"));
    QDir(base.path()).mkpath(QStringLiteral("holiday"));
    write(base.filePath(QStringLiteral("pellucid-file00")));
#ifndef Q_OS_WIN
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), base.filePath(QStringLiteral("pellucid-linked"))));
#endif

    PrivateTempFolder current(base.path());
    const QString own = current.path();
    QStringList found = current.earlierFolders();
    found.sort();
    QStringList wanted{ended, alsoEnded};
    wanted.sort();
    EXPECT_EQ(found, wanted);
    EXPECT_FALSE(found.contains(goingPath));
    EXPECT_FALSE(found.contains(own));
    EXPECT_TRUE(QFileInfo::exists(goingPath + QStringLiteral(".pellucid.lock"))) << "the run going keeps its lock";
}

// A run that ended without letting go of its lock (it crashed) is an ended run all the same.
TEST_F(PrivateFolder, ARunThatDiedHoldingItsLockIsEnded)
{
    const QString crashed = endedRunFolder(base.path(), QStringLiteral("old_thmb.jpg"));
    QFile lock(crashed + QStringLiteral(".pellucid.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Of this machine, by a process that no longer exists.
    lock.write("2147483646\npellucid\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    PrivateTempFolder current(base.path());
    current.path();
    EXPECT_EQ(current.earlierFolders(), QStringList{crashed});
}

} // namespace
