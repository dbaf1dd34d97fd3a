// The uninstaller's work on the machine: every change the installation
// record names is undone as far as it is still the setup's own (see
// core/uninstall_plan.h), each step in the log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/install_record.h"

namespace qrl {

// The record beside the uninstaller, read and checked against the entry in
// the list of installed programs, which vouches for it.
struct RecordCheck {
  enum class State { Ok, Missing, Damaged };
  State state = State::Missing;
  std::optional<InstallRecord> record;
  std::wstring path;
  std::wstring detail;  // why it is damaged, for the log
};
RecordCheck ReadVerifiedRecord(const std::wstring& folder);

struct UndoReport {
  // What the user or the IDE changed since and was kept (wholly or but for
  // the setup's entries), for the closing message.
  std::vector<std::wstring> kept;
  // What could not be undone.
  std::vector<std::wstring> failed;
  // What only an administrator may undo (see NeedsAdministrator): left as it
  // is and named, without keeping the entry.
  std::vector<std::wstring> needAdministrator;
};

struct UndoCallbacks {
  std::function<void(int position, int maximum)> setProgress;
  std::function<void(const std::wstring&)> showItem;
};

// Registry values, the keys the setup made, the files and, when all of that
// went well, the installed-programs entry and the record itself. The
// uninstaller and the folders stay for RemoveUninstallerAndFolders.
UndoReport UndoInstallation(const InstallRecord& record, const UndoCallbacks& callbacks = {});

// While the uninstaller in the installation folder still runs: its file
// moved into `folder` (the running copy's own, removed as a whole at the
// end), which a running program's file allows on its own drive, so that its
// removal is known before the exit code is handed back. False when it must
// wait to be deleted once it has ended (another drive, or not this
// installation's uninstaller); a failure to move is in the report.
bool MoveUninstallerAside(const InstallRecord& record, const std::wstring& uninstaller, const std::wstring& folder,
                          UndoReport& report);

// Once the uninstaller in the installation folder has ended: its file (when
// `deleteUninstaller`), then the folders the setup made, each when it is
// empty.
void RemoveUninstallerAndFolders(const InstallRecord& record, const std::wstring& uninstaller, UndoReport& report,
                                 bool deleteUninstaller = true);

}  // namespace qrl
