/*
 * Turns the IDE's library settings into real folders. A plan for the version names the keys to
 * read and where the macro's source value lives; the values read are resolved into paths, and the
 * folders are created and noted in the recorder. The registry managers are shared and get
 * repointed along the way, so the order of reads matters. A KeysMadeWatch must know each key
 * before it is read, and reports the keys that appeared when the routine returns.
 */
#include "engine/output_folders.h"

#include "components/reg_manager.h"
#include "core/ide_versions.h"
#include "core/text_functions.h"
#include "core/win64_platform.h"
#include "engine/install_recorder.h"
#include "engine/recorded_registry.h"
#include "ui/file_io.h"
#include "ui/log_file.h"

namespace qrl {

namespace {

// The component that holds the macro's source value for a version.
TQzRegManager& MacroSourceManager(const StageRegistry& registry, int version) {
  switch (OutputDirRoutineFor(version)) {
    case OutputDirRoutine::Bds: return registry.RegManEnv;
    // Two managers serve this routine: version 11 reads through RegManCodGear, its other versions
    // through RegManCG_12.
    case OutputDirRoutine::CodeGear:
      return version == 11 ? registry.RegManCodGear : registry.RegManCG_12;
    case OutputDirRoutine::Embarcadero: return registry.RegMan_Embarcadero;
    // This is the same manager the callers use for the IDE key, so they must point it there again
    // after the macro's source is read.
    default: return registry.RegMan;
  }
}

// The value the plan's macro is replaced from; empty when that is the IDE's
// root folder. The keys the read makes go to `watch`.
std::wstring ReadMacroSource(const OutputDirPlan& plan, const StageRegistry& registry, int version,
                             KeysMadeWatch& watch) {
  // Nothing is read or watched in this case.
  if (plan.usesIdeRootDir) return {};
  // The key is watched before the read, since afterwards one the read made would look as if it had
  // always been there.
  watch.Add({{plan.macroSource.root, plan.macroSource.key}});
  TQzRegManager& manager = MacroSourceManager(registry, version);
  manager.SetRootKey(RootKeysOf(plan.macroSource.root));
  manager.SetKey(plan.macroSource.key);
  return manager.ReadString(L"", plan.macroSource.value, L"");
}

// Creates the folder with its missing parents, each noted as the setup's.
void CreateRecordedFolder(const std::wstring& folder, InstallRecorder& recorder) {
  // Which folders are missing can only be told before the tree is created. Without a recording the
  // disk is not searched at all.
  const auto made = recorder.Recording() ? ui::MissingFolders(folder) : std::vector<std::wstring>();
  ui::CreateFolderTree(folder);
  recorder.FoldersMade(made);
}

OutputDirs ReadOutputDirsFor(const InstallChoice& choice, const StageRegistry& registry,
                             OutputDirRoutine routine) {
  const OutputDirPlan plan = OutputDirPlanFor(choice.version);
  // A version that belongs to another routine gets empty folders, before any key is read or folder
  // made.
  if (plan.routine != routine || routine == OutputDirRoutine::None) return {};
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  KeysMadeWatch watch(recorder);
  for (const std::wstring& subkey : plan.librarySubkeys)
    watch.Add({{RegistryRoot::CurrentUser, plan.ideKey + L"\\" + subkey}});
  // Read before RegMan is pointed at the IDE key: for some versions the source comes through that
  // same manager, which would then be left on the wrong key.
  const std::wstring source = ReadMacroSource(plan, registry, choice.version, watch);
  TQzRegManager& ide = registry.RegMan;
  ide.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  ide.SetKey(plan.ideKey);
  std::vector<std::wstring> dpl, dcp;
  // Both lists get one item per subkey, in the plan's order, with an empty string where the value
  // is missing; PickLibraryValue then chooses from each list on its own.
  for (const std::wstring& subkey : plan.librarySubkeys) {
    dpl.push_back(ide.ReadString(subkey, kPackageDplOutput, L""));
    dcp.push_back(ide.ReadString(subkey, kPackageDcpOutput, L""));
  }
  const OutputDirs dirs = CreateOutputDirs(
      ResolveOutputDirs(choice.version, PickLibraryValue(dpl), PickLibraryValue(dcp),
                        choice.ideRootDir, source, choice.installDir),
      choice.installDir, recorder);
  ui::Log(L"Pastas de saída: pacotes \"" + dirs.dplOutputDir + L"\", símbolos \"" + dirs.dcpOutputDir + L"\".");
  return dirs;
}

}  // namespace

OutputDirs CreateOutputDirs(OutputDirs dirs, const std::wstring& installDir, InstallRecorder& recorder) {
  // The fallback is applied first, so that the loop below has folder names to create.
  dirs = EnsureOutputDirs(std::move(dirs), installDir);
  for (const std::wstring* folder : {&dirs.dplOutputDir, &dirs.dcpOutputDir})
    CreateRecordedFolder(*folder, recorder);
  return dirs;
}

std::optional<OutputDirs> ReadWin64OutputDirs(const InstallChoice& choice, const StageRegistry& registry) {
  // A version without the platform returns silently; only a missing compiler is worth a line in
  // the log.
  if (!HasWin64Platform(choice.version)) return std::nullopt;
  const std::wstring compiler = JoinPath(choice.ideRootDir, kCompiler64RelativePath);
  if (!CompilesForWin64(choice.version, ui::FileExists(compiler))) {
    ui::Log(L"Win64: o compilador \"" + compiler + L"\" não existe; a biblioteca é instalada só para Win32.");
    return std::nullopt;
  }
  const OutputDirPlan plan = OutputDirPlanFor(choice.version);
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  // Set up ahead of both reads; ReadMacroSource adds its own key to the same watch.
  KeysMadeWatch watch(recorder, {{RegistryRoot::CurrentUser, plan.ideKey + L"\\" + kWin64LibrarySubkey}});
  const std::wstring source = ReadMacroSource(plan, registry, choice.version, watch);
  TQzRegManager& ide = registry.RegMan;
  // Comes after ReadMacroSource, which may have moved this manager to another key.
  UseIdeKey(ide, choice.version);
  const OutputDirs dirs =
      ResolveWin64OutputDirs(choice.version, ide.ReadString(kWin64LibrarySubkey, kPackageDplOutput, L""),
                             ide.ReadString(kWin64LibrarySubkey, kPackageDcpOutput, L""), source);
  // The unit folder is created here but is not part of the result; others get its path from
  // Win64UnitFolder again.
  for (const std::wstring& folder : {dirs.dplOutputDir, dirs.dcpOutputDir, Win64UnitFolder(choice.installDir)})
    CreateRecordedFolder(folder, recorder);
  ui::Log(L"Pastas de saída Win64: pacotes \"" + dirs.dplOutputDir + L"\", símbolos \"" + dirs.dcpOutputDir +
          L"\", unidades \"" + Win64UnitFolder(choice.installDir) + L"\".");
  return dirs;
}

// The four named routines pass a fixed routine, so each yields folders only for its own versions,
// while ReadOutputDirs derives the routine from the version.
OutputDirs ReadOutputDirsDelphi(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Delphi);
}
OutputDirs ReadOutputDirsBds(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Bds);
}
OutputDirs ReadOutputDirsCodeGear(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::CodeGear);
}
OutputDirs ReadOutputDirsEmbarcadero(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Embarcadero);
}
OutputDirs ReadOutputDirs(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutineFor(choice.version));
}

}  // namespace qrl
