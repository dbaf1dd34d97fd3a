/*
 * Builds the full path of an IDE's program from its version and root folder, then picks the
 * processes running exactly that path. An empty result at any step carries through, so an unknown
 * version or root matches no process.
 */
#include "core/running_ide.h"

#include "core/ide_versions.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"

namespace qrl {

std::wstring IdeExecutableName(int version) {
  if (!HasRow(version)) return {};
  // HasRow has already turned away unknown versions, so one comparison is enough here.
  return version <= 7 ? L"delphi32.exe" : L"bds.exe";
}

std::wstring IdeExecutablePath(int version, std::wstring_view rootDir) {
  const std::wstring name = IdeExecutableName(version);
  if (name.empty() || rootDir.empty()) return {};
  return JoinPath(JoinPath(rootDir, L"bin"), name);
}

std::vector<ProcessImage> IdeProcesses(const std::vector<ProcessImage>& processes,
                                       std::wstring_view idePath) {
  std::vector<ProcessImage> running;
  if (idePath.empty()) return running;
  for (const ProcessImage& process : processes)
    if (!process.path.empty() && EqualsOrdinalNoCase(process.path, idePath)) running.push_back(process);
  return running;
}

}  // namespace qrl
