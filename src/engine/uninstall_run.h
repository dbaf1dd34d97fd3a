// The uninstaller: the setup's program, without its payload, started from the
// installation folder with /UNINSTALL. A running program cannot delete its
// own file, so it runs in two steps, as installers usually do:
//  1. the program in the installation folder checks the record, takes the
//     installation's lock (one setup or uninstaller per folder), asks
//     whether to go on, waits for the IDE to be closed as the setup does,
//     copies itself into a fresh folder of the temporary folder and starts
//     that copy, then waits for the copy to hand back the exit code and
//     ends with it;
//  2. the copy undoes the installation, hands the code back, waits for the
//     first program to end, deletes its file and the folders the setup made,
//     and lastly has its own folder removed by a command started for that.
#pragma once

namespace qrl {

// Runs either step for the command line in the setup state (after
// StartFromCommandLine and, when a log is wanted, once the log is open) and
// returns the exit code to end with.
int RunUninstaller();

}  // namespace qrl
