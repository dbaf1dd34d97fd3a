// Whether a setup will install as its vendor meant: what verify reports and
// what build demands of the setup it wrote.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qrlpack {

struct SetupSummary {
  std::size_t records = 0;
  int ideVersion = 0;
  std::size_t components = 0;
  bool isSigned = false;
};

// Reads the setup as the setup program does (trailer, records, descriptor)
// and checks that it would start and install every component it names.
// False, with the first problem in English, when it would not.
bool CheckSetup(const std::filesystem::path& file, SetupSummary* summary, std::string* problem);

}  // namespace qrlpack
