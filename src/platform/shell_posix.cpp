#include "platform/shell.h"

#include "platform/file_association.h"
#include "platform/shortcuts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

class FreedesktopShell final : public Shell {
public:
    explicit FreedesktopShell(QString launcher) : launcher_(std::move(launcher)) {}

    // A launcher still running when the program ends (one that waits for the program it started) is
    // stopped without a word: nobody is left to be told how it ended. The program it started stays.
    ~FreedesktopShell() override
    {
        for (QProcess* process : launchers_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            QObject::disconnect(process, nullptr, nullptr, nullptr);
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
    FreedesktopShell(const FreedesktopShell&) = delete;
    FreedesktopShell& operator=(const FreedesktopShell&) = delete;

    OpenResult open(const QString& path, const LaunchEnded& ended) override
    {
        const QFileInfo info(path);
        if (!info.exists())
            return QFileInfo(info.absolutePath()).isDir() ? OpenResult::fileNotFound : OpenResult::pathNotFound;
        if (!info.isReadable())
            return OpenResult::accessDenied;
        return launch(info, ended) ? OpenResult::opened : OpenResult::otherFailure;
    }

    bool explore(const QString& folder, const LaunchEnded& ended) override
    {
        const QFileInfo info(folder);
        return info.isDir() && launch(info, ended);
    }

    // The desktop offers no general program chooser to a plain Qt program; the file goes to its
    // default handler, where the user can pick another.
    bool openWith(const QString& path, const LaunchEnded& ended) override
    {
        const QFileInfo info(path);
        return info.exists() && launch(info, ended);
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

private:
    // Runs the launcher for the path and returns once it runs; false when there is none or it cannot
    // start. It runs apart from the window: a launcher may wait for the program it started, and only
    // its end says whether it found one (xdg-open ends with 3 or 4 when no program takes the path).
    bool launch(const QFileInfo& target, const LaunchEnded& ended)
    {
        const QString program = QStandardPaths::findExecutable(launcher_);
        if (program.isEmpty())
            return false;
        auto* process = new QProcess(&launchers_); // owned by launchers_, let go of when it ends
        process->setProgram(program);
        // An absolute path never reads as an option, and needs none of a URL's escaping.
        process->setArguments({target.absoluteFilePath()});
        process->setStandardInputFile(QProcess::nullDevice());
        // Its messages, and those of the program it waits for, go where the program's own go: a pipe
        // nobody reads would stop them once full.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [process, ended](int exitCode, QProcess::ExitStatus status) {
                             process->deleteLater();
                             if (ended)
                                 ended(status == QProcess::NormalExit && exitCode == 0);
                         });
        process->start();
        // Only the start is waited for, which the system answers at once; the launcher's work is not.
        if (!process->waitForStarted()) {
            QObject::disconnect(process, nullptr, nullptr, nullptr);
            delete process;
            return false;
        }
        return true;
    }

    QString launcher_;
    QObject launchers_; // the launchers still running, as its children
};

} // namespace

std::unique_ptr<Shell> makeSystemShell()
{
    return makeFreedesktopShell(QStringLiteral("xdg-open"));
}

std::unique_ptr<Shell> makeFreedesktopShell(const QString& launcher)
{
    return std::make_unique<FreedesktopShell>(launcher);
}

void removeEarlierDbAssociation(const ProgramIdentity& program)
{
    removeEarlierDbAssociation(MimeLocations::user(), program.associationClass());
}

} // namespace platform
