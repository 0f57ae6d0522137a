#include "ui/settings/shell_first_start.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/system_info.h"

#include <exception>

namespace platform {

namespace {

const QString kSource = QStringLiteral("thumbsDbEngine1");

// The guard of one step: a failure is logged with the step's own line and the next step runs.
template <typename Step>
StepResult guardedStep(LogSink& log, int line, Step&& step) noexcept
{
    QString message = formatErrorMessage(ErrorTag::caughtUnknown, kSource, line, QStringLiteral("FormActivate"));
    try {
        return step();
    } catch (const std::exception& error) {
        message += QLatin1Char(' ') + describeException(error);
    } catch (...) {
    }
    logError(log, message, LogCode::caught, QString());
    return StepResult::failed;
}

} // namespace

DbAssociation dbAssociationFor(const ProgramIdentity& program, const StringTable& texts)
{
    DbAssociation wanted;
    wanted.className = program.associationClass();
    wanted.applicationName = program.linkName();
    wanted.executable = program.executable;
    wanted.description = texts.S(Text::ThumbnailCacheFiles);
    wanted.question = texts.S(Text::AssociateThisProgramWithDbFiles) + QLatin1Char('?');
    wanted.unableToCreate = texts.S(Text::UnableToCreate);
    return wanted;
}

FirstStartReport runFirstStartSteps(Shell& shell, const SystemInfo& system, const ProgramIdentity& program,
                                    Dialogs& dialogs, const StringTable& texts, LogSink& log)
{
    const ProgramLink link{program.linkName(), program.executable, program.workingFolder()};
    FirstStartReport report;

    report.desktopShortcut = guardedStep(log, 399, [&] { return shell.createDesktopShortcut(link); });

    report.quickLaunchShortcut = guardedStep(log, 408, [&] {
        const int osMajor = system.osMajorVersion();
        if (osMajor <= 0)
            throw Exception(ErrorTag::badData, kSource, 408, QStringLiteral("FormActivate"),
                            QStringLiteral("the system's version is unknown"));
        const StepResult result = shell.createQuickLaunchShortcut(link, osMajor);
        if (result == StepResult::failed)
            logError(log,
                     formatErrorMessage(ErrorTag::caughtUnknown, kSource, 5042,
                                        QStringLiteral("ActionQuickLaunchIconExecute"))
                         + QLatin1Char(' ') + texts.S(Text::Error) + QStringLiteral(": ")
                         + texts.S(Text::UnableToCreateAQuickLaunch),
                     LogCode::caught, QString());
        return result;
    });

    report.explorerViewSettings =
        guardedStep(log, 417, [&] { return shell.setExplorerViewSettings(system.osMajorVersion()); });

    // Windows XP and older only: a current system keeps its ".db" files with their own programs (SQLite
    // files among them), and a freedesktop system is a current one.
    constexpr int kNewestSystemWithTheAssociation = 5;
    if (system.osMajorVersion() > kNewestSystemWithTheAssociation)
        return report;
    report.dbAssociation = guardedStep(log, 427, [&] {
        if (system.osMajorVersion() <= 0)
            throw Exception(ErrorTag::badData, kSource, 427, QStringLiteral("FormActivate"),
                            QStringLiteral("the system's version is unknown"));
        return shell.associateDbFiles(dbAssociationFor(program, texts), dialogs);
    });
    return report;
}

} // namespace platform
