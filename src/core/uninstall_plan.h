// What the uninstaller does with each thing the installation record names,
// given what the machine holds now: decisions only, the caller reads and
// changes the registry and the files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exit_codes.h"
#include "core/install_record.h"
#include "core/setup_options.h"

namespace qrl {

enum class ValueUndoAction {
  Restore,       // put `data` back: the value is as the setup left it
  Delete,        // the value did not exist before the setup made it
  Rewrite,       // a list changed since: `data` is its text without the setup's entries
  KeepChanged,   // changed since and nothing of the setup's is left to take out
  Gone,          // no longer there: nothing to do
};

struct ValueUndo {
  ValueUndoAction action = ValueUndoAction::Gone;
  RegData data;
  // The value's data no longer equals what the setup wrote: the uninstaller
  // reports it (Rewrite and KeepChanged).
  bool changedSince = false;
};

// `current`: the value's data now, nothing when it is missing.
ValueUndo PlanValueUndo(const RecordedValue& value, const std::optional<RegData>& current);

enum class FileUndoAction {
  Delete,        // its content is still what the setup wrote
  KeepModified,  // changed since: the user's now
  KeepExisted,   // a file of that name was there before the setup: not the setup's to remove
  Gone,          // no longer there
};

// `currentSize`: nothing when the file is missing. `currentDigest` is asked
// only when the size still matches.
FileUndoAction PlanFileUndo(const RecordedFile& file, std::optional<std::uint64_t> currentSize,
                            const std::function<std::string()>& currentDigest);

// Whether a value the uninstaller could not undo needs other rights than
// this user's: a value of the local machine the system refused for want of
// them (ERROR_ACCESS_DENIED). An administrator's installation wrote it, and
// the entry in the user's list starts the uninstaller without elevation;
// running that entry again could never undo it.
bool NeedsAdministrator(RegistryRoot root, unsigned long systemError);

// The uninstaller's exit code once it has run: 4 when something it could
// have undone was not (the entry stays, to run again); else 10 when only
// values needing an administrator stay (the entry is gone); else 0.
ExitCode UninstallExitCode(bool anyFailed, bool anyNeedsAdministrator);

// Folders or registry keys the setup made, in the order to remove them:
// deepest first, later-made first among equals.
std::vector<std::wstring> RemovalOrder(const std::vector<std::wstring>& made);

// The installed-programs entry of an installation.
inline constexpr const wchar_t* kUninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const wchar_t* kPublisher = L"Vantora";
// The value of the entry that holds the record's digest: the record is only
// believed when it matches, and only its own user can change the entry.
inline constexpr const wchar_t* kRecordDigestValue = L"QRLRecordDigest";
// Entry name for the IDE version ("QRLLibrary_D14"): one per version, like
// the default destination.
std::wstring UninstallEntryKey(int ideVersion);
std::wstring UninstallDisplayName(const std::wstring& ideDisplayName);
// The command lines the list of installed programs runs.
std::wstring UninstallCommand(const std::wstring& uninstaller);
std::wstring QuietUninstallCommand(const std::wstring& uninstaller);
// Size of the files in KiB, rounded up, as the entry's EstimatedSize.
std::uint32_t EstimatedSizeKb(std::uint64_t bytes);

// What the first run of the uninstaller hands to the copy it starts from the
// temporary folder: the process to wait for and the handles of the channel
// back, as numbers, with the original's full path.
struct SecondPhaseArgs {
  std::uintptr_t original = 0;  // the first run's process
  std::uintptr_t done = 0;      // event: the outcome is there
  std::uintptr_t outcome = 0;   // shared memory holding the exit code
  std::wstring originalPath;
};
std::wstring FormatSecondPhase(const SecondPhaseArgs& args);
std::optional<SecondPhaseArgs> ParseSecondPhase(const std::wstring& value);

// The second run's command line: the mode switches of the first, its log
// (continued), and the second-phase switch.
std::wstring SecondPhaseCommandLine(const std::wstring& program, const SetupOptions& options,
                                    const std::wstring& logFile, const SecondPhaseArgs& args);

// Refuses the switches that do not apply to an uninstallation; empty when
// the command line is sound.
std::wstring UninstallOptionsError(const SetupOptions& options);

// The command that removes the temporary copy's folder once the copy has
// ended: cmd.exe started in the temporary folder, reading its standard input
// until the copy's end closes it, then removing the folder by its plain name,
// trying again for a while when the system still holds the program's file.
// Only fixed text, the system folder and a name the program made itself
// ("qrl" and digits) go into it; empty when the name is anything else.
std::wstring SelfRemovalCommand(const std::wstring& systemDir, const std::wstring& folderName);

}  // namespace qrl
