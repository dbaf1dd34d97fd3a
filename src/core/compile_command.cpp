/*
 * Builds the file names and command line for compiling a package, and judges the result by
 * comparing the package's state before and after the run. The version and kind select the package
 * name, and the source and log names differ only in extension.
 */
#include "core/compile_command.h"

#include "core/ide_versions.h"

namespace qrl {

std::wstring PackageSourceFile(int version, PackageKind kind) {
  return (kind == PackageKind::Runtime ? RuntimePackageName(version)
                                       : DesignPackageName(version)) +
         L".dpk";
}

std::wstring CompilerLogFile(int version, PackageKind kind) {
  return (kind == PackageKind::Runtime ? RuntimePackageName(version)
                                       : DesignPackageName(version)) +
         L".log";
}

std::wstring CompilerProgramText(const std::wstring& compilerPath, bool hasShortForm) {
  if (!hasShortForm || compilerPath.find(L' ') != std::wstring::npos)
    return L"\"" + compilerPath + L"\"";
  // Without its extension, as in the original command line; process creation
  // adds ".exe" itself.
  const auto cut = compilerPath.find_last_of(L".\\/:");
  // The search also stops at separators, so a dot in a folder name is not taken for an extension:
  // "C:\a.b\dcc32" comes back whole.
  if (cut != std::wstring::npos && compilerPath[cut] == L'.') return compilerPath.substr(0, cut);
  return compilerPath;
}

std::wstring CompilerCommandLine(const std::wstring& compilerPath, bool hasShortForm,
                                 int version, PackageKind kind) {
  return CompilerProgramText(compilerPath, hasShortForm) + L" " + PackageSourceFile(version, kind);
}

bool CompilationSucceeded(const PackageBefore& before, FileStamp after) {
  if (after == kNoFile) return false;
  return before.movedAside || before.stamp == kNoFile || after != before.stamp;
}

}  // namespace qrl
