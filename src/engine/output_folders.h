// The IDE's package output folders as the configuration stage finds them:
// read from the IDE's library keys (the version's macro replaced from the
// value that holds it), falling back to the installation folder, and
// created when missing, every folder made noted in the installation record.
#pragma once

#include <optional>

#include "core/output_dirs.h"
#include "engine/configuration_job.h"

namespace qrl {

// The IDE's package output folders for the version (empty for 3 and 4),
// created when missing. Each routine serves its versions; ReadOutputDirs picks
// the one for choice.version.
OutputDirs ReadOutputDirsDelphi(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsBds(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsCodeGear(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsEmbarcadero(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirs(const InstallChoice& choice, const StageRegistry& registry);
// Empty folders fall back to the installation folder; missing ones are
// created with their parents, each noted in `recorder`.
OutputDirs CreateOutputDirs(OutputDirs dirs, const std::wstring& installDir, InstallRecorder& recorder);

// XE2's Win64 platform, when the IDE's bin folder holds its compiler: the
// package and symbol folders read from the IDE's Win64 library key (its
// defaults where the key names none) and the installation's Win64 unit
// folder, all created when missing. Nothing for another version, or
// without the compiler (which the log says).
std::optional<OutputDirs> ReadWin64OutputDirs(const InstallChoice& choice, const StageRegistry& registry);

}  // namespace qrl
