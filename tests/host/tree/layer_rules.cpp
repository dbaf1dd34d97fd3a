/*
 * Checks the quoted includes of a source tree against the layer table. Files are collected and
 * sorted first, then read line by line, and each broken rule becomes one line of text in the
 * result, so a scan goes on after a violation.
 */
#include "host/tree/layer_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace qrl::tree {

namespace {

// A set iterates in alphabetical order, so messages list "components, core", not the order of the
// table.
std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "nothing" : out;
}

}  // namespace

IncludeScan ScanIncludes(const std::filesystem::path& src) {
  namespace fs = std::filesystem;
  // Anchored at the line start, so an include behind // does not match, and neither does one in
  // angle brackets.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]*)\")");
  IncludeScan scan;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // a stable report
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, src);
    const std::string where = "src/" + relative.generic_string();
    const std::string layer = relative.begin()->string();
    ++scan.files;
    const auto row = LayerTable().find(layer);
    // The second test catches a file directly under src, whose path has a single part. Such files
    // count as read, but their includes are not checked.
    if (row == LayerTable().end() || relative.begin() == std::prev(relative.end())) {
      scan.violations.push_back(where + ": outside every layer of the table");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      ++scan.includes;
      const std::string target = match[1];
      const auto slash = target.find('/');
      if (slash == std::string::npos) continue;  // the file's own folder
      const std::string used = target.substr(0, slash);
      // Only the first folder is compared: "ui/gdi/x.h" counts as ui, and "../setup/x.h" as "..",
      // which is no layer.
      if (used == layer || row->second.count(used)) continue;
      const std::string what = LayerTable().count(used)
                                   ? layer + " may include " + Join(row->second) + ", not " + used
                                   : "\"" + used + "\" is no layer";
      scan.violations.push_back(where + ":" + std::to_string(number) + ": includes \"" + target + "\": " + what);
    }
  }
  return scan;
}

}  // namespace qrl::tree
