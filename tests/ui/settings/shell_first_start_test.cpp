/*
 * Tests runFirstStartSteps, which runs the first-start shell steps in a fixed order: desktop
 * shortcut, Quick Launch shortcut, view settings, and the .db association. The association only
 * runs on systems with a major version of 5 or lower. A recording shell logs each call and can
 * make a chosen step throw or return a chosen result. The tests check that each step's outcome
 * goes into the report on its own, that later steps still run, and which failures produce a log
 * entry.
 */
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "ui/settings/shell_first_start.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The verb names the recording shell reports for each step, in the order the steps run.
const QString kDesktop = QStringLiteral("desktopShortcut");
const QString kQuickLaunch = QStringLiteral("quickLaunchShortcut");
const QString kViewSettings = QStringLiteral("explorerViewSettings");
const QString kAssociation = QStringLiteral("associateDb");

class FirstStart : public ::testing::Test {
protected:
    FirstStart()
    {
        program.executable = QStringLiteral("C:\\Tools\\pellucid.exe");
        program.programFolder = QStringLiteral("C:\\Tools\\");
    }

    // Sets the system's major version, then runs all steps against the fixture's shell, dialogs,
    // string table and log.
    FirstStartReport run(int osMajor)
    {
        system.osMajorOverride = osMajor;
        return runFirstStartSteps(shell, system, program, dialogs, texts, log);
    }

    RecordingShell shell;
    SystemInfo system;
    ProgramIdentity program;
    ScriptedDialogs dialogs;
    StringTable texts;
    MemoryLogSink log;
};

TEST_F(FirstStart, StepsRunInOrderAndTheAssociationOnlyOnTheOldestSystems)
{
    const struct {
        int osMajor;
        QStringList verbs;
    } cases[] = {
        {4, {kDesktop, kQuickLaunch, kViewSettings, kAssociation}},
        {5, {kDesktop, kQuickLaunch, kViewSettings, kAssociation}},
        {6, {kDesktop, kQuickLaunch, kViewSettings}},
        {10, {kDesktop, kQuickLaunch, kViewSettings}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osMajor);
        shell.calls.clear();
        const FirstStartReport report = run(c.osMajor);
        EXPECT_EQ(shell.verbs(), c.verbs);
        EXPECT_EQ(report.desktopShortcut, StepResult::done);
        EXPECT_EQ(report.quickLaunchShortcut, StepResult::done);
        EXPECT_EQ(report.explorerViewSettings, StepResult::done);
        // The report holds an association result only when that step ran, that is for major
        // versions 5 and below.
        EXPECT_EQ(report.dbAssociation.has_value(), c.osMajor <= 5);
        // The Quick Launch and view-settings calls both receive the system's major version.
        EXPECT_EQ(shell.calls[1].osMajor, c.osMajor);
        EXPECT_EQ(shell.calls[2].osMajor, c.osMajor);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FirstStart, ShortcutsAndAssociationNameTheProgram)
{
    run(5);
    // Both shortcuts carry the program's display name. The association uses a class name with no
    // space or dot.
    EXPECT_EQ(shell.calls[0].path, QStringLiteral("Pellucid 4.1"));
    EXPECT_EQ(shell.calls[1].path, QStringLiteral("Pellucid 4.1"));
    EXPECT_EQ(shell.calls[3].path, QStringLiteral("Pellucid41"));
}

// Whatever one step throws, it is logged with that step's line and the later steps still run.
TEST_F(FirstStart, EachStepFailsAlone)
{
    const struct {
        QString verb;
        int line;
    } cases[] = {{kDesktop, 399}, {kQuickLaunch, 408}, {kViewSettings, 417}, {kAssociation, 427}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb.toStdString());
        shell.calls.clear();
        shell.throwing = {c.verb};
        log.clear();

        const FirstStartReport report = run(5);
        EXPECT_EQ(shell.verbs(), (QStringList{kDesktop, kQuickLaunch, kViewSettings, kAssociation}));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.entries()[0].message.startsWith(
            QStringLiteral("#!!!# line: %1 file: thumbsDbEngine1 f: FormActivate").arg(c.line)))
            << log.entries()[0].message.toStdString();
        EXPECT_TRUE(log.entries()[0].fileName.isEmpty());

        // A missing association result counts as done. With version 5 it is always present, so
        // only the step that threw should read as failed.
        const StepResult results[] = {report.desktopShortcut, report.quickLaunchShortcut, report.explorerViewSettings,
                                      report.dbAssociation.value_or(StepResult::done)};
        for (int step = 0; step < 4; ++step)
            EXPECT_EQ(results[step], cases[step].verb == c.verb ? StepResult::failed : StepResult::done) << step;
    }
}

