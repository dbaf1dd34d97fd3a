// The values the wizard's creation fills and every installation stage reads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exit_codes.h"
#include "core/setup_options.h"
#include "session/package_reader.h"

namespace qrl {

struct SetupState {
  std::uint8_t IdeVersion = 0;  // 0 while no descriptor was read
  std::wstring IdeRootDir;
  std::wstring InstallDir;
  // The library's archive, in the setup program; no file while there is no
  // payload.
  ArchiveLocation Package;
  bool HasSources = false;
  // Entry i of each list describes component i. They exist only after a
  // descriptor was read and are released when the wizard closes.
  std::optional<std::vector<std::wstring>> UnitFiles;
  std::optional<std::vector<std::wstring>> ComponentNames;
  std::optional<std::vector<std::wstring>> PaletteNames;
  bool SkipQuitConfirm = false;
  // The destination is an earlier installation's (PathQRL): it cannot change.
  bool InstallDirFixed = false;
  // How the setup was started, from its command line.
  SetupOptions Options;
  // What the program's exit code reports; each stage sets it as it ends.
  ExitCode Outcome = ExitCode::CancelledBefore;

  // Readers count an absent list as empty.
  std::size_t ComponentCount() const { return ComponentNames ? ComponentNames->size() : 0; }
};

SetupState& GetSetupState();

// Whether the user chose descriptor entry `entry`: the wizard's list item
// that shows it is fully checked. The list is sorted, so its items are
// matched to entries by name, never by position.
bool IsComponentChecked(int entry);
// The wizard registers where the answer comes from (null: nothing checked).
void SetComponentCheckSource(std::function<bool(int entry)> source);

}  // namespace qrl
