/*
 * Decides by IDE version which folders receive compiled packages and symbol files.
 * OutputDirPlanFor turns the version into registry places, a macro and a suffix; once those values
 * have been read, ResolveOutputDirs builds the same plan again, works out the macro's replacement
 * once and applies it to both folders. No plan is handed over between the two steps, so both must
 * be given the same version. IsPackageOutput stands apart and judges file names alone.
 */
#include "core/output_dirs.h"

#include "core/ide_versions.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"
#include "core/user_path.h"

namespace qrl {
namespace {

constexpr const wchar_t* kShellFolders =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

OutputDirRoutine OutputDirRoutineFor(int version) {
  switch (version) {
    case 5: case 6: case 7: return OutputDirRoutine::Delphi;
    case 9: case 10: return OutputDirRoutine::Bds;
    case 11: case 12: case 14: return OutputDirRoutine::CodeGear;
    case 15: case 16: return OutputDirRoutine::Embarcadero;
    // 8 and 13 land here along with 3 and 4, so a new version gets no output folders until it has
    // a row above.
    default: return OutputDirRoutine::None;
  }
}

OutputDirPlan OutputDirPlanFor(int version) {
  OutputDirPlan plan;
  plan.routine = OutputDirRoutineFor(version);
  if (plan.routine == OutputDirRoutine::None) return plan;
  plan.ideKey = IdeKeyPath(version);
  // The order is the precedence: for version 16 the plain Library key is consulted first, and
  // Library\Win32 only supplies what is absent or empty there.
  plan.librarySubkeys = {L"Library"};
  // XE2 keeps its library settings per platform.
  if (version == 16) plan.librarySubkeys.push_back(L"Library\\Win32");
  switch (plan.routine) {
    case OutputDirRoutine::Delphi:
      plan.macro = L"$(DELPHI)";
      // macroSource keeps its empty key in this case; MacroReplacement tests this flag first and
      // ignores the source value.
      plan.usesIdeRootDir = true;
      break;
    case OutputDirRoutine::Bds:
      plan.macro = L"$(BDSPROJECTSDIR)";
      plan.macroSource = {RegistryRoot::CurrentUser, kUserEnvironmentKey, kPathValueName};
      plan.removeBpl = true;
      break;
    case OutputDirRoutine::CodeGear:
      plan.macro = L"$(BDSCOMMONDIR)";
      if (version == 11) {
        plan.macroSource = {RegistryRoot::LocalMachine, kSystemEnvironmentKey, L"BDSCOMMONDIR"};
      } else {
        plan.macroSource = {RegistryRoot::LocalMachine, kShellFolders, L"Common Documents"};
        plan.commonDirSuffix = version == 12 ? L"RAD Studio\\6.0" : L"RAD Studio\\7.0";
      }
      break;
    case OutputDirRoutine::Embarcadero:
      plan.macro = L"$(BDSCOMMONDIR)";
      plan.macroSource = {RegistryRoot::LocalMachine, kShellFolders, L"Common Documents"};
      // Version 15 gives "RAD Studio\8.0" and version 16 "RAD Studio\9.0".
      plan.commonDirSuffix = L"RAD Studio\\" + WideDecimal(version - 7) + L".0";
      break;
    case OutputDirRoutine::None:
      break;
  }
  return plan;
}

std::wstring PickLibraryValue(const std::vector<std::wstring>& valuesInKeyOrder) {
  for (const auto& value : valuesInKeyOrder)
    if (!value.empty()) return value;
  return {};
}

std::wstring MacroReplacement(const OutputDirPlan& plan, const std::wstring& ideRootDir,
                              const std::wstring& macroSourceValue) {
  if (plan.usesIdeRootDir) return ideRootDir;
  // Borrows the macro replacement with "\Bpl" as the macro and nothing in its place: "D:\Work\Bpl"
  // becomes "D:\Work". Letter case counts, so a value with "\bpl" stays whole.
  if (plan.removeBpl) return ResolveOutputValue(macroSourceValue, L"\\Bpl", L"");
  if (!plan.commonDirSuffix.empty()) return JoinPath(macroSourceValue, plan.commonDirSuffix);
  return macroSourceValue;
}

std::wstring ResolveOutputValue(const std::wstring& value, const std::wstring& macro,
                                const std::wstring& replacement) {
  // An empty macro would be found at position 0 of every value, so it is ruled out before the
  // search counts.
  if (macro.empty() || value.find(macro) == std::wstring::npos || macro == replacement)
    return value;
  return ReplaceSubText(value, macro, replacement, 1);
}

OutputDirs EnsureOutputDirs(OutputDirs dirs, const std::wstring& installDir) {
  if (dirs.dplOutputDir.empty()) dirs.dplOutputDir = installDir;
  if (dirs.dcpOutputDir.empty()) dirs.dcpOutputDir = installDir;
  return dirs;
}

OutputDirs ResolveOutputDirs(int version, const std::wstring& dplValue,
                             const std::wstring& dcpValue, const std::wstring& ideRootDir,
                             const std::wstring& macroSourceValue,
                             const std::wstring& installDir) {
  const OutputDirPlan plan = OutputDirPlanFor(version);
  // Leaves before EnsureOutputDirs, so an unsupported version gives empty folders and not the
  // installation folder.
  if (plan.routine == OutputDirRoutine::None) return {};
  const std::wstring replacement = MacroReplacement(plan, ideRootDir, macroSourceValue);
  return EnsureOutputDirs({ResolveOutputValue(dplValue, plan.macro, replacement),
                           ResolveOutputValue(dcpValue, plan.macro, replacement)},
                          installDir);
}

bool IsPackageOutput(int version, std::wstring_view fileName) {
  // The last dot parts the name, so "a.b.dcp" has the stem "a.b" and cannot pass for a package
  // named "a". The stem must match in full; a longer name that merely begins like the package
  // belongs to someone else.
  const std::size_t dot = fileName.find_last_of(L'.');
  if (dot == std::wstring_view::npos) return false;
  const std::wstring_view stem = fileName.substr(0, dot), extension = fileName.substr(dot + 1);
  if (!EqualsOrdinalNoCase(stem, RuntimePackageName(version)) &&
      !EqualsOrdinalNoCase(stem, DesignPackageName(version)))
    return false;
  for (const wchar_t* own : {L"bpl", L"dpl", L"dcp", L"map", L"drc", L"rsm", L"bpi", L"lib"})
    if (EqualsOrdinalNoCase(extension, own)) return true;
  return false;
}

}  // namespace qrl
