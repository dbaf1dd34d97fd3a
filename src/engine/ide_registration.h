// The library registered in the IDE: known packages, search path, palette
// pages and PathQRL, the Win64 search path for XE2, and the folder of the
// compiled packages added to the user's PATH. Every value goes through the
// recorded registry writes.
#pragma once

#include <string>

#include "core/output_dirs.h"
#include "engine/configuration_job.h"

namespace qrl {

// The Win64 unit folder added (once) to the Win64 library key's search
// path. False, as for RegisterInIde, when the value could not be stored.
bool RegisterWin64(const InstallChoice& choice, const StageRegistry& registry);

// Known packages, search path, palette pages and PathQRL. False, with the
// value in the log, when one could not be stored (its key not even opened
// for writing); the values after it are not written. A value refused once
// its key was open throws ui::RegistryError.
bool RegisterInIde(const InstallChoice& choice, const OutputDirs& dirs,
                   const StageRegistry& registry);

struct PathAddition {
  std::wstring folder;  // the folder of the compiled packages
  bool added = false;
  bool failed = false;  // the new PATH could not be written
};

// After a registration: the folder of the compiled packages appended to the
// user's PATH when neither the user's nor the system's PATH holds it, and
// the running programs told. The system's PATH is never changed. A folder
// left out on purpose (already there, a PATH past Windows' limits) is no
// failure; the reason is logged either way.
PathAddition AddPackageFolderToPath(const InstallChoice& choice, const OutputDirs& dirs,
                                    const StageRegistry& registry);

}  // namespace qrl
