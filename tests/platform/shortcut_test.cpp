/*
 * Tests the shortcut helpers and the desktop launcher writer. The pure helpers take all their
 * inputs as arguments, so those tests need no system state. They cover the program's link and
 * association names, its working folder, the quick-launch folder and refresh command chosen by OS
 * major version, the quoted association command, and freedesktop Exec and value escaping. The
 * Launcher fixture writes a real launcher into a temporary folder with writeDesktopLauncher. It
 * checks the exact bytes, the owner-execute bit, that nothing else is left beside it, that a
 * same-named file is replaced, and that a missing folder fails.
 */
#include "platform/freedesktop_entry.h"
#include "platform/shell.h"
#include "platform/shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A failed open is recorded without stopping the test, and the empty array that follows then fails
// the byte comparison too.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ShortcutNames, NamedAfterProductAndVersion)
{
    ProgramIdentity program;
    // A default identity: the link name keeps the space and the dot, while the association class
    // drops both.
    EXPECT_EQ(program.linkName(), QStringLiteral("Pellucid 4.1"));
    EXPECT_EQ(program.associationClass(), QStringLiteral("Pellucid41"));
}

TEST(ShortcutNames, WorkingFolderLosesOneTrailingSeparator)
{
    const QChar sep = QDir::separator();
    // Only one trailing separator is stripped, so a drive root ends as the bare drive. A folder
    // without a trailing separator, and an empty folder, come back unchanged.
    const struct {
        QString programFolder;
        QString working;
    } cases[] = {
        {QStringLiteral("C:") + sep + QStringLiteral("Tools") + sep,
         QStringLiteral("C:") + sep + QStringLiteral("Tools")},
        {QStringLiteral("C:") + sep, QStringLiteral("C:")},
        {QStringLiteral("/opt/pellucid"), QStringLiteral("/opt/pellucid")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        ProgramIdentity program;
        program.programFolder = c.programFolder;
        // The input folder is streamed so that a failure names its case.
        EXPECT_EQ(program.workingFolder(), c.working) << c.programFolder.toStdString();
    }
}

TEST(ShortcutFolders, QuickLaunchMovesToThePinnedTaskBarFromWindows10)
{
    const QString appData = QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\");
    // The given folder already ends in a backslash and the result ends in one too. Versions 5 and
    // 6 give the same folder, while 10 adds the pinned taskbar subfolder.
    EXPECT_EQ(quickLaunchFolder(appData, 5),
              QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\"));
    EXPECT_EQ(quickLaunchFolder(appData, 6),
              QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\"));
    EXPECT_EQ(quickLaunchFolder(appData, 10),
              QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\User "
                             "Pinned\\TaskBar\\"));
}

TEST(ShortcutFolders, ExplorerRefreshCommandByVersion)
{
    // Version 5 gets one command number and 6 and 10 share another; the test pins the values as
    // given.
    EXPECT_EQ(explorerRefreshCommand(5), 28931);
    EXPECT_EQ(explorerRefreshCommand(6), 41504);
    EXPECT_EQ(explorerRefreshCommand(10), 41504);
}

TEST(ShortcutFolders, AssociationCommandQuotesProgramAndFile)
{
    // Both the program path, which holds a space, and the %1 placeholder are quoted, so each
    // reaches the program as one argument.
    EXPECT_EQ(associationCommandLine(QStringLiteral("C:\\Program Files\\Pellucid\\pellucid.exe")),
              QStringLiteral("\"C:\\Program Files\\Pellucid\\pellucid.exe\" \"%1\""));
}

TEST(ShortcutEntry, ExecArgumentsAreQuotedOnlyWhenNeeded)
{
    // In these cases quotes appear for a space, a quote, a dollar, a backslash or an empty
    // argument. Inside them, each quote, dollar and backslash gets a backslash. A percent sign is
    // doubled and does not by itself add quotes.
    const struct {
        const char* argument;
        const char* exec;
    } cases[] = {
        {"/usr/bin/pellucid", "/usr/bin/pellucid"},
        {"/opt/my tools/pellucid", "\"/opt/my tools/pellucid\""},
        {"/opt/a\"b/p", "\"/opt/a\\\"b/p\""},
        {"/opt/$HOME/p", "\"/opt/\\$HOME/p\""},
        {"/opt/back\\slash/p", "\"/opt/back\\\\slash/p\""},
        {"/opt/100%/p", "/opt/100%%/p"},
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.exec)) << c.argument;
}

TEST(ShortcutEntry, ValuesEscapeBackslashesAndLineEnds)
{
    // Backslash is doubled, and newline and tab become escaped letters. A leading space becomes
    // \s, while an inner space stays as it is.
    EXPECT_EQ(desktopEntryValue(QStringLiteral("a\\b\nc\td")), QStringLiteral("a\\\\b\\nc\\td"));
    EXPECT_EQ(desktopEntryValue(QStringLiteral(" lead")), QStringLiteral("\\slead"));
    EXPECT_EQ(desktopEntryValue(QStringLiteral("in side")), QStringLiteral("in side"));
}

// Each test gets a fresh temporary desktop; SetUp aborts the test if it could not be made.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(desktop.isValid()); }

    // The target holds a space, so the expected Exec line must be quoted.
    ProgramLink link{QStringLiteral("Pellucid 4.1"), QStringLiteral("/opt/my tools/pellucid"),
                     QStringLiteral("/opt/my tools")};
    QTemporaryDir desktop;
};

