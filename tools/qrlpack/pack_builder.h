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
  // Signs the setup; zeros between the stub and the archive then make its
  // length a multiple of 8 (see setup_signer.h).
  std::optional<SignOptions> sign;
};

// Builds into a temporary file next to `out` and moves it into place only
// when everything was written, so a refusal or failure leaves no output (and
// an older `out` untouched). `notes` receives warnings that do not stop the
// build (a descriptor the setup would call damaged).
bool BuildSetup(const BuildRequest& request, std::string* error, std::string* notes);

}  // namespace qrlpack
