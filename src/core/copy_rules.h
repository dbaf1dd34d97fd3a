// Which files of the library's archive the copy stage puts into the
// installation folder, and in which passes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/unit_name_index.h"

namespace qrl {

// The name without its extension (from the last "." on).
std::wstring FileBaseName(const std::wstring& fileName);

// A file is wanted when its base name is a unit of a checked component
// (UnitFiles, any letter case), is one of the two package names, or ends in
// "DSG" in any letter case (design units are always copied). `checked[i]`
// belongs to unitFiles[i].
bool IsFileWanted(const std::wstring& fileName, int version,
                  const std::vector<std::wstring>& unitFiles, const std::vector<bool>& checked);
// The same, asking `isChecked(i)` only for the one entry whose name decides,
// so that a file costs one question however many components there are.
bool IsFileWanted(const std::wstring& fileName, int version,
                  const std::vector<std::wstring>& unitFiles,
                  const std::function<bool(std::size_t)>& isChecked);
// The same answers, the unit looked up in an index of unitFiles made once
// for many files.
bool IsFileWanted(const std::wstring& fileName, int version, const UnitNameIndex& units,
                  const std::function<bool(std::size_t)>& isChecked);

enum class CopyCondition {
  Always,
  // Only when the probe file is not in the installation folder yet: an
  // earlier installation's package source is merged later, never replaced.
  AbsentInInstallDir,
  // Only when the probe file is in the archive and not in the installation
  // folder.
  InArchiveAbsentInInstallDir,
  // Only when the probe file is in the archive.
  InArchive,
};

struct CopyStep {
  std::wstring mask;
  CopyCondition condition;
  std::wstring probeFile;
};

// The passes in order: the units ("X*.*"), the runtime package files, the
// design package files and the help file. Each pass runs only while the
// previous ones succeeded.
std::vector<CopyStep> CopySteps(int version);

// Whether a pass runs, asked right before it.
bool CopyStepApplies(const CopyStep& step,
                     const std::function<bool(const std::wstring&)>& inArchive,
                     const std::function<bool(const std::wstring&)>& inInstallDir);

}  // namespace qrl
