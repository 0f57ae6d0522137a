/*
 * Tests shellOpenFile, shellOpenWith and shellExplore against a RecordingShell, which returns
 * scripted results and records each call's verb, path and end callback, while ScriptedDialogs
 * records what the user is told. shellOpenFile tries open first. A failure the shell names becomes
 * an error message with the path, and any other failure falls back to open-with. A file that could
 * run, judged by its extension or its first bytes, only has its folder shown. Launchers report
 * their end later through a LaunchEnded callback, and one that ends without a program gets the
 * same message as one that never started. Outside Windows the real shells are also run, including
 * one over a shell-script launcher the test writes itself.
 */
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/shell_open.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace platform;

namespace {

// The box's words come from the caller's string table; a language of its own shows they are used as given.
const QString kNothingStarted = QStringLiteral("Kein Programm konnte gestartet werden, um zu öffnen:");

class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes the given bytes and returns the path with native separators, which is the form the
    // recorded shell calls must carry. The default bytes are ones the tests treat as not runnable.
    QString file(const QString& name, const QByteArray& bytes = QByteArray("\xFF\xD8\xFF\xE0")) const
    {
        const QString path = QDir::toNativeSeparators(dir.filePath(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    RecordingShell shell;
    ScriptedDialogs dialogs;
};

TEST_F(ShellOpen, FailuresTheShellNamesAreShownWithThePath)
{
    const QString path = file(QStringLiteral("a b_thmb.jpg"));
    // Each named OpenResult maps to its own English message, followed by a newline and the path.
    const struct {
        OpenResult result;
        QString text;
    } cases[] = {
        {OpenResult::fileNotFound, QStringLiteral("The specified file was not found:\n") + path},
        {OpenResult::pathNotFound, QStringLiteral("The specified path was not found:\n") + path},
        {OpenResult::accessDenied,
         QStringLiteral("The operating system denied access to the specified file:\n") + path},
        {OpenResult::sharingViolation, QStringLiteral("A sharing violation occurred:\n") + path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A fresh shell and fresh dialogs per case, so the recorded verbs and messages belong to
        // this case alone.
        RecordingShell shell;
        ScriptedDialogs dialogs;
        shell.openResults = {c.result};
        // errorShown means the message ends the matter, and no other verb is tried.
        EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::errorShown);
        EXPECT_EQ(shell.verbs(), QStringList{QStringLiteral("open")}) << "no open-with after a named failure";
        ASSERT_EQ(dialogs.messageTexts(), QStringList{c.text});
        EXPECT_EQ(dialogs.calls[0].messageKind, MessageKind::Error);
    }
}

TEST_F(ShellOpen, AnyOtherFailureOffersTheOpenWithChoice)
{
    const QString path = file(QStringLiteral("picture_thmb.xyz"));
    // otherFailure is not one of the named failures, so open-with follows. With nothing scripted
    // for it, open-with succeeds and no message appears.
    shell.openResults = {OpenResult::otherFailure};
    EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::openWithShown);
    EXPECT_EQ(shell.verbs(), (QStringList{QStringLiteral("open"), QStringLiteral("openWith")}));
    EXPECT_EQ(shell.calls[1].path, path) << "the path travels unchanged";
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// A desktop without a program for the file, and without a file manager: the system says nothing, the
// program does.
TEST_F(ShellOpen, WhereNothingStartsTheUserIsToldWithThePath)
{
    const QString picture = file(QStringLiteral("index.html"));
    // run.sh counts as runnable by its extension, so shellOpenFile shows its folder instead of
    // opening it, and that is the call made to fail here.
    const QString script = file(QStringLiteral("run.sh"), "text");
    const QString folder = QDir::toNativeSeparators(dir.path());
    // The expected message is the caller's text, a newline, then the path.
    const QString told = kNothingStarted + QLatin1Char('\n');
    const struct {
        const char* what;
        std::function<void(RecordingShell&, ScriptedDialogs&)> run;
        QStringList verbs;
        QString path;
    } cases[] = {
        {"open, then open with",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             shell.openResults = {OpenResult::otherFailure};
             EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, picture), ShellOpenOutcome::errorShown);
         },
         {QStringLiteral("open"), QStringLiteral("openWith")},
         picture},
        {"open with",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_EQ(shellOpenWith(shell, dialogs, kNothingStarted, picture), ShellOpenOutcome::errorShown);
         },
         {QStringLiteral("openWith")},
         picture},
        {"a destination folder",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_FALSE(shellExplore(shell, dialogs, kNothingStarted, folder));
         },
         {QStringLiteral("explore")},
         folder},
        {"the folder of a file that could run",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, script), ShellOpenOutcome::folderShown);
         },
         {QStringLiteral("explore")},
         folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingShell shell;
        ScriptedDialogs dialogs;
        // The single false in results makes the boolean call fail, whether that is openWith or
        // explore. The first case's open call reads openResults instead, so it reaches openWith.
        shell.results = {false};
        c.run(shell, dialogs);
        EXPECT_EQ(shell.verbs(), c.verbs);
        // For the runnable script, the path in the message is the folder that could not be shown,
        // not the script itself.
        ASSERT_EQ(dialogs.messageTexts(), QStringList{told + c.path});
        EXPECT_EQ(dialogs.calls[0].messageKind, MessageKind::Error);
    }
}

