#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

class DesktopShell final : public Shell {
public:
    bool open(const QString& path) override
    {
        if (!QFileInfo::exists(path))
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool explore(const QString& folder) override
    {
        if (!QFileInfo(folder).isDir())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }

    bool openWith(const QString& path) override
    {
        if (!QFileInfo::exists(path))
            return false;
#ifdef Q_OS_WIN
        // The path is one argument of the "open with" dialog, spaces and all.
        return QProcess::startDetached(QStringLiteral("rundll32.exe"),
                                       {QStringLiteral("shell32.dll,OpenAs_RunDLL"), path});
#else
        // The freedesktop portal's chooser where there is one; the default handler otherwise.
        if (QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("open"), path}))
            return true;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
    }

    bool openAddress(const QString& address) override
    {
        const QUrl url(address);
        return url.isValid() && !url.isLocalFile() && QDesktopServices::openUrl(url);
    }

    // Built with the shell integration; until then each step reports that it did nothing.
    bool createDesktopShortcut() override { return false; }
    bool createQuickLaunchShortcut() override { return false; }
    bool setExplorerViewSettings() override { return false; }
    bool associateDbFiles() override { return false; }
};

} // namespace

std::unique_ptr<Shell> makeSystemShell()
{
    return std::make_unique<DesktopShell>();
}

} // namespace platform
