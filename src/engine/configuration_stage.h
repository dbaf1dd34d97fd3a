// The configuration stage's work: the package sources rewritten for the
// components chosen, the IDE's package output folders, the compiler
// configurations filled, the compiler run and the library registered in the
// IDE. The form runs the steps, shows the marks and the messages.
//
// The steps' jobs lie in files of their own: the files read and saved
// (stage_files), the registry writes recorded (recorded_registry), the
// environment (stage_environment), the output folders (output_folders), the
// compiler's runs (compiler_runs) and the registration with PATH
// (ide_registration). This file keeps the rewriting of the package sources
// and of the compiler configurations.
#pragma once

#include "core/output_dirs.h"
#include "engine/compiler_runs.h"
#include "engine/configuration_job.h"
#include "engine/ide_registration.h"
#include "engine/output_folders.h"

namespace qrl {

// Rewrites QRLLib{v}0.dpk / QRLDsg{v}0.dpk in the installation folder. False
// (file untouched) when the source is missing, unreadable, empty or not a
// package (a comment left open, no "end."); throws EngineError when the new
// text cannot be saved (the old file stays whole).
bool WriteRuntimePackage(const InstallChoice& choice);
bool WriteDesignPackage(const InstallChoice& choice);

// Fills the output folders into QRLLib{v}0.cfg and QRLDsg{v}0.cfg where they
// exist. Throws ConfigFormatError for a template that does not fit and
// EngineError when a file cannot be read or saved.
void FillCompilerConfigs(const InstallChoice& choice, const OutputDirs& dirs);

}  // namespace qrl
