#pragma once

#include "platform/shell.h"

#include <QString>

namespace platform {

class Dialogs;

// What opening a file through the shell came to.
enum class ShellOpenOutcome {
    opened, // the system's handler took it
    errorShown, // one of the four failures the user is told of
    openWithShown, // any other failure: the user picks the program
    folderShown, // the file could run, so only its folder was opened
};

// Whether opening the file could run it: programs, scripts and launchers by their extension, and
// files whose first bytes mark an executable or a script whatever their name.
bool isRunnableFile(const QString& path);

// The text of the error box for the shell's answer; empty for an answer that is not reported.
QString shellOpenErrorText(OpenResult result, const QString& file);

// Where no program starts for a path, the error box says `nothingStarted` (the string table's "No
// program could be started to open:"), a line break and the path: at once when the shell knows it, or
// when a launcher that took the path ends without finding a program (the dialogs must outlive the shell).

// Opens a file with the program the system gives it. The path may come from a cache, so a file
// that could run is never handed to the shell: its folder is opened instead. The four failures
// the shell names are shown with the path; any other sends the file to the "open with" choice, and
// where not even that starts, the user is told so with the path.
ShellOpenOutcome shellOpenFile(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file);

// Offers the file to the "open with" choice, under the same rule: a file that could run only has
// its folder opened. Where nothing starts, the user is told so with the path.
ShellOpenOutcome shellOpenWith(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file);

// Opens the folder in the file manager; where none starts, the user is told so with the path.
// Whether it was handed over.
bool shellExplore(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& folder);

} // namespace platform
