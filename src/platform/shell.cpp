#include "platform/shell.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace platform {

ProgramIdentity ProgramIdentity::current()
{
    ProgramIdentity program;
    program.executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    program.programFolder = includeTrailingBackslash(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return program;
}

QString ProgramIdentity::linkName() const
{
    return productName + QLatin1Char(' ') + shortVersion;
}

QString ProgramIdentity::associationClass() const
{
    return productName + versionDigits;
}

QString ProgramIdentity::workingFolder() const
{
    QString folder = programFolder;
    if (folder.endsWith(folderSeparator()))
        folder.chop(1);
    return folder;
}

QString quickLaunchFolder(const QString& appDataFolder, int osMajor)
{
    QString folder = appDataFolder + QStringLiteral("Microsoft\\Internet Explorer\\Quick Launch\\");
    if (osMajor >= 10)
        folder += QStringLiteral("User Pinned\\TaskBar\\");
    return folder;
}

int explorerRefreshCommand(int osMajor)
{
    return osMajor >= 6 ? 41504 : 28931;
}

QString associationCommandLine(const QString& executable)
{
    return QLatin1Char('"') + executable + QStringLiteral("\" \"%1\"");
}

OpenResult RecordingShell::open(const QString& path, const LaunchEnded& ended)
{
    record(QStringLiteral("open"), path, 0, ended);
    if (!openResults.empty()) {
        const OpenResult result = openResults.front();
        openResults.pop_front();
        return result;
    }
    return nextResult() ? OpenResult::opened : OpenResult::otherFailure;
}

bool RecordingShell::explore(const QString& folder, const LaunchEnded& ended)
{
    record(QStringLiteral("explore"), folder, 0, ended);
    return nextResult();
}

bool RecordingShell::openWith(const QString& path, const LaunchEnded& ended)
{
    record(QStringLiteral("openWith"), path, 0, ended);
    return nextResult();
}

bool RecordingShell::openAddress(const QString& address)
{
    record(QStringLiteral("openAddress"), address);
    return nextResult();
}

StepResult RecordingShell::createDesktopShortcut(const ProgramLink& link)
{
    record(QStringLiteral("desktopShortcut"), link.name);
    return nextStep();
}

StepResult RecordingShell::createQuickLaunchShortcut(const ProgramLink& link, int osMajor)
{
    record(QStringLiteral("quickLaunchShortcut"), link.name, osMajor);
    return nextStep();
}

StepResult RecordingShell::setExplorerViewSettings(int osMajor)
{
    record(QStringLiteral("explorerViewSettings"), {}, osMajor);
    return nextStep();
}

StepResult RecordingShell::associateDbFiles(const DbAssociation& association, Dialogs&)
{
    record(QStringLiteral("associateDb"), association.className);
    return nextStep();
}

QStringList RecordingShell::verbs() const
{
    QStringList list;
    for (const auto& call : calls)
        list.append(call.verb);
    return list;
}

void RecordingShell::record(const QString& verb, const QString& path, int osMajor, const LaunchEnded& ended)
{
    calls.push_back({verb, path, osMajor, ended});
    if (throwing.count(verb))
        throw std::runtime_error("scripted failure of " + verb.toStdString());
}

bool RecordingShell::nextResult()
{
    if (results.empty())
        return true;
    const bool result = results.front();
    results.pop_front();
    return result;
}

StepResult RecordingShell::nextStep()
{
    if (!stepResults.empty()) {
        const StepResult result = stepResults.front();
        stepResults.pop_front();
        return result;
    }
    return nextResult() ? StepResult::done : StepResult::failed;
}

} // namespace platform
