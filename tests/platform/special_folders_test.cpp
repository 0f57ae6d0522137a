/*
 * Tests SpecialFolders, which maps integer folder kinds to folder paths through a MemoryRegistry
 * and a SystemInfo held by the fixture. Unknown kinds give an empty string, and any non-empty
 * folder ends in the separator. On Windows the Explorer folders come from values the test writes
 * into the memory registry. Elsewhere the user folders come from QStandardPaths and the Explorer
 * folders stay empty. A table helper checks many kinds at once after requiring the expected
 * folders to be distinct, and SystemInfo overrides let a test play another OS version, user name
 * or screen width.
 */
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace platform;

namespace {

class SpecialFoldersTest : public ::testing::Test {
protected:
    // registry and system come before folders because members are built in declaration order, and
    // folders is constructed from both.
    MemoryRegistry registry;
    SystemInfo system;
    SpecialFolders folders{registry, system};
};

} // namespace

TEST_F(SpecialFoldersTest, KindsWithoutAFolderAreEmpty)
{
    // Kinds 0, 5, 13 and 15, and values out of range, give empty strings.
    for (int kind : {0, 5, 13, 15, -1, 1000})
        EXPECT_TRUE(folders.getSpecialFolder(kind).isEmpty()) << kind;
}

TEST_F(SpecialFoldersTest, EveryKnownFolderEndsInTheSeparator)
{
    // Every kind from 1 to 14 is checked; an empty result is allowed, but a non-empty one must end
    // in the separator.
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
    // The two paths are compared in canonical form, so a trailing separator or a link in either
    // one does not matter.
    EXPECT_EQ(QDir(program).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

namespace {

// name labels failure messages, and an empty folder means the kind has no folder on this system.
struct ExpectedFolder {
    int kind;
    const char* name;
    QString folder;
};

QString asFolder(const QString& path)
{
    // Uses native separators and adds the trailing one, matching the form getSpecialFolder
    // returns.
    return includeTrailingBackslash(QDir::toNativeSeparators(path));
}

// Checks every kind against its expected folder. Two kinds swapped in the mapping only show when their
// folders differ, so the known folders of the table must be distinct.
void expectFolders(const SpecialFolders& folders, const std::vector<ExpectedFolder>& table)
{
    QStringList known;
    for (const ExpectedFolder& row : table)
        if (!row.folder.isEmpty())
            known << row.folder;
    // The list's size equals the size of a set of the same strings only when there are no
    // duplicates; on failure the joined list is printed.
    ASSERT_EQ(known.size(), QSet<QString>(known.begin(), known.end()).size()) << known.join(u' ').toStdString();
    for (const ExpectedFolder& row : table)
        EXPECT_EQ(folders.getSpecialFolder(row.kind), row.folder) << row.name;
}

} // namespace

#ifndef Q_OS_WIN
TEST_F(SpecialFoldersTest, UserFoldersComeFromTheDesktopStandardHere)
{
    // Each expected user folder is the writable QStandardPaths location put into folder form.
    const auto standard = [](QStandardPaths::StandardLocation location) {
        return asFolder(QStandardPaths::writableLocation(location));
    };
    // No Windows folder and no Explorer folders on this system.
    expectFolders(folders,
                  {
                      {FolderKind::windows, "windows", {}},
                      {FolderKind::system, "system", {}},
                      {FolderKind::temporary, "temporary", asFolder(QDir::tempPath())},
                      {FolderKind::program, "program", asFolder(QCoreApplication::applicationDirPath())},
                      {FolderKind::internetCache, "internet cache", standard(QStandardPaths::GenericCacheLocation)},
                      {FolderKind::cookies, "cookies", {}},
                      {FolderKind::history, "history", {}},
                      {FolderKind::favorites, "favorites", {}},
                      {FolderKind::recent, "recent", {}},
                      {FolderKind::appData, "application data", standard(QStandardPaths::GenericDataLocation)},
                      {FolderKind::pictures, "pictures", standard(QStandardPaths::PicturesLocation)},
                      {FolderKind::documents, "documents", standard(QStandardPaths::DocumentsLocation)},
                  });
    // No Explorer thumbnail cache either.
    system.userNameOverride = QStringLiteral("anna");
    // The user name is set only for this check, and the thumbnail cache stays empty even so.
    EXPECT_TRUE(folders.getThumbCacheDir().isEmpty());
}
#else
TEST_F(SpecialFoldersTest, ExplorerFoldersComeFromTheirShellFoldersValues)
{
    const QString shellFolders =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    const std::pair<const char*, const char*> values[] = {
        {"Cookies", "C:\\Cookies"},    {"History", "C:\\History\\"}, {"Favorites", "C:\\Favorites"},
        {"Recent", "C:\\Recent"},      {"AppData", "C:\\AppData"},   {"My Pictures", "%USERPROFILE%\\Pictures"},
        {"Personal", "D:\\Documents"},
    };
    // The Explorer folders are read from current-user Shell Folders values, while the internet
    // cache comes from a local-machine key written next.
    for (const auto& [name, value] : values)
        registry.writeString(RegistryRoot::CurrentUser, shellFolders, QString::fromLatin1(name),
                             QString::fromLatin1(value));
    registry.writeString(
        RegistryRoot::LocalMachine,
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache\\Paths"),
        QStringLiteral("Directory"), QStringLiteral("C:\\Cache"));
    // Values are taken as stored: a separator added where missing, variables left unexpanded.
    expectFolders(folders,
                  {
                      {FolderKind::internetCache, "internet cache", QStringLiteral("C:\\Cache\\")},
                      {FolderKind::cookies, "cookies", QStringLiteral("C:\\Cookies\\")},
                      {FolderKind::history, "history", QStringLiteral("C:\\History\\")},
                      {FolderKind::favorites, "favorites", QStringLiteral("C:\\Favorites\\")},
                      {FolderKind::recent, "recent", QStringLiteral("C:\\Recent\\")},
                      {FolderKind::appData, "application data", QStringLiteral("C:\\AppData\\")},
                      {FolderKind::pictures, "pictures", QStringLiteral("%USERPROFILE%\\Pictures\\")},
                      {FolderKind::documents, "documents", QStringLiteral("D:\\Documents\\")},
                      {FolderKind::temporary, "temporary", asFolder(QDir::tempPath())},
                      {FolderKind::program, "program", asFolder(QCoreApplication::applicationDirPath())},
                  });
}
#endif

// The real OS major version is positive, and once an override is set it replaces the real value in
// each getter.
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
