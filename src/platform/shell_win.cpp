#include "platform/shell_win.h"

#include "platform/paths.h"
#include "platform/registry.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shellapi.h>
#include <windows.h>

namespace platform {

namespace {

// The user's shell folder of that name, ending in "\"; empty when the value is missing.
QString shellFolder(const QString& valueName)
{
    const auto registry = makeSystemRegistry();
    return includeTrailingBackslash(
        registry
            ->readString(RegistryRoot::CurrentUser,
                         QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                         valueName)
            .value_or(QString()));
}

INT_PTR execute(const wchar_t* verb, const std::wstring& file, const wchar_t* parameters)
{
    // The window the user works in owns whatever the shell shows.
    const HINSTANCE result = ShellExecuteW(GetActiveWindow(), verb, file.c_str(), parameters, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result);
}

// A link is never saved by a bare name, which would put it in the current folder.
StepResult saveLink(const QString& folder, const ProgramLink& link)
{
    if (folder.isEmpty())
        return StepResult::failed;
    return createShellLink(folder + link.name + QStringLiteral(".lnk"), link) ? StepResult::done : StepResult::failed;
}

class WindowsShell final : public Shell {
public:
    // ShellExecute answers at once: nothing is left to tell later.
    OpenResult open(const QString& path, const LaunchEnded&) override
    {
        const INT_PTR result = execute(nullptr, toWide(path), nullptr);
        if (result > 32)
            return OpenResult::opened;
        switch (result) {
        case SE_ERR_FNF:
            return OpenResult::fileNotFound;
        case SE_ERR_PNF:
            return OpenResult::pathNotFound;
        case SE_ERR_ACCESSDENIED:
            return OpenResult::accessDenied;
        case SE_ERR_SHARE:
            return OpenResult::sharingViolation;
        default:
            return OpenResult::otherFailure;
        }
    }

    bool explore(const QString& folder, const LaunchEnded&) override
    {
        if (!QFileInfo(folder).isDir())
            return false;
        return execute(L"explore", toWide(folder), nullptr) > 32;
    }

    // rundll32 hands the rest of its command line to the dialog as one text, so the path needs no quotes.
    bool openWith(const QString& path, const LaunchEnded&) override
    {
        const std::wstring parameters = L"shell32.dll, OpenAs_RunDLL " + toWide(path);
        return execute(nullptr, L"rundll32.exe", parameters.c_str()) > 32;
    }

    // Only web addresses: a local path here would run whatever the file is.
    bool openAddress(const QString& address) override
    {
        const QUrl url(address);
        return url.isValid() && !url.isLocalFile() && QDesktopServices::openUrl(url);
    }

    StepResult createDesktopShortcut(const ProgramLink& link) override
    {
        return saveLink(shellFolder(QStringLiteral("Desktop")), link);
    }

    StepResult createQuickLaunchShortcut(const ProgramLink& link, int osMajor) override
    {
        const QString appData = shellFolder(QStringLiteral("AppData"));
        if (appData.isEmpty() || osMajor <= 0)
            return StepResult::failed;
        return saveLink(quickLaunchFolder(appData, osMajor), link);
    }

    StepResult setExplorerViewSettings(int osMajor) override { return writeExplorerViewSettings(osMajor); }

    StepResult associateDbFiles(const DbAssociation& association, Dialogs& dialogs) override
    {
        return registerDbClassAssociation(association, dialogs);
    }
};

} // namespace

std::unique_ptr<Shell> makeSystemShell()
{
    return std::make_unique<WindowsShell>();
}

// The association is made on Windows XP and older only, and never taken back there.
void removeEarlierDbAssociation(const ProgramIdentity&) {}

} // namespace platform
