// Pieces of a whole installation shared by the engine and reliability tests.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/configuration_stage.h"
#include "engine/copy_stage.h"

namespace qrl::testing {

// Lines joined with CR LF, each one ended, as the library's sources are.
inline std::string Crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The copy stage's job for a choice, as the copy form makes it.
inline CopyJob CopyJobFor(const InstallChoice& choice) {
  CopyJob job;
  job.version = choice.version;
  job.installDir = choice.installDir;
  job.unitFiles = choice.unitFiles;
  job.isChecked = choice.isChecked;
  job.recorder = choice.recorder;
  return job;
}

}  // namespace qrl::testing