TEST_F(Launcher, FileOnTheDesktopStartsTheProgramInItsFolder)
{
    ASSERT_EQ(writeDesktopLauncher(desktop.path(), link), StepResult::done);
    const QString path = desktop.filePath(QStringLiteral("Pellucid 4.1.desktop"));
    EXPECT_EQ(readAll(path),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Version=1.5\n"
                         "Name=Pellucid 4.1\n"
                         "Exec=\"/opt/my tools/pellucid\"\n"
                         "Path=/opt/my tools\n"
                         "Terminal=false\n"));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner) << "desktops start only executable launchers";
    // Hidden files are listed too, so any leftover dot-file would also fail the check.
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Pellucid 4.1.desktop")})
        << "nothing else is left beside it";
}

TEST_F(Launcher, EscapesBackslashesInsideTheQuotedProgram)
{
    link.target = QStringLiteral("/opt/odd\\dir/pellucid");
    link.workingFolder = QStringLiteral("/opt/odd\\dir");
    ASSERT_EQ(writeDesktopLauncher(desktop.path(), link), StepResult::done);
    const QByteArray text = readAll(desktop.filePath(QStringLiteral("Pellucid 4.1.desktop")));
    // Escaping stacks here. The target's one backslash is doubled by Exec quoting, then doubled
    // again as an entry value, leaving four in the file. Path is a plain value and gets two.
    EXPECT_TRUE(text.contains("Exec=\"/opt/odd\\\\\\\\dir/pellucid\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("Path=/opt/odd\\\\dir\n")) << text.constData();
}

TEST_F(Launcher, ReplacesALauncherOfTheSameName)
{
    const QString path = desktop.filePath(QStringLiteral("Pellucid 4.1.desktop"));
    {
        // The inner scope closes the old file before the writer runs.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old launcher");
    }
    ASSERT_EQ(writeDesktopLauncher(desktop.path(), link), StepResult::done);
    EXPECT_TRUE(readAll(path).startsWith("[Desktop Entry]\n"));
}

TEST_F(Launcher, MissingDesktopFailsAndCreatesNothing)
{
    const QString missing = desktop.filePath(QStringLiteral("no desktop"));
    // A folder that does not exist fails and is not created; an empty folder path fails as well.
    EXPECT_EQ(writeDesktopLauncher(missing, link), StepResult::failed);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(writeDesktopLauncher(QString(), link), StepResult::failed);
}

} // namespace
