// What the installation changes, recorded as it happens: the copy stage and
// the configuration stage report every folder, file and registry value they
// make or change, and after each stage the record is saved in the
// installation folder together with the uninstaller and the library's entry
// in the current user's list of installed programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/install_record.h"

namespace qrl {

class InstallRecorder {
 public:
  // Starts recording an installation into `installDir`, on top of the record
  // an earlier installation left there (when it is sound and its entry
  // vouches for it).
  void Begin(int ideVersion, const std::wstring& ideDisplayName, const std::wstring& installDir);
  // Stops recording; nothing more is noted or saved.
  void Stop();
  bool Recording() const { return recording_; }

  // Folders: MissingFolders before making them, FoldersMade after; those of
  // the list that exist then were made by the setup.
  void FoldersMade(const std::vector<std::wstring>& folders);
  void FileWritten(const std::wstring& path, std::uint64_t size, const std::string& sha256, bool existedBefore);
  void KeysMade(RegistryRoot root, const std::vector<std::wstring>& keys);
  void ValueWritten(RecordedValue value);

  // Writes the record (a new file moved into place), the uninstaller and the
  // entry, when anything was noted since the last save. False, with the
  // reason in the log, when something could not be written.
  bool Save();

  const InstallRecord& Record() const { return record_; }

 private:
  bool SaveUninstaller();
  bool SaveEntry();

  bool recording_ = false;
  bool dirty_ = false;
  bool uninstallerSaved_ = false;
  std::wstring displayName_;
  InstallRecord record_;
};

// The program's one recorder, owned by the stage forms: they begin and save
// it, and hand it to their stages' jobs. Nothing below the forms reaches for it.
InstallRecorder& Recorder();

// The recorder a job names, or, for a job that names none, one that is never
// begun and so notes nothing.
InstallRecorder& RecorderOr(InstallRecorder* recorder);

// The digest the installed-programs entry vouches for; empty when there is
// no entry or no digest in it.
std::wstring EntryRecordDigest(const std::wstring& entryKey);

}  // namespace qrl
