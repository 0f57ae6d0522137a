#include "platform/file_io.h"
#include "support/temp_files.h"

#ifdef Q_OS_UNIX
#include "platform/place_new_file_posix.h"

#include <cerrno>
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(ReadOnlyFile, NeverCreatesAndRefusesFolders)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    QString error;
    EXPECT_FALSE(ReadOnlyFile::open(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(ReadOnlyFile::open(dir.path()));
}

#ifdef Q_OS_UNIX
// A FIFO would block the open until a writer came (for ever, for evidence nobody writes); a device is
// no evidence file. Both are refused at once, and said to be what they are.
TEST(ReadOnlyFile, RefusesFifosAndDevicesWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("thumbcache_idx.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/null"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(ReadOnlyFile::open(path, &error));
        EXPECT_EQ(error, QStringLiteral("not a regular file: ") + path);
    }
}
#endif

TEST(ReadOnlyFile, BoundedReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(fixtures::writeFile(path, "0123456789"));
    auto file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10);
    EXPECT_EQ(file->readBytes(8, 2), QByteArray("89"));
    EXPECT_FALSE(file->readBytes(8, 3));
    EXPECT_FALSE(file->readBytes(-1, 1));
    std::array<std::byte, 4> buffer{};
    EXPECT_EQ(file->readAt(8, buffer), 2);
    EXPECT_EQ(file->readAt(10, buffer), 0);
    EXPECT_FALSE(file->readExactAt(8, buffer));
}

TEST(ReadOnlyFile, PositionsBeyondFourGiB)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse"));
    const qint64 at = 5LL * 1024 * 1024 * 1024 + 3;
    if (!fixtures::writeSparseFile(path, at + 16, at, "FFD8"))
        GTEST_SKIP() << "this file system cannot hold a 5 GiB sparse file";
    auto file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), at + 16);
    EXPECT_EQ(file->readBytes(at, 4), QByteArray("FFD8"));
}

TEST(NewFile, ExclusiveAndWholeOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.jpg"));
    ASSERT_TRUE(writeNewFile(path, "first"));
    QString error;
    EXPECT_FALSE(writeNewFile(path, "second", &error));
    EXPECT_FALSE(error.isEmpty());
    auto again = ReadOnlyFile::open(path);
    EXPECT_EQ(again->readBytes(0, 5), QByteArray("first"));

    {
        auto abandoned = NewFile::create(dir.filePath(QStringLiteral("half.jpg")));
        ASSERT_TRUE(abandoned);
        abandoned->write("partial");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.jpg")});
}

TEST(NewFile, FolderThatCannotBeWritten)
{
    EXPECT_FALSE(writeNewFile(QStringLiteral("/nonexistent-folder-for-pellucid/x.jpg"), "x"));
}

#ifdef Q_OS_UNIX
namespace {

std::optional<QByteArray> contents(const QString& path)
{
    const auto file = ReadOnlyFile::open(path);
    return file ? file->readBytes(0, file->size()) : std::nullopt;
}

} // namespace

// File systems without hard links (FAT and exFAT sticks, some network shares) refuse link(); the
// finished file must still reach its name, and never over a file that is already there.
TEST(NewFile, PlacedWithoutHardLinksAndNeverOverAFile)
{
    struct Case {
        const char* name;
        int linkError; // 0: the system's link()
        int renameError; // 0: the system's refusing rename
        bool targetExists;
        int expected;
        bool renameTried;
    };
    const Case cases[] = {
        {"hard link", 0, 0, false, 0, false},
        {"hard link onto a file", 0, 0, true, EEXIST, false},
        {"no hard links: refusing rename", EPERM, 0, false, 0, true},
        {"no hard links: refusing rename onto a file", EOPNOTSUPP, 0, true, EEXIST, true},
        {"neither: name claimed first", ENOSYS, EINVAL, false, 0, true},
        {"neither: name already taken", EPERM, EINVAL, true, EEXIST, true},
        {"link fails otherwise", EACCES, 0, false, EACCES, false},
        {"refusing rename fails otherwise", EPERM, EXDEV, false, EXDEV, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("out.jpg.part0"));
        const QString to = dir.filePath(QStringLiteral("out.jpg"));
        ASSERT_TRUE(fixtures::writeFile(from, "new"));
        if (c.targetExists) {
            ASSERT_TRUE(fixtures::writeFile(to, "old"));
        }

        PlaceSteps steps = systemPlaceSteps();
        const auto failWith = [](int error) {
            return [error](const char*, const char*) {
                errno = error;
                return -1;
            };
        };
        if (c.linkError != 0)
            steps.link = failWith(c.linkError);
        bool renameTried = false;
        const PlaceStep rename = c.renameError != 0 ? PlaceStep(failWith(c.renameError)) : steps.renameNoReplace;
        steps.renameNoReplace = [&](const char* a, const char* b) {
            renameTried = true;
            return rename(a, b);
        };

        EXPECT_EQ(placeWithoutReplacing(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), steps),
                  c.expected);
        EXPECT_EQ(renameTried, c.renameTried);
        if (c.expected == 0) {
            EXPECT_FALSE(QFileInfo::exists(from));
            EXPECT_EQ(contents(to), QByteArray("new"));
        } else {
            EXPECT_TRUE(QFileInfo::exists(from)) << "the caller removes its own temporary file";
            if (c.targetExists) {
                EXPECT_EQ(contents(to), QByteArray("old"));
            } else {
                EXPECT_FALSE(QFileInfo::exists(to)) << "a claimed name was left behind";
            }
        }
    }
}
#endif
