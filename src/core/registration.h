// The values the setup writes into the IDE's settings: the library's entry in
// the search path, the palette pages and the known packages.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qrl {

inline constexpr const wchar_t* kKnownPackagesSubkey = L"Known Packages";
inline constexpr const wchar_t* kPaletteSubkey = L"Palette";
inline constexpr const wchar_t* kPathQrlValue = L"PathQRL";
// Data of the known-package values, named by the compiled package's path.
inline constexpr const wchar_t* kRuntimePackageDescription = L"QRL Library - Components";
inline constexpr const wchar_t* kDesignPackageDescription = L"QRL Library - Design IDE";

// Palette page suffixes in the order the pages are written.
inline constexpr std::array<const wchar_t*, 5> PaletteSuffixes{L"Std", L"Add", L"DB", L"Vis",
                                                               L"Ext"};

// "QRL " + suffix: the palette value of one page.
std::wstring PaletteValueName(const std::wstring& suffix);

// The library folder as the IDE's search path should name it: below the IDE's
// root folder with $(DELPHI) (4 to 7) or $(BDS) (9 to 11), otherwise as it is.
// The root test is a plain prefix test without regard to case.
std::wstring LibraryEntry(int version, const std::wstring& installDir,
                          const std::wstring& ideRootDir);

// Subkeys of the IDE key (current user) that receive the search path: XE2
// reads its settings per platform, so it gets "Library\Win32" as well.
std::vector<std::wstring> SearchPathKeys(int version);

// The search path with the entry added, or nothing when a token of it already
// names the entry (any letter case, tokens not trimmed).
std::optional<std::wstring> MergeSearchPath(const std::wstring& current,
                                            const std::wstring& entry);

// One component as the palette sees it.
struct PaletteComponent {
  std::wstring unitFile;
  std::wstring componentName;
  std::wstring paletteName;  // the page suffix
  bool checked = false;
};

// The value of one palette page: the existing value, trimmed and ended by ";",
// followed by each checked component of that page whose name does not occur
// in it yet. Versions 6 and 7 name components with their unit ("XFoo.TFoo").
std::wstring BuildPaletteValue(const std::wstring& existingValue, const std::wstring& page,
                               int version, const std::vector<PaletteComponent>& components);

}  // namespace qrl
