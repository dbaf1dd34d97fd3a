// The Delphi versions the setup serves: where each keeps its registry key,
// the name the user knows it by, and the names and places of the library's
// packages for it.
#pragma once

#include <string>

namespace qrl {

enum class IdeKeyFamily { BorlandDelphi, BorlandBds, CodeGearBds, EmbarcaderoBds };

struct IdeVersionRow {
  int version;
  const wchar_t* keyPathFormat;  // "%d" stands for keyNumber
  int keyNumber;
  const wchar_t* displayName;
  IdeKeyFamily family;
};

// The row of a version, or nullptr for values without one (8, 13 and anything
// outside 3..16).
const IdeVersionRow* FindIdeVersionRow(int version);
bool HasRow(int version);

// "SOFTWARE\Borland\Delphi\7.0" and so on; empty without a row.
std::wstring IdeKeyPath(int version);
// "7", "2006", "XE2"; empty without a row.
std::wstring IdeDisplayName(int version);

// "C:\Vantora\QRLComps\D" followed by the version.
std::wstring DefaultInstallDir(int version);

// "QRLLib70", "QRLDsg140".
std::wstring RuntimePackageName(int version);
std::wstring DesignPackageName(int version);

// Extension of a compiled package: "dpl" for version 3, "bpl" otherwise.
std::wstring PackageExtensions(int version);

// Value name of the library search path: "SearchPath" for version 3.
std::wstring SearchPathNames(int version);

// The compiled runtime package the compiler is expected to write and the IDE
// is told about: in the package output folder from version 5 on, in the
// installation folder for 3 and 4. Empty for versions without a row.
std::wstring RuntimePackagePath(int version, const std::wstring& dplOutputDir,
                                const std::wstring& installDir);

// The compiled design package beside it: the first "\QRLLib{v}0." (letter case
// counting) becomes "\QRLDsg{v}0.".
std::wstring DesignPackagePath(int version, const std::wstring& runtimePackagePath);

}  // namespace qrl