// A launcher that took the path and ends without finding a program is told as one that never started;
// one that found a program leaves the user alone.
TEST_F(ShellOpen, ALauncherThatEndsWithoutAProgramIsToldWithThePath)
{
    const QString picture = file(QStringLiteral("index.html"));
    const QString folder = QDir::toNativeSeparators(dir.path());
    const struct {
        const char* what;
        std::function<void(RecordingShell&, ScriptedDialogs&)> run;
        QString verb;
        QString path;
    } cases[] = {
        {"open",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, picture), ShellOpenOutcome::opened);
         },
         QStringLiteral("open"), picture},
        {"open with",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_EQ(shellOpenWith(shell, dialogs, kNothingStarted, picture), ShellOpenOutcome::openWithShown);
         },
         QStringLiteral("openWith"), picture},
        {"a destination folder",
         [&](RecordingShell& shell, ScriptedDialogs& dialogs) {
             EXPECT_TRUE(shellExplore(shell, dialogs, kNothingStarted, folder));
         },
         QStringLiteral("explore"), folder},
    };
    // Each case runs twice, once ending the launcher with a program found and once without.
    for (const auto& c : cases) {
        for (const bool programFound : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (programFound ? ", a program found" : ", none found"));
            RecordingShell shell;
            ScriptedDialogs dialogs;
            // The call returns once the launcher has started, before it ends, so its outcome
            // reports success so far.
            c.run(shell, dialogs);
            ASSERT_EQ(shell.verbs(), QStringList{c.verb});
            EXPECT_EQ(dialogs.messageCount(), 0) << "nothing is said while the launcher runs";
            ASSERT_TRUE(shell.calls[0].ended);
            // The test calls the recorded end callback itself, acting as the launcher finishing.
            // Only false must lead to the message.
            shell.calls[0].ended(programFound);
            if (programFound) {
                EXPECT_EQ(dialogs.messageCount(), 0);
            } else {
                ASSERT_EQ(dialogs.messageTexts(), QStringList{kNothingStarted + QLatin1Char('\n') + c.path});
                EXPECT_EQ(dialogs.calls[0].messageKind, MessageKind::Error);
            }
        }
    }
}

