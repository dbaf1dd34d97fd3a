// Where the IDE wants compiled packages (.bpl/.dpl) and their symbol files
// (.dcp): which registry values name those folders for each version, which
// macro they carry and what replaces it. The caller reads the registry and
// creates the folders; this decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/registry_root.h"

namespace qrl {

enum class OutputDirRoutine { None, Delphi, Bds, CodeGear, Embarcadero };

struct RegistryValueRef {
  RegistryRoot root;
  std::wstring key;
  std::wstring value;
};

inline constexpr const wchar_t* kPackageDplOutput = L"Package DPL Output";
inline constexpr const wchar_t* kPackageDcpOutput = L"Package DCP Output";

// What the configuration stage reads for one version.
struct OutputDirPlan {
  OutputDirRoutine routine = OutputDirRoutine::None;
  // The IDE key, opened under the current user.
  std::wstring ideKey;
  // Subkeys of ideKey holding kPackageDplOutput and kPackageDcpOutput, in the
  // order they are consulted: a value absent (or empty) in one is taken from
  // the next.
  std::vector<std::wstring> librarySubkeys;
  // The macro in the values, replaced once.
  std::wstring macro;
  // The value the macro's replacement comes from; none when it is the IDE's
  // root folder (Delphi 5 to 7).
  bool usesIdeRootDir = false;
  RegistryValueRef macroSource{RegistryRoot::CurrentUser, {}, {}};
  // Folder joined to the macro source's value ("RAD Studio\7.0"); empty when
  // the value is used as it is.
  std::wstring commonDirSuffix;
  // The first "\Bpl" is removed from the macro source's value (2005, 2006).
  bool removeBpl = false;
};

OutputDirRoutine OutputDirRoutineFor(int version);

// The plan of a version; routine None (and nothing to read) for 3, 4 and the
// values without a row.
OutputDirPlan OutputDirPlanFor(int version);

// The first non-empty of the values read from librarySubkeys, in order.
std::wstring PickLibraryValue(const std::vector<std::wstring>& valuesInKeyOrder);

// What replaces the macro: the IDE's root folder, or the macro source's value
// with "\Bpl" removed or the suffix joined, as the plan says.
std::wstring MacroReplacement(const OutputDirPlan& plan, const std::wstring& ideRootDir,
                              const std::wstring& macroSourceValue);

// The value with the first occurrence of the macro (letter case counting)
// replaced; values without the macro stay as they are.
std::wstring ResolveOutputValue(const std::wstring& value, const std::wstring& macro,
                                const std::wstring& replacement);

struct OutputDirs {
  std::wstring dplOutputDir;
  std::wstring dcpOutputDir;
};

// An empty folder falls back to the installation folder, each on its own.
OutputDirs EnsureOutputDirs(OutputDirs dirs, const std::wstring& installDir);

// All of it for one version: the values as read (already picked with
// PickLibraryValue), the IDE's root folder and the macro source's value.
// Versions without a routine give two empty folders.
OutputDirs ResolveOutputDirs(int version, const std::wstring& dplValue,
                             const std::wstring& dcpValue, const std::wstring& ideRootDir,
                             const std::wstring& macroSourceValue,
                             const std::wstring& installDir);

// The package and symbol folders are shared with every other build: of the
// files there, only those named for the library's two packages are its own
// (letter case aside): the compiled package (.bpl, or .dpl for version 3),
// its symbol file (.dcp), and what a configuration's switches may have the
// compiler write beside them (.map, .drc, .rsm; .bpi and .lib for
// C++Builder).
bool IsPackageOutput(int version, std::wstring_view fileName);

}  // namespace qrl
