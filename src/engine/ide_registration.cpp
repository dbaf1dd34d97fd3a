/*
 * Enters the compiled library in the IDE's registry settings and the package folder in the user's
 * PATH. Each function points a shared registry manager at its key, reads the present value, merges
 * its own entry into it and writes through the recorder, so that the change can be undone. The
 * managers keep the last key they were given, so every function must set its key before it reads
 * or writes. A value that needs no change counts as success.
 */
#include "engine/ide_registration.h"

#include "components/reg_manager.h"
#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/registration.h"
#include "core/text_functions.h"
#include "core/user_path.h"
#include "core/win64_platform.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "engine/recorded_registry.h"
#include "engine/stage_environment.h"
#include "ui/file_io.h"
#include "ui/log_file.h"
#include "ui/registry.h"

namespace qrl {

bool RegisterWin64(const InstallChoice& choice, const StageRegistry& registry) {
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  TQzRegManager& reg = registry.RegMan;
  UseIdeKey(reg, choice.version);
  // Set up before the write below and kept alive until the function returns, as the key may first
  // come into being through that write.
  KeysMadeWatch watch(recorder,
                      {{RegistryRoot::CurrentUser, IdeKeyPath(choice.version) + L"\\" + kWin64LibrarySubkey}});
  const std::wstring entry =
      LibraryEntry(choice.version, Win64UnitFolder(choice.installDir), choice.ideRootDir);
  const std::wstring name = SearchPathNames(choice.version);
  const auto merged = MergeSearchPath(reg.ReadString(kWin64LibrarySubkey, name, L""), entry);
  // An empty merge result means there is nothing to write, which is a success; otherwise the
  // result is that of the write.
  return !merged || WriteValue(recorder, reg, kWin64LibrarySubkey, name, *merged, ValueKind::List);
}

bool RegisterInIde(const InstallChoice& choice, const OutputDirs& dirs,
                   const StageRegistry& registry) {
  const int v = choice.version;
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  TQzRegManager& reg = registry.RegMan;
  UseIdeKey(reg, v);
  const std::wstring ideKey = IdeKeyPath(v);
  KeysMadeWatch watch(recorder, {{RegistryRoot::CurrentUser, ideKey + L"\\" + kKnownPackagesSubkey},
                                 {RegistryRoot::CurrentUser, ideKey + L"\\" + kPaletteSubkey},
                                 {RegistryRoot::LocalMachine, ideKey}});
  // The search path keys depend on the version, so they are added in a loop, still ahead of the
  // first write.
  for (const std::wstring& subkey : SearchPathKeys(v)) watch.Add({{RegistryRoot::CurrentUser, ideKey + L"\\" + subkey}});

  // A value that cannot be stored ends the registration there: the IDE
  // would otherwise load a library registered only in part.
  const std::wstring runtime = RuntimePackagePath(v, dirs.dplOutputDir, choice.installDir);
  // A package file that does not exist is skipped without failing: only a package that is really
  // on disk is entered for the IDE.
  if (ui::FileExists(runtime) &&
      !WriteValue(recorder, reg, kKnownPackagesSubkey, runtime, kRuntimePackageDescription))
    return false;
  const std::wstring design = DesignPackagePath(v, runtime);
  if (ui::FileExists(design) &&
      !WriteValue(recorder, reg, kKnownPackagesSubkey, design, kDesignPackageDescription))
    return false;

  const std::wstring entry = LibraryEntry(v, choice.installDir, choice.ideRootDir);
  for (const std::wstring& subkey : SearchPathKeys(v)) {
    // The entry is merged into what the user already has there instead of replacing it; without a
    // merged value the key is left alone.
    const auto merged = MergeSearchPath(reg.ReadString(subkey, SearchPathNames(v), L""), entry);
    if (merged && !WriteValue(recorder, reg, subkey, SearchPathNames(v), *merged, ValueKind::List)) return false;
  }

  std::vector<PaletteComponent> components;
  // The three lists belong together by index and componentNames sets the length. With three names
  // and two unit files, the third component gets an empty unit file instead of a read past the
  // end.
  for (std::size_t i = 0; i < choice.componentNames.size(); ++i) {
    PaletteComponent c;
    c.unitFile = i < choice.unitFiles.size() ? choice.unitFiles[i] : std::wstring();
    c.componentName = choice.componentNames[i];
    c.paletteName = i < choice.paletteNames.size() ? choice.paletteNames[i] : std::wstring();
    // Without an isChecked function every component counts as unchecked.
    c.checked = choice.isChecked && choice.isChecked(static_cast<int>(i));
    components.push_back(std::move(c));
  }
  for (const wchar_t* suffix : PaletteSuffixes) {
    const std::wstring name = PaletteValueName(suffix);
    const std::wstring value =
        BuildPaletteValue(reg.ReadString(kPaletteSubkey, name, L""), suffix, v, components);
    // An empty result is not written, so it cannot wipe a palette value that is already there.
    if (!value.empty() && !WriteValue(recorder, reg, kPaletteSubkey, name, value, ValueKind::List)) return false;
  }

  // The wizard keeps this folder on the next run. A standard user may not
  // write under the local machine (and an elevated setup would register the
  // library for the administrator instead): the folder then goes to the
  // same key of the current user, which the wizard reads first.
  reg.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  // When the write below succeeds, the manager is left on the local machine; RegisterWin64, called
  // afterwards with the same manager, therefore selects the IDE key again.
  reg.SetKey(IdeKeyPath(v));
  bool recorded = false;
  try {
    // A refusal can come as false or as an exception. Both leave recorded false and lead to the
    // second attempt under the current user, whose result is then the function's.
    recorded = WriteValue(recorder, reg, L"", kPathQrlValue, choice.installDir);
  } catch (const ui::RegistryError& error) {
    ui::LogError(L"Registro: PathQRL recusado em HKEY_LOCAL_MACHINE: " + Utf8ToText(error.what()));
  }
  if (recorded) return true;
  UseIdeKey(reg, v);
  return WriteValue(recorder, reg, L"", kPathQrlValue, choice.installDir);
}

// The result has three forms: the folder alone when PATH was left as it was, added when it was
// written, and failed when the write did not succeed.
PathAddition AddPackageFolderToPath(const InstallChoice& choice, const OutputDirs& dirs,
                                    const StageRegistry& registry) {
  // Where the compiled packages are: the output folder, or the installation
  // folder for the versions that have none.
  const std::wstring folder = dirs.dplOutputDir.empty() ? choice.installDir : dirs.dplOutputDir;
  InstallRecorder& recorder = RecorderOr(choice.recorder);
  TQzRegManager& user = registry.RegManEnv;
  user.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  user.SetKey(kUserEnvironmentKey);
  TQzRegManager& system = registry.RegManCodGear;
  system.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  system.SetKey(kSystemEnvironmentKey);
  // Only works out a plan from the user's and the system's PATH; nothing is written until the
  // action turns out to be Append.
  const UserPathPlan plan =
      PlanUserPath(folder, ReadPathValue(user), ReadPathValue(system), ExpandWithEnvironment, OtherEnvironmentSize());
  if (plan.action != UserPathAction::Append) {
    // Not every action has a note; one that has none leaves PATH alone without a log line.
    if (const auto note = UserPathLeftNote(plan.action, folder)) {
      if (note->error)
        ui::LogError(note->text);
      else
        ui::Log(note->text);
    }
    return {folder};
  }
  bool written = false;
  std::wstring cause;
  try {
    // The last argument keeps an expandable value expandable: stored as a plain string, references
    // such as %USERPROFILE% in the user's PATH would no longer be expanded.
    written = WriteValue(recorder, user, L"", kPathValueName, plan.newValue.text, ValueKind::List,
                         plan.newValue.type == PathValueType::ExpandString);
  } catch (const ui::RegistryError& error) {
    cause = L" (erro " + WideDecimal(static_cast<int>(error.code())) + L")";
  }
  // Reached by a plain false as well as by an exception; only the exception supplies an error code
  // for the log.
  if (!written) {
    ui::LogError(L"PATH: \"" + folder + L"\" não foi incluída: o PATH do usuário não pôde ser gravado" + cause + L".");
    return {folder, false, true};
  }
  // Sent only after the new value is stored, so that programs which react to it read the changed
  // PATH.
  BroadcastEnvironmentChange();
  ui::Log(L"PATH: \"" + folder + L"\" incluída no PATH do usuário; os programas abertos depois da instalação a encontram.");
  return {folder, true};
}

}  // namespace qrl