TEST_F(ShellOpen, OpenedFileNeedsNothingMore)
{
    // A picture extension, another extension and no extension are all opened directly, because
    // each file holds the default non-runnable bytes.
    for (const QString& name : {QStringLiteral("a_thmb.jpg"), QStringLiteral("a.json"), QStringLiteral("noext")}) {
        RecordingShell shell;
        const QString path = file(name);
        EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::opened) << name.toStdString();
        // Exactly one call is made: nothing follows a successful open.
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].path, path);
    }
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// A path from a cache may name anything: what could run is never started, its folder is shown.
TEST_F(ShellOpen, FilesThatCouldRunOnlyShowTheirFolder)
{
    const QString folder = QDir::toNativeSeparators(dir.path());
    // Matching ignores case, as SCRIPT.JS and a.Js show, and the same list is refused on every
    // platform.
    for (const QString& name :
         {QStringLiteral("script.js"), QStringLiteral("SCRIPT.JS"), QStringLiteral("a.Js"), QStringLiteral("a.jse"),
          QStringLiteral("setup.exe"), QStringLiteral("run.bat"), QStringLiteral("x.vbs"), QStringLiteral("x.ps1"),
          QStringLiteral("Pellucid 4.1.lnk"), QStringLiteral("site.url"), QStringLiteral("app.desktop"),
          QStringLiteral("go.sh"), QStringLiteral("x.scr")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = file(name, "text");
        RecordingShell shell;
        // Neither entry point hands the file to a program. Both send only explore, with the file's
        // folder.
        EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::folderShown);
        EXPECT_EQ(shellOpenWith(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::folderShown)
            << "nor offered to another program";
        ASSERT_EQ(shell.verbs(), (QStringList{QStringLiteral("explore"), QStringLiteral("explore")}));
        EXPECT_EQ(shell.calls[0].path, folder);
        EXPECT_EQ(shell.calls[1].path, folder);
    }
    EXPECT_EQ(dialogs.messageCount(), 0);
}

TEST_F(ShellOpen, OpenWithHandsOverThePathWhole)
{
    const QString path = file(QStringLiteral("a picture with spaces_thmb.jpg"));
    EXPECT_EQ(shellOpenWith(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::openWithShown);
    ASSERT_EQ(shell.verbs(), QStringList{QStringLiteral("openWith")});
    EXPECT_EQ(shell.calls[0].path, path);
}

TEST_F(ShellOpen, ProgramsDisguisedAsPicturesAreKnownByTheirFirstBytes)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"windows_thmb.jpg", QByteArray("MZ\x90\x00", 4)},
        {"linux_thmb.png",
         QByteArray("\x7f"
                    "ELF\x02")},
        {"script_thmb.bmp", QByteArray("#!/bin/sh\n")},
    };
    // Every name ends in a picture extension, so only the first bytes can mark these files as
    // runnable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isRunnableFile(file(QString::fromUtf8(c.name), c.bytes)));
    }
    // The default bytes, an empty file and a lone "M" must all count as not runnable. The lone "M"
    // shows that part of a signature is not enough.
    EXPECT_FALSE(isRunnableFile(file(QStringLiteral("real_thmb.jpg"))));
    EXPECT_FALSE(isRunnableFile(file(QStringLiteral("empty_thmb.jpg"), QByteArray())));
    EXPECT_FALSE(isRunnableFile(file(QStringLiteral("one_thmb.jpg"), QByteArray("M"))));
}

TEST_F(ShellOpen, VanishedFileIsLeftToTheShellsAnswer)
{
    const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone_thmb.jpg")));
    // A missing file cannot be read, so it is not runnable and goes to the shell, whose
    // fileNotFound answer becomes the message.
    EXPECT_FALSE(isRunnableFile(path));
    shell.openResults = {OpenResult::fileNotFound};
    EXPECT_EQ(shellOpenFile(shell, dialogs, kNothingStarted, path), ShellOpenOutcome::errorShown);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("The specified file was not found:\n") + path});
}

#ifndef Q_OS_WIN
TEST(SystemShell, OpenNamesTheMissingFileOrFolder)
{
    QTemporaryDir dir;
    const auto shell = makeSystemShell();
    // A missing file in an existing folder gives fileNotFound. A missing folder gives
    // pathNotFound.
    EXPECT_EQ(shell->open(dir.filePath(QStringLiteral("missing.jpg")), {}), OpenResult::fileNotFound);
    EXPECT_EQ(shell->open(dir.filePath(QStringLiteral("no folder/missing.jpg")), {}), OpenResult::pathNotFound);
}

