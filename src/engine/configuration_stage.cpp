/*
 * Rewrites the installation's package sources and compiler configurations in place. Each file
 * takes the same path: its lines are read, the new text is composed in memory, and only a usable
 * result goes to SaveLines with the choice's recorder. A source that cannot be used is reported by
 * returning false, while failures in the configurations and in saving leave as exceptions.
 */
#include "engine/configuration_stage.h"

#include "core/config_format.h"
#include "core/ide_versions.h"
#include "core/package_source.h"
#include "engine/install_recorder.h"
#include "engine/stage_files.h"
#include "ui/file_io.h"
#include "ui/log_file.h"

namespace qrl {

namespace {

// One flag for each unit file, in the order of unitFiles, whose index is what isChecked is asked
// with; without a callback the flags stay false.
std::vector<bool> CheckedFlags(const InstallChoice& choice) {
  std::vector<bool> checked(choice.unitFiles.size());
  for (std::size_t i = 0; i < checked.size(); ++i)
    checked[i] = choice.isChecked && choice.isChecked(static_cast<int>(i));
  return checked;
}

// A package source left as it was because it does not read as a package
// (a comment left open, no "end."); false, as for one that cannot be read.
bool NotAPackage(const std::wstring& path) {
  ui::LogError(L"A fonte do pacote \"" + path + L"\" não se lê como um pacote; ficou como estava.");
  return false;
}

}  // namespace

bool WriteRuntimePackage(const InstallChoice& choice) {
  const std::wstring path = InInstallDir(choice, PackageSourceFile(choice.version, PackageKind::Runtime));
  TextLines lines;
  if (!LoadPackageSource(path, lines)) return false;
  const TextLines rewritten = ComposeRuntimePackage(lines, choice.version, choice.unitFiles,
                                                    CheckedFlags(choice), choice.hasSources);
  // An empty result is the composer's sign for a source it cannot read as a package; stopping
  // here, before SaveLines, keeps the file as it was.
  if (rewritten.empty()) return NotAPackage(path);
  SaveLines(path, rewritten, RecorderOr(choice.recorder));
  return true;
}

bool WriteDesignPackage(const InstallChoice& choice) {
  const std::wstring path = InInstallDir(choice, PackageSourceFile(choice.version, PackageKind::Design));
  TextLines lines;
  if (!LoadPackageSource(path, lines)) return false;
  const auto exists = [&](const std::wstring& name) { return ui::FileExists(InInstallDir(choice, name)); };
  const TextLines rewritten = ComposeDesignPackage(lines, choice.version, exists);
  if (rewritten.empty()) return NotAPackage(path);
  SaveLines(path, rewritten, RecorderOr(choice.recorder));
  return true;
}

void FillCompilerConfigs(const InstallChoice& choice, const OutputDirs& dirs) {
  const struct {
    std::wstring file;
    std::vector<std::wstring> args;
  } configs[] = {
      {RuntimePackageName(choice.version) + L".cfg",
       RuntimeConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)},
      {DesignPackageName(choice.version) + L".cfg",
       DesignConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)},
  };
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  for (const auto& config : configs) {
    const std::wstring path = InInstallDir(choice, config.file);
    if (!ui::FileExists(path)) continue;
    // Formatting finishes before the save begins, so a template that does not fit leaves its own
    // file alone; a runtime configuration saved in the earlier pass stays changed.
    SaveLines(path, FormatConfigLines(ReadTextLines(ReadBytes(path)), config.args), recorder);
  }
}

}  // namespace qrl
