#include "platform/file_io.h"
#include "support/temp_files.h"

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
