/*
 * Decides which files to copy and which passes run, while the state of the archive, the
 * installation folder and the check boxes comes in through callbacks. The IsFileWanted overloads
 * share one path: the file's base name is looked up among the units, and a unit that is unknown or
 * unchecked falls through to the package and DSG test. CopySteps lays out the passes for a
 * version, and CopyStepApplies evaluates the condition of one of them.
 */
#include "core/copy_rules.h"

#include "core/ide_versions.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"

namespace qrl {

std::wstring FileBaseName(const std::wstring& fileName) {
  // Searching for separators along with the dot keeps a dot in a folder name from counting: in
  // "a.b\c" the last hit is the backslash, so the name comes back whole, while "a.b.c" gives
  // "a.b".
  const auto dot = fileName.find_last_of(L".\\/:");
  if (dot == std::wstring::npos || fileName[dot] != L'.') return fileName;
  return fileName.substr(0, dot);
}

namespace {

// Not a unit decision: the two packages, and design units always.
bool IsPackageOrDesignFile(const std::wstring& base, int version) {
  if (EqualsOrdinalNoCase(base, RuntimePackageName(version)) ||
      EqualsOrdinalNoCase(base, DesignPackageName(version)))
    return true;
  std::wstring tail = RightText(base, 3);
  for (auto& c : tail)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return tail == L"DSG";
}

}  // namespace

bool IsFileWanted(const std::wstring& fileName, int version,
                  const std::vector<std::wstring>& unitFiles, const std::vector<bool>& checked) {
  // An index past the end of `checked` counts as unchecked, so a shorter vector is allowed.
  return IsFileWanted(fileName, version, unitFiles,
                      [&checked](std::size_t i) { return i < checked.size() && checked[i]; });
}

bool IsFileWanted(const std::wstring& fileName, int version,
                  const std::vector<std::wstring>& unitFiles,
                  const std::function<bool(std::size_t)>& isChecked) {
  const std::wstring base = FileBaseName(fileName);
  for (size_t i = 0; i < unitFiles.size(); ++i) {
    if (!EqualsOrdinalNoCase(unitFiles[i], base)) continue;
    if (isChecked(i)) return true;
    break;  // the first entry of that name decides
  }
  // Reached for an unchecked unit too, so clearing a component does not hold back a package or DSG
  // file of that name.
  return IsPackageOrDesignFile(base, version);
}

bool IsFileWanted(const std::wstring& fileName, int version, const UnitNameIndex& units,
                  const std::function<bool(std::size_t)>& isChecked) {
  const std::wstring base = FileBaseName(fileName);
  const std::size_t unit = units.Find(base);
  if (unit != UnitNameIndex::npos && isChecked(unit)) return true;
  return IsPackageOrDesignFile(base, version);
}

std::vector<CopyStep> CopySteps(int version) {
  const std::wstring runtime = RuntimePackageName(version);
  const std::wstring design = DesignPackageName(version);
  return {
      {L"X*.*", CopyCondition::Always, {}},
      {runtime + L".*", CopyCondition::AbsentInInstallDir, runtime + L".dpk"},
      {design + L".*", CopyCondition::InArchiveAbsentInInstallDir, design + L".dpk"},
      {L"QRLLib.hlp", CopyCondition::InArchive, L"QRLLib.hlp"},
  };
}

bool CopyStepApplies(const CopyStep& step,
                     const std::function<bool(const std::wstring&)>& inArchive,
                     const std::function<bool(const std::wstring&)>& inInstallDir) {
  switch (step.condition) {
    case CopyCondition::Always: return true;
    // The probe is the .dpk that this pass's own mask also matches, so the answer can change once
    // the pass has copied its files.
    case CopyCondition::AbsentInInstallDir: return !inInstallDir(step.probeFile);
    case CopyCondition::InArchiveAbsentInInstallDir:
      return inArchive(step.probeFile) && !inInstallDir(step.probeFile);
    case CopyCondition::InArchive: return inArchive(step.probeFile);
  }
  return false;
}

}  // namespace qrl
