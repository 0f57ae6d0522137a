#pragma once

#include "platform/shell.h"

#include <QString>

namespace platform {

// The freedesktop launcher that stands for the Windows shortcut: an application entry named like
// the shortcut, starting the program in its own folder with no arguments.
QString launcherText(const ProgramLink& link);

// Writes `folder` + link name + ".desktop", replacing a launcher of that name. The folder is not
// created: a missing folder fails, as a missing desktop does on Windows.
StepResult writeDesktopLauncher(const QString& folder, const ProgramLink& link);

} // namespace platform