TEST_F(FirstStart, FailedStepsDoNotStopTheNext)
{
    // Steps that return failed rather than throw still let the next step run.
    shell.stepResults = {StepResult::failed, StepResult::failed, StepResult::failed, StepResult::failed};
    const FirstStartReport report = run(5);
    EXPECT_EQ(shell.verbs(), (QStringList{kDesktop, kQuickLaunch, kViewSettings, kAssociation}));
    EXPECT_EQ(report.desktopShortcut, StepResult::failed);
    EXPECT_EQ(report.dbAssociation, StepResult::failed);
    // Only the Quick Launch shortcut reports its failure; the desktop one leaves no trace.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message,
              QStringLiteral("#!!!# line: 5042 file: thumbsDbEngine1 f: ActionQuickLaunchIconExecute Error: Unable to "
                             "Create a Quick Launch Icon"));
}

TEST_F(FirstStart, StepsThisSystemLacksAreNotFailures)
{
    // Only three results are scripted because version 10 runs no association step.
    shell.stepResults = {StepResult::done, StepResult::notAvailable, StepResult::notAvailable};
    const FirstStartReport report = run(10);
    EXPECT_EQ(report.quickLaunchShortcut, StepResult::notAvailable);
    EXPECT_EQ(report.explorerViewSettings, StepResult::notAvailable);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FirstStart, UnknownSystemMakesNoQuickLaunchShortcutAndNoAssociation)
{
    // Version 0 skips the Quick Launch and association calls entirely, yet both are reported as
    // failed and both are logged.
    const FirstStartReport report = run(0);
    EXPECT_EQ(shell.verbs(), (QStringList{kDesktop, kViewSettings}));
    EXPECT_EQ(report.quickLaunchShortcut, StepResult::failed);
    EXPECT_EQ(report.dbAssociation, StepResult::failed);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.entries()[0].message.startsWith(QStringLiteral("#!!!# line: 408 ")));
    EXPECT_TRUE(log.entries()[1].message.startsWith(QStringLiteral("#!!!# line: 427 ")));
}

// The association's texts come from the string table, the question with its question mark.
TEST_F(FirstStart, AssociationCarriesItsTexts)
{
    // Records the link and association that it receives. The association step returns declined so
    // the test can check that the report passes that result through.
    class CapturingShell final : public Shell {
    public:
        OpenResult open(const QString&, const LaunchEnded&) override { return OpenResult::opened; }
        bool explore(const QString&, const LaunchEnded&) override { return true; }
        bool openAddress(const QString&) override { return true; }
        bool openWith(const QString&, const LaunchEnded&) override { return true; }
        StepResult createDesktopShortcut(const ProgramLink& l) override
        {
            link = l;
            return StepResult::done;
        }
        StepResult createQuickLaunchShortcut(const ProgramLink&, int) override { return StepResult::done; }
        StepResult setExplorerViewSettings(int) override { return StepResult::done; }
        StepResult associateDbFiles(const DbAssociation& a, Dialogs&) override
        {
            association = a;
            return StepResult::declined;
        }
        ProgramLink link;
        DbAssociation association;
    } capturing;
    system.osMajorOverride = 5;
    // The folder is built with the platform's separator, so the expected working folder is the
    // same path with that separator removed.
    program.programFolder = QStringLiteral("C:\\Tools") + folderSeparator();
    const FirstStartReport report = runFirstStartSteps(capturing, system, program, dialogs, texts, log);

    EXPECT_EQ(capturing.link.target, QStringLiteral("C:\\Tools\\pellucid.exe"));
    EXPECT_EQ(capturing.link.workingFolder, QStringLiteral("C:\\Tools")) << "the program folder without its separator";
    EXPECT_EQ(capturing.association.className, QStringLiteral("Pellucid41"));
    EXPECT_EQ(capturing.association.executable, QStringLiteral("C:\\Tools\\pellucid.exe"));
    EXPECT_EQ(capturing.association.description, QStringLiteral("Thumbnail Cache Files"));
    EXPECT_EQ(capturing.association.question, QStringLiteral("Associate this program with .db files now?"));
    EXPECT_EQ(capturing.association.unableToCreate, QStringLiteral("Unable to Create"));
    EXPECT_EQ(report.dbAssociation, StepResult::declined);
}

} // namespace
