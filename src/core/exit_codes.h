// The setup's exit codes, the same whether it ran as a wizard or unattended.
// The first six keep the meaning that the common Windows installers give
// them, so deployment tools that know those read ours the same way.
#pragma once

namespace qrl {

enum class ExitCode : int {
  Installed = 0,
  CannotStart = 1,          // payload, descriptor or work folder unusable
  CancelledBefore = 2,      // the user left before anything was installed
  PrerequisiteMissing = 3,  // the target IDE, or something it needs, is missing or running
  InstallError = 4,         // an error while copying or configuring
  CancelledDuring = 5,      // cancelled while the files were being copied
  BadSwitch = 6,            // a switch of the command line is unknown or has a bad value
  CompileFailed = 7,        // files in place, compiling failed: the manual guide applies
  DestinationFixed = 8,     // /DIR differs from the folder of an earlier installation
  DestinationTaken = 9,     // the destination holds the installation for another IDE version
  // The uninstaller's own: removed for this user, but values written for the
  // whole machine need an administrator (named in the log).
  MachineValuesLeft = 10,
};

constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

}  // namespace qrl