// A launcher of the test's own, which notes its arguments and ends with `exitCode`.
QString writeLauncher(const QTemporaryDir& dir, int exitCode)
{
    // Each exit code gets its own script, and with it its own .args file, so the three runs do not
    // share argument records.
    const QString path = dir.filePath(QStringLiteral("launcher%1").arg(exitCode));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // QString::arg fills only %1, leaving the shell's %s alone. Each argument is appended on its
    // own line to the script's .args file.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\nexit %1\n").arg(exitCode).toUtf8());
    script.close();
    // Without the owner execute bit, the freedesktop shell could not start the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Runs the event loop until the launcher's end is told; empty when it never is.
std::optional<bool> launcherAnswer(const std::function<void(const LaunchEnded&)>& start)
{
    std::optional<bool> answer;
    QEventLoop loop;
    // The callback stores the answer and quits the loop. If it fires during start, answer is
    // already set.
    start([&](bool programFound) {
        answer = programFound;
        loop.quit();
    });
    // Only a bound on a launcher that hangs; the answer normally comes at once.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The loop is entered only when no answer has come yet. On timeout it quits with answer still
    // empty.
    if (!answer)
        loop.exec();
    return answer;
}

// The launcher's exit status is its answer: 0, a program took the path; anything else (xdg-open's 3 or 4
// where no program opens the type), none did. It gets the absolute path, nothing else.
TEST(SystemShell, TheLaunchersExitStatusSaysWhetherAProgramTookThePath)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a picture_thmb.jpg"));
    QFile(picture).open(QIODevice::WriteOnly);
    // 0 must read as a program found, while 3 and 4 must both read as none found.
    for (const int exitCode : {0, 3, 4}) {
        SCOPED_TRACE(exitCode);
        const QString launcher = writeLauncher(dir, exitCode);
        const auto shell = makeFreedesktopShell(launcher);
        // Comparing the optional with exitCode == 0 also fails when the launcher timed out, since
        // an empty optional equals neither bool.
        EXPECT_EQ(launcherAnswer(
                      [&](const LaunchEnded& ended) { EXPECT_EQ(shell->open(picture, ended), OpenResult::opened); }),
                  exitCode == 0);
        EXPECT_EQ(launcherAnswer([&](const LaunchEnded& ended) { EXPECT_TRUE(shell->openWith(picture, ended)); }),
                  exitCode == 0);
        EXPECT_EQ(launcherAnswer([&](const LaunchEnded& ended) { EXPECT_TRUE(shell->explore(dir.path(), ended)); }),
                  exitCode == 0);
        QFile arguments(launcher + QStringLiteral(".args"));
        ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
        // open and openWith pass the file path as given, and explore passes the folder's absolute
        // path. Each call adds one line.
        EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
                  picture + QLatin1Char('\n') + picture + QLatin1Char('\n') + QDir(dir.path()).absolutePath()
                      + QLatin1Char('\n'));
    }
}

// Where there is no launcher at all, nothing is handed over and the callers say so at once.
TEST(SystemShell, WithoutALauncherNothingIsHandedOver)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a_thmb.jpg"));
    QFile(picture).open(QIODevice::WriteOnly);
    // No file exists at this launcher path, so nothing can be started.
    const auto shell = makeFreedesktopShell(dir.filePath(QStringLiteral("no-such-launcher")));
    bool told = false;
    const LaunchEnded ended = [&told](bool) { told = true; };
    EXPECT_EQ(shell->open(picture, ended), OpenResult::otherFailure);
    EXPECT_FALSE(shell->openWith(picture, ended));
    EXPECT_FALSE(shell->explore(dir.path(), ended));
    // Each failure is reported at once by return value, never through the callback, so told stays
    // false.
    EXPECT_FALSE(told);
}

TEST(SystemShell, StepsWithoutACounterpartDoNothingAndSaySo)
{
    const auto shell = makeSystemShell();
    const ProgramLink link{QStringLiteral("Pellucid 4.1"), QStringLiteral("/opt/pellucid"), QStringLiteral("/opt")};
    // Both steps report notAvailable rather than failed on these systems.
    EXPECT_EQ(shell->createQuickLaunchShortcut(link, 10), StepResult::notAvailable);
    EXPECT_EQ(shell->setExplorerViewSettings(10), StepResult::notAvailable);
}
#endif

} // namespace
