#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class SpecialFoldersTest : public ::testing::Test {
protected:
    MemoryRegistry registry;
    SystemInfo system;
    SpecialFolders folders{registry, system};
};

} // namespace

TEST_F(SpecialFoldersTest, KindsWithoutAFolderAreEmpty)
{
    for (int kind : {0, 5, 13, 15, -1, 1000})
        EXPECT_TRUE(folders.getSpecialFolder(kind).isEmpty()) << kind;
}

TEST_F(SpecialFoldersTest, EveryKnownFolderEndsInTheSeparator)
{
    for (int kind = 1; kind <= 14; ++kind) {
        const QString folder = folders.getSpecialFolder(kind);
        if (!folder.isEmpty()) {
            EXPECT_TRUE(folder.endsWith(folderSeparator())) << kind << " " << folder.toStdString();
        }
    }
}

TEST_F(SpecialFoldersTest, TemporaryAndProgramFoldersExist)
{
    const QString temp = folders.getSpecialFolder(FolderKind::temporary);
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(QFileInfo(temp).isDir());
    const QString program = folders.getSpecialFolder(FolderKind::program);
    EXPECT_EQ(QDir(program).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

#ifndef Q_OS_WIN
TEST_F(SpecialFoldersTest, UserFoldersComeFromTheDesktopStandardHere)
{
    EXPECT_FALSE(folders.getSpecialFolder(FolderKind::appData).isEmpty());
    EXPECT_FALSE(folders.getSpecialFolder(FolderKind::pictures).isEmpty());
    EXPECT_FALSE(folders.getSpecialFolder(FolderKind::documents).isEmpty());
    EXPECT_FALSE(folders.getSpecialFolder(FolderKind::internetCache).isEmpty());
    // No Windows folder, no Explorer folders, no Explorer thumbnail cache on this system.
    for (int kind : {FolderKind::windows, FolderKind::system, FolderKind::cookies, FolderKind::history,
                     FolderKind::favorites, FolderKind::recent})
        EXPECT_TRUE(folders.getSpecialFolder(kind).isEmpty()) << kind;
    system.userNameOverride = QStringLiteral("anna");
    EXPECT_TRUE(folders.getThumbCacheDir().isEmpty());
}
#endif

TEST(PrivateTempDir, IsOwnAndStable)
{
    const QString dir = privateTempDir();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(dir, privateTempDir());
    EXPECT_NE(QDir(dir).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

TEST(SystemInfoOverrides, TestsCanPlayOtherSystems)
{
    SystemInfo info;
    EXPECT_GT(info.osMajorVersion(), 0);
    info.osMajorOverride = 5;
    info.userNameOverride = QStringLiteral("x");
    info.screenWidthOverride = 1279;
    EXPECT_EQ(info.osMajorVersion(), 5);
    EXPECT_EQ(info.userName(), QStringLiteral("x"));
    EXPECT_EQ(info.primaryScreenWidth(), 1279);
}
