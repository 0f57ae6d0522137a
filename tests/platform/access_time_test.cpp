#include "platform/access_time.h"

#include "support/temp_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
using namespace platform;

// The open asks to leave the last access alone; refused that alone (EPERM), it opens as any reader
// would, and any other failure is the caller's to report, as it stands. A folder opened for listing
// goes the same way: its last access tells when someone last looked into it.
TEST(AccessTime, TheOpenAsksToLeaveTheLastAccessAndReadsAllTheSameWhenRefused)
{
    struct Case {
        const char* name;
        int firstError; // errno of the first open; 0: it opens
        std::vector<bool> leaveAsked; // O_NOATIME in each open, in order
        int result;
        int error;
    };
    const Case cases[] = {
        {"granted", 0, {true}, 7, 0},
        {"refused to a user who does not own the file", EPERM, {true, false}, 7, 0},
        {"no such file", ENOENT, {true}, -1, ENOENT},
        {"not readable", EACCES, {true}, -1, EACCES},
    };
    struct Opener {
        const char* name;
        const char* path;
        int flags; // what the open must be given besides O_NOATIME
        std::function<int(const char* path, const OpenStep& step)> open;
    };
    const int fileFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    const Opener openers[] = {
        {"file", "thumbcache_idx.db", fileFlags,
         [&](const char* path, const OpenStep& step) { return openLeavingAccessTime(path, fileFlags, step); }},
        {"folder", "Explorer", O_RDONLY | O_DIRECTORY | O_CLOEXEC,
         [](const char* path, const OpenStep& step) { return openFolderLeavingAccessTime(path, step); }},
    };
    for (const Opener& opener : openers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(opener.name) + ": " + c.name);
            std::vector<bool> asked;
            const OpenStep step = [&](const char* path, int given) {
                EXPECT_STREQ(path, opener.path);
                EXPECT_EQ(given & ~O_NOATIME, opener.flags) << "the caller's flags, unchanged";
                asked.push_back((given & O_NOATIME) != 0);
                if (asked.size() == 1 && c.firstError != 0) {
                    errno = c.firstError;
                    return -1;
                }
                return 7;
            };
            errno = 0;
            EXPECT_EQ(opener.open(opener.path, step), c.result);
            EXPECT_EQ(asked, c.leaveAsked);
            if (c.result < 0) {
                EXPECT_EQ(errno, c.error);
            }
        }
    }
}

// The system's own refusal, met by a user who neither owns the file nor may act as its owner: root
// becomes such a user in a child process, anyone else reads a file of root's.
TEST(AccessTime, AFileOfAnotherOwnerIsReadAllTheSame)
{
    // Runs in the child as well, so it allocates nothing.
    const auto readsWhole = [](const char* path, const QByteArray& expected) {
        const int refused = ::open(path, O_RDONLY | O_NOATIME);
        if (refused >= 0) {
            ::close(refused);
            return 2; // the case is not what it should be: the system granted it
        }
        if (errno != EPERM)
            return 3;
        const int fd = openLeavingAccessTime(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 4;
        char bytes[64] = {};
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        return got == expected.size() && std::memcmp(bytes, expected.constData(), static_cast<size_t>(got)) == 0 ? 0
                                                                                                                 : 5;
    };
    if (::geteuid() != 0) {
        struct stat passwd{};
        if (::stat("/etc/passwd", &passwd) != 0 || passwd.st_uid == ::geteuid())
            GTEST_SKIP() << "no file of another owner to read";
        const int fd = openLeavingAccessTime("/etc/passwd", O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << "refused O_NOATIME must not refuse the read";
        if (fd >= 0)
            ::close(fd);
        return;
    }
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("Thumbs.db")));
    const QByteArray bytes("root's evidence");
    ASSERT_TRUE(fixtures::writeFile(QFile::decodeName(path), bytes));
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 65534 is "nobody" on Linux: it owns nothing here and may override no one.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        ::_exit(readsWhole(path.constData(), bytes));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: could not become another user, 2: the system granted O_NOATIME, "
                                         "3: it refused otherwise, 4: the read was refused, 5: short or wrong read";
}
#endif
