#include "platform/shell.h"

#include "platform/file_association.h"
#include "platform/shortcuts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

class FreedesktopShell final : public Shell {
public:
    OpenResult open(const QString& path) override
    {
        const QFileInfo info(path);
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? OpenResult::fileNotFound : OpenResult::pathNotFound;
        if (!info.isReadable())
            return OpenResult::accessDenied;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? OpenResult::opened : OpenResult::otherFailure;
    }

    bool explore(const QString& folder) override
    {
        if (!QFileInfo(folder).isDir())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }

    // The desktop offers no general program chooser to a plain Qt program; the file goes to its
    // default handler, where the user can pick another.
    bool openWith(const QString& path) override
    {
        if (!QFileInfo::exists(path))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    // Only web addresses: a local path here would run whatever the file is.
    bool openAddress(const QString& address) override
    {
        const QUrl url(address);
        return url.isValid() && !url.isLocalFile() && QDesktopServices::openUrl(url);
    }

    StepResult createDesktopShortcut(const ProgramLink& link) override
    {
        return writeDesktopLauncher(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), link);
    }

    // Quick Launch and Explorer's view settings have no counterpart on a freedesktop system.
    StepResult createQuickLaunchShortcut(const ProgramLink&, int) override { return StepResult::notAvailable; }
    StepResult setExplorerViewSettings(int) override { return StepResult::notAvailable; }

    // A freedesktop system is a current one: its "*.db" files belong to other programs (SQLite databases
    // above all), and the program takes none of them.
    StepResult associateDbFiles(const DbAssociation&, Dialogs&) override { return StepResult::notAvailable; }
};

} // namespace

std::unique_ptr<Shell> makeSystemShell()
{
    return std::make_unique<FreedesktopShell>();
}

void removeEarlierDbAssociation(const ProgramIdentity& program)
{
    removeEarlierDbAssociation(MimeLocations::user(), program.associationClass());
}

} // namespace platform
