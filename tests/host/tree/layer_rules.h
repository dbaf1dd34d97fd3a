// The layer table of src/ and the check of every include against it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qrl::tree {

// Each folder of src/ and the folders it may include from. The list runs from
// the lowest layer up; setup (the wizard) and engine (the stages) are peers
// that know nothing of each other, and program, the entry, joins them all.
inline const std::map<std::string, std::set<std::string>>& LayerTable() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"core", {}},
      {"ui", {"core"}},
      {"components", {"core", "ui"}},
      {"skin", {"core", "ui", "components"}},
      {"session", {"core", "ui", "components", "skin"}},
      {"setup", {"core", "ui", "components", "skin", "session"}},
      {"engine", {"core", "ui", "components", "skin", "session"}},
      {"program", {"core", "ui", "components", "skin", "session", "setup", "engine"}},
  };
  return table;
}

struct IncludeScan {
  int files = 0;     // source files read
  int includes = 0;  // quoted includes checked
  // One line per include the table does not allow, and per file outside
  // every layer: "<path>:<line>: <what>".
  std::vector<std::string> violations;
};

// Reads every .h and .cpp under `src` and checks each `#include "x/..."`:
// x must be the file's own layer or one the table lets it use. A quoted
// include without a folder is the file's own folder.
IncludeScan ScanIncludes(const std::filesystem::path& src);

}  // namespace qrl::tree
