// Writes a setup: the stub executable, then the archive of the given files,
// the descriptor and the trailer; signed when asked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "setup_signer.h"

namespace qrlpack {

struct BuildRequest {
  std::filesystem::path stub;
  std::filesystem::path descriptor;
  std::filesystem::path out;
  std::vector<std::filesystem::path> inputs;  // files, or folders of files
  std::optional<SignOptions> sign;
};

// The setup is a multiple of 8 bytes long, zeros between the stub and the
// archive making it so: any signer then appends its table right after the
// trailer (see setup_signer.h). It is checked as verify checks a setup, and
// refused with verify's message when it would not install as meant.
// Builds into a temporary file next to `out` and moves it into place only
// when everything was written and checked, so a refusal or failure leaves no
// output (and an older `out` untouched).
bool BuildSetup(const BuildRequest& request, std::string* error);

}  // namespace qrlpack
