// Nothing is installed while the target IDE runs: it keeps its package list,
// palette and library paths in memory and writes them back when it closes,
// which would undo the registration (or the user's own changes) without a
// word. The setup never closes the IDE itself.
#pragma once

namespace qrl {

class TQzMsgDlg;

// True when the installation may start: no process runs the IDE's program
// from its RootDir\bin. The wizard asks, through `box`, until the IDE is
// closed ("Tentar novamente") or the user gives up ("Cancelar"); an unattended
// run reports it and ends with the missing prerequisite's exit code.
bool IdeClosedForInstallation(TQzMsgDlg& box);

}  // namespace qrl
