#pragma once

#include "platform/shell.h"

#include <optional>

class LogSink;
class StringTable;

namespace platform {

class Dialogs;
class SystemInfo;

// What each first-start step did.
struct FirstStartReport {
    StepResult desktopShortcut = StepResult::failed;
    StepResult quickLaunchShortcut = StepResult::failed;
    StepResult explorerViewSettings = StepResult::failed;
    // Empty when the system is too new for the association to be offered.
    std::optional<StepResult> dbAssociation;
};

// The ".db" association of this program, with its texts from the string table.
DbAssociation dbAssociationFor(const ProgramIdentity& program, const StringTable& texts);

// The integration done once, on the start that created the settings key, after the user's own
// cache was opened: the desktop shortcut, the Quick Launch shortcut, Explorer's view settings and,
// on Windows XP and older only, the ".db" association. Each step fails alone: whatever it throws
// is logged and the next step runs.
FirstStartReport runFirstStartSteps(Shell& shell, const SystemInfo& system, const ProgramIdentity& program,
                                    Dialogs& dialogs, const StringTable& texts, LogSink& log);

} // namespace platform
