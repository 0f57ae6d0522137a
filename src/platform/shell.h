#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform {

class Dialogs;

// What one first-start step did. `notAvailable`: this system has nothing of the kind, so nothing
// was done; `declined`: the user said no. Neither is a success.
enum class StepResult { done, failed, notAvailable, declined };

// The shell's answer to opening a document; the four named failures are the ones the user is told of.
enum class OpenResult { opened, fileNotFound, pathNotFound, accessDenied, sharingViolation, otherFailure };

// The running program as shortcuts and the file association name it.
struct ProgramIdentity {
    QString productName = QStringLiteral("Pellucid");
    QString shortVersion = QStringLiteral("4.1");
    QString versionDigits = QStringLiteral("41");
    QString executable; // full path of the program file
    QString programFolder; // its folder, ending in the separator

    static ProgramIdentity current();

    // "Pellucid 4.1": the shortcut's name without its extension.
    QString linkName() const;
    // "Pellucid41": the class that ".db" files are given to.
    QString associationClass() const;
    // The program folder without its one trailing separator ("C:\Tools\" -> "C:\Tools", "C:\" -> "C:").
    QString workingFolder() const;
};

// A shortcut to the program.
struct ProgramLink {
    QString name; // file name without extension
    QString target; // the program file; also its icon on Windows
    QString workingFolder; // without trailing separator
};

// What the ".db" association writes and the texts it may show.
struct DbAssociation {
    QString className; // "Pellucid41"
    QString applicationName; // "Pellucid 4.1"
    QString executable;
    QString description; // what the file type is called
    QString question; // asked when ".db" files already have a handler
    QString unableToCreate; // shown when one part of the association cannot be written (asked branch)
};

// Where a launcher took a path and only its end tells whether it found a program for it, the shell
// calls this once, from the event loop, with that answer. A shell that knows at once never calls it.
using LaunchEnded = std::function<void(bool programFound)>;

// What the program asks of the desktop shell.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file with the system's handler. It may start a program: the windows go through
    // shellOpenFile (shell_open.h), which keeps runnable files away from it.
    virtual OpenResult open(const QString& path, const LaunchEnded& ended) = 0;
    // Shows a folder in the file manager.
    virtual bool explore(const QString& folder, const LaunchEnded& ended) = 0;
    // Lets the user pick the program that opens the file; the path travels as one argument.
    virtual bool openWith(const QString& path, const LaunchEnded& ended) = 0;
    // Opens a web address in the user's browser.
    virtual bool openAddress(const QString& address) = 0;

    // First-start integration; each step reports on its own.
    virtual StepResult createDesktopShortcut(const ProgramLink& link) = 0;
    virtual StepResult createQuickLaunchShortcut(const ProgramLink& link, int osMajor) = 0;
    virtual StepResult setExplorerViewSettings(int osMajor) = 0;
    virtual StepResult associateDbFiles(const DbAssociation& association, Dialogs& dialogs) = 0;
};

std::unique_ptr<Shell> makeSystemShell();
// Linux: the shell over the desktop's launcher program (`xdg-open`, found on the PATH, for the system's;
// tests hand it one of their own). The launcher is run with the path as its one argument, and its exit
// status is its answer: 0 means a program took the path.
std::unique_ptr<Shell> makeFreedesktopShell(const QString& launcher);

// Takes away what earlier versions of the program wrote to give ".db" files to it where this system
// should have none (see file_association.h); the association Windows XP keeps stays, as made.
void removeEarlierDbAssociation(const ProgramIdentity& program);

// The Quick Launch folder below the user's application-data folder (which ends in "\"); from
// Windows 10 on, the pinned task-bar folder inside it.
QString quickLaunchFolder(const QString& appDataFolder, int osMajor);
// The command Explorer takes as "refresh your view settings" (Vista on, and before).
int explorerRefreshCommand(int osMajor);
// The association's command line: the program in double quotes, a blank, "%1" in double quotes.
QString associationCommandLine(const QString& executable);

// Records every call and answers from scripts, for tests. A verb in `throwing` raises a
// std::runtime_error; otherwise the verb's own script answers, then `results`, then success.
class RecordingShell final : public Shell {
public:
    struct Call {
        QString verb; // "open", "explore", "openWith", "openAddress", "desktopShortcut", "quickLaunchShortcut",
                      // "explorerViewSettings", "associateDb"
        QString path; // the file, folder, link name or association class
        int osMajor = 0;
        LaunchEnded ended; // given by open, explore and open-with: a test calls it as a launcher would
    };

    OpenResult open(const QString& path, const LaunchEnded& ended) override;
    bool explore(const QString& folder, const LaunchEnded& ended) override;
    bool openWith(const QString& path, const LaunchEnded& ended) override;
    bool openAddress(const QString& address) override;
    StepResult createDesktopShortcut(const ProgramLink& link) override;
    StepResult createQuickLaunchShortcut(const ProgramLink& link, int osMajor) override;
    StepResult setExplorerViewSettings(int osMajor) override;
    StepResult associateDbFiles(const DbAssociation& association, Dialogs& dialogs) override;

    QStringList verbs() const;

    std::vector<Call> calls;
    std::deque<bool> results;
    std::deque<OpenResult> openResults;
    std::deque<StepResult> stepResults;
    std::set<QString> throwing;

private:
    void record(const QString& verb, const QString& path, int osMajor = 0, const LaunchEnded& ended = {});
    bool nextResult();
    StepResult nextStep();
};

} // namespace platform
