/*
 * Settles whether a version compiles for Win64, where the output goes and how the 64-bit compiler
 * is called. HasWin64Platform gates both CompilesForWin64 and ResolveWin64OutputDirs, and
 * Compiler64CommandLine takes output folders in the same OutputDirs form that the latter returns.
 */
#include "core/win64_platform.h"

#include "core/compile_command.h"
#include "core/ide_versions.h"
#include "core/text_functions.h"

namespace qrl {
namespace {

// The unit scope names of a VCL project of XE2's.
constexpr const wchar_t* kUnitScopes =
    L"System;Xml;Data;Datasnap;Web;Soap;Winapi;System.Win;Data.Win;Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;Vcl.Shell";

// A folder switch with its folder quoted. A root's trailing backslash would
// escape the closing quote for the program's argument parsing: "D:\." names
// the same folder.
std::wstring FolderSwitch(const wchar_t* name, const std::wstring& folder) {
  const bool trailing = !folder.empty() && folder.back() == L'\\';
  return std::wstring(name) + L"\"" + folder + (trailing ? L"." : L"") + L"\"";
}

}  // namespace

bool HasWin64Platform(int version) { return version == 16; }

bool CompilesForWin64(int version, bool compiler64Present) {
  return HasWin64Platform(version) && compiler64Present;
}

std::wstring Win64UnitFolder(const std::wstring& installDir) { return JoinPath(installDir, L"Win64"); }

OutputDirs ResolveWin64OutputDirs(int version, const std::wstring& dplValue, const std::wstring& dcpValue,
                                  const std::wstring& macroSourceValue) {
  // Other versions get a default-constructed OutputDirs, not the default folders.
  if (!HasWin64Platform(version)) return {};
  const OutputDirPlan plan = OutputDirPlanFor(version);
  const std::wstring replacement = MacroReplacement(plan, std::wstring(), macroSourceValue);
  // The fallback replaces an empty value before resolution, so a macro in it is replaced just as
  // in a configured value.
  const auto resolve = [&](const std::wstring& value, const wchar_t* fallback) {
    return ResolveOutputValue(value.empty() ? std::wstring(fallback) : value, plan.macro, replacement);
  };
  return {resolve(dplValue, kWin64DefaultDplOutput), resolve(dcpValue, kWin64DefaultDcpOutput)};
}

std::wstring Compiler64LogFile(int version) { return RuntimePackageName(version) + L".Win64.log"; }

std::wstring Compiler64CommandLine(const std::wstring& compilerPath, bool hasShortForm, int version,
                                   const OutputDirs& dirs, const std::wstring& unitDir) {
  // Folders are quoted because they may contain spaces; the -NS list has none and stays one
  // argument without quotes. The package source comes last, after the switches.
  return CompilerProgramText(compilerPath, hasShortForm) + L" " + FolderSwitch(L"-LE", dirs.dplOutputDir) + L" " +
         FolderSwitch(L"-LN", dirs.dcpOutputDir) + L" " + FolderSwitch(L"-N0", unitDir) + L" -NS" + kUnitScopes +
         L" " + PackageSourceFile(version, PackageKind::Runtime);
}

}  // namespace qrl
