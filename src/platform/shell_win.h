#pragma once

#include "platform/shell.h"

#include <QString>

#include <string>

namespace platform {

// Saves a shell link to the program at `linkFile`, replacing one of that name; false when any
// step of the shell-link object failed.
bool createShellLink(const QString& linkFile, const ProgramLink& link);

// Explorer shows hidden files, protected system files and file extensions, and its open windows
// are asked to refresh. A missing settings key is not created: nothing is done.
StepResult writeExplorerViewSettings(int osMajor);

// ".db" files go to the program's class in the classes root.
StepResult registerDbClassAssociation(const DbAssociation& association, Dialogs& dialogs);

inline std::wstring toWide(const QString& text)
{
    return text.toStdWString();
}

} // namespace platform
