// Every include of src/ keeps the layer table, and the check sees a broken
// rule: fixture trees with one forbidden edge each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/tree/layer_rules.h"

namespace qrl::tree {
namespace {

namespace fs = std::filesystem;

// Holds the real source tree to the table; QRL_SOURCE_DIR must name the root of the repository.
TEST(Layers, EveryIncludeOfTheSourceTreeKeepsTheTable) {
  const IncludeScan scan = ScanIncludes(fs::path(QRL_SOURCE_DIR) / "src");
  // A scan that read nothing would pass on any tree.
  EXPECT_GT(scan.files, 150);
  // Counts quoted includes only, so it also fails if the pattern stops matching while files are
  // still found.
  EXPECT_GT(scan.includes, 400);
  // Reports each violation as a failure of its own, so one run shows them all.
  for (const std::string& violation : scan.violations) ADD_FAILURE() << violation;
}

// The scan looks only at .h and .cpp files, so it would miss a new folder that holds neither. This
// test finds it by name.
TEST(Layers, EveryFolderOfTheSourceTreeIsALayer) {
  for (const auto& entry : fs::directory_iterator(fs::path(QRL_SOURCE_DIR) / "src")) {
    // Loose files are no layers and are skipped here; ScanIncludes reports those ending in .h or
    // .cpp.
    if (!entry.is_directory()) continue;
    EXPECT_EQ(LayerTable().count(entry.path().filename().string()), 1u) << entry.path();
  }
}

// A tree of files under a fresh temporary folder, removed at the end.
class FixtureTree {
 public:
  // Takes pairs of a path relative to src and the file's text. The process id and the counter keep
  // trees of parallel runs and of successive cases apart.
  explicit FixtureTree(const std::vector<std::pair<std::string, std::string>>& files) {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("qrl-layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      const fs::path file = root_ / "src" / path;
      fs::create_directories(file.parent_path());
      // The temporary stream closes at the end of this statement, so the text is on disk before a
      // scan reads it.
      std::ofstream(file) << text;
    }
  }
  ~FixtureTree() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // A copy would share the folder, and the first of the two to be destroyed would delete it under
  // the other.
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;
  fs::path src() const { return root_ / "src"; }

 private:
  fs::path root_;
};

TEST(Layers, ForbiddenIncludesAreReportedWithFileLineAndRule) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> violations;
  } cases[] = {
      {"the allowed edges",
       {{"core/a.h", "#pragma once\n#include <string>\n#include \"b.h\"\n"},
        {"ui/w.cpp", "#include \"ui/w.h\"\n#include \"core/a.h\"\n"},
        {"engine/e.cpp", "#include \"session/s.h\"\n#include \"skin/k.h\"\n#include \"components/c.h\"\n"},
        {"program/program_entry.cpp", "#include \"setup/m.h\"\n#include \"engine/e.h\"\n"}},
       {}},
      {"core on the framework",
       {{"core/a.cpp", "#include \"core/a.h\"\n\n#include \"ui/handles.h\"\n"}},
       {"src/core/a.cpp:3: includes \"ui/handles.h\": core may include nothing, not ui"}},
      {"the framework on a component",
       {{"ui/gdi/canvas.cpp", "#include \"components/qz_panel.h\"\n"}},
       {"src/ui/gdi/canvas.cpp:1: includes \"components/qz_panel.h\": ui may include core, not components"}},
      {"the stages on the wizard",
       {{"engine/copy_stage.cpp", "#include \"session/work_dir.h\"\n#include \"setup/frm_main.h\"\n"}},
       {"src/engine/copy_stage.cpp:2: includes \"setup/frm_main.h\": engine may include components, core, "
        "session, skin, ui, not setup"}},
      {"the wizard on the stages",
       {{"setup/frm_main.cpp", "  #  include \"engine/frm_copiar.h\"  // spaced out\n"}},
       {"src/setup/frm_main.cpp:1: includes \"engine/frm_copiar.h\": setup may include components, core, "
        "session, skin, ui, not engine"}},
      {"the shared state on the wizard",
       {{"session/setup_state.h", "#include \"setup/install_stages.h\"\n"}},
       {"src/session/setup_state.h:1: includes \"setup/install_stages.h\": session may include components, "
        "core, skin, ui, not setup"}},
      {"a way around the folder name",
       {{"engine/e.cpp", "#include \"../setup/frm_main.h\"\n"}},
       {"src/engine/e.cpp:1: includes \"../setup/frm_main.h\": \"..\" is no layer"}},
      {"a folder the table does not know",
       {{"extra/x.cpp", "#include \"core/a.h\"\n"}, {"loose.cpp", ""}},
       {"src/extra/x.cpp: outside every layer of the table", "src/loose.cpp: outside every layer of the table"}},
      {"a commented include is no include",
       {{"core/a.cpp", "// #include \"ui/form.h\"\n/* #include \"setup/x.h\" */\n"}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one pass of the loop, so its folder is gone before the next case starts.
    const FixtureTree tree(c.files);
    EXPECT_EQ(ScanIncludes(tree.src()).violations, c.violations);
  }
}

}  // namespace
}  // namespace qrl::tree
