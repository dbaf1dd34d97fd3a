// Every question the setup asks about a drive as a whole: which drives there
// are, a drive's kind, its volume's properties, and the shell's icon and name
// for its root. A drive that does not answer (a disconnected network drive,
// an empty card reader) can make any of these wait for seconds, so they go
// through here: a test may watch them (count them, or hold one as a slow
// drive would) with a hook; in normal runs there is none and the calls are
// the plain API.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qrl::ui {

enum class DriveQuery { Drives, Kind, Volume, ShellInfo };

// Called before each query, on the thread that asks. `letter` is the drive's
// upper-case letter, or 0 for the list of drives.
using DriveQueryHook = std::function<void(DriveQuery query, wchar_t letter)>;

// Installs the hook (an empty function removes it); returns the previous one.
// Install it while no query runs.
DriveQueryHook SetDriveQueryHook(DriveQueryHook hook);

// "C:\" for 'c' or 'C'.
std::wstring DriveRoot(wchar_t letter);

// GetLogicalDrives: bit 0 for A: and on.
DWORD LogicalDrives();
// GetDriveTypeW of the drive's root.
UINT DriveKind(wchar_t letter);
// Whether the volume of the drive keeps the letter case of names; true when
// it cannot be asked.
bool VolumePreservesCase(wchar_t letter);

struct ShellDriveInfo {
  int icon = 0;  // index in the system image list
  std::wstring name;
};
// SHGetFileInfoW of the drive's root: its own icon and display name, as the
// shell gives them (also for a drive that is not ready).
ShellDriveInfo ShellInfoOfDrive(wchar_t letter);

// A drive that may keep the asker waiting: anything but a local fixed disk.
inline bool DriveMayBeSlow(UINT kind) { return kind != DRIVE_FIXED; }

// Critical-error boxes ("There is no disk in the drive") off for the whole
// process: a drive that is not ready makes the query fail instead.
void FailCriticalErrorsQuietly();

}  // namespace qrl::ui
