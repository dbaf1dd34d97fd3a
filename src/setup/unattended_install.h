// A setup started with switches: the command line read, the log opened, the
// message boxes answered as the mode wants, and, in the silent modes, the
// installation run without the wizard, ending with its exit code.
#pragma once

#include <optional>

#include "core/exit_codes.h"

namespace qrl {

// Reads the program's command line into the setup state and sets up the log
// and the answers of message boxes. With /? or a refused switch the run ends
// here: the help or the fault was reported and its exit code is returned.
std::optional<ExitCode> StartFromCommandLine();

// The default log of a silent run without /LOG, in the temporary folder,
// when no log file is open yet.
void OpenDefaultLog();

// The silent installation, once every form exists: the wizard's start checks,
// /DIR and /COMPONENTS, then the stages as "&Instalar" runs them, shown
// (/SILENT) or not (/VERYSILENT). The work folder is removed at the end.
ExitCode RunUnattendedInstall();

// A person's run (the wizard) started with /DIR or /COMPONENTS: the wizard
// shows them as its destination and its checked components, which the user
// may still change. An earlier installation's folder stays (the log says
// so). Unknown components end the run here with their message and code 6.
std::optional<ExitCode> PresetWizard();

// The outcome's line in the log; returns the exit code to end with.
int FinishRun(ExitCode outcome);

}  // namespace qrl
