// Nothing is installed or uninstalled while the target IDE runs: it keeps
// its package list, palette and library paths in memory and writes them
// back when it closes, which would undo the registration, or put back what
// an uninstallation took out, without a word. The setup and the uninstaller
// never close the IDE themselves.
#pragma once

#include <string>

namespace qrl {

class TQzMsgDlg;

// What the IDE must be closed for: the questions and the log say it.
enum class IdeGuardedWork { Installation, Uninstallation };

// True when `work` may start: no process runs the program of IDE `version`
// from `rootDir`\bin. A person is asked, through `box`, until the IDE is
// closed ("Tentar novamente") or gives up ("Cancelar"); an unattended run is
// told once, in an error box its answerer logs, and refused.
bool IdeClosedFor(IdeGuardedWork work, int version, const std::wstring& rootDir, bool unattended, TQzMsgDlg& box);

// The setup's: the IDE of the setup state. An unattended run that is
// refused ends with the missing prerequisite's exit code.
bool IdeClosedForInstallation(TQzMsgDlg& box);

}  // namespace qrl
