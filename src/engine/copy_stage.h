// The copy stage's work: the archive read where it lies (in the setup program
// itself), and the wanted files copied from it straight into the
// installation folder in four passes, each file written once. The form shows
// progress and messages through the callbacks and the outcome.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/exit_codes.h"
#include "core/path_shortening.h"
#include "session/package_reader.h"

namespace qrl {

class InstallRecorder;

struct CopyCallbacks {
  // Progress bar: maximum and position set at once, then advanced by one.
  std::function<void(int position, int maximum)> setProgress;
  std::function<void()> advanceProgress;
  // Processes pending messages; true once the user has pressed Cancel.
  std::function<bool()> cancelRequested;
  // The file label's text (already shortened).
  std::function<void(const std::wstring&)> showFile;
  // The label's font, for shortening the path; without one the path is
  // shown whole.
  TextMeasure measure;
  int labelWidth = 364;
};

struct CopyJob {
  int version = 0;
  std::wstring installDir;
  std::vector<std::wstring> unitFiles;
  // Whether component i (of unitFiles) is checked in the list the user saw.
  std::function<bool(int)> isChecked;
  CopyCallbacks callbacks;
  // Where the folders made and the files copied are noted (see RecorderOr);
  // none: nowhere.
  InstallRecorder* recorder = nullptr;
};

enum class CopyOutcome {
  Ok,
  Cancelled,
  CopyError,
  ArchiveError,
  // The installation folder cannot take the library (see CheckInstallPath);
  // refused before anything is copied into it.
  InstallDirNotAnsi,
  InstallDirTooLong,
};

// The user's message for an outcome; empty for Ok.
std::wstring CopyOutcomeMessage(CopyOutcome outcome);
// The setup's exit code for an outcome.
ExitCode CopyExitCode(CopyOutcome outcome);

// One file unless it belongs to an unchecked component. True when copied or
// skipped; false when cancelled or the copy failed (the old file stays whole).
bool CopyComponentFile(const CopyJob& job, const std::wstring& sourceDir,
                       const std::wstring& destDir, const std::wstring& fileName);

// Every file of sourceDir matching mask (not folders), through
// CopyComponentFile; both folders are created with their parents first.
// False at the first file that fails.
bool CopyFilesByMask(const CopyJob& job, const std::wstring& sourceDir,
                     const std::wstring& destDir, const std::wstring& mask);

// The whole stage for the archive at `package`: progress counts its files,
// a file stands for itself in the passes, and an archive that cannot be read
// or holds a name that is not a plain file name is refused before anything
// is written.
CopyOutcome RunCopyStage(const CopyJob& job, const ArchiveLocation& package);
// The same for an archive file of its own (comps.pkg).
CopyOutcome RunCopyStage(const CopyJob& job, const std::wstring& packageFile);

}  // namespace qrl
