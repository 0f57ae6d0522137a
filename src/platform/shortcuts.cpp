#include "platform/shortcuts.h"

#include "platform/freedesktop_entry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString launcherText(const ProgramLink& link)
{
    DesktopEntry entry;
    entry.name = link.name;
    entry.program = link.target;
    entry.workingFolder = link.workingFolder;
    return desktopEntryText(entry);
}

StepResult writeDesktopLauncher(const QString& folder, const ProgramLink& link)
{
    // Without a known desktop the launcher would land in the current folder.
    if (folder.isEmpty() || link.name.isEmpty() || !QFileInfo(folder).isDir())
        return StepResult::failed;
    const QString path = QDir(folder).filePath(link.name + QStringLiteral(".desktop"));
    // File managers start a launcher on the desktop only when it may be executed.
    return replaceTextFile(path, launcherText(link), true) ? StepResult::done : StepResult::failed;
}

} // namespace platform
