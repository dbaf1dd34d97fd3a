/*
 * Maps a version number to its registry key, display name, package names and package paths. The
 * key and the display name come from kRows through FindIdeVersionRow; the package names are built
 * from the number alone, so they also come out for versions without a row. RuntimePackagePath
 * therefore checks HasRow first, and DesignPackagePath rewrites the file name in a runtime path it
 * is given.
 */
#include "core/ide_versions.h"

#include <array>

#include "core/text_functions.h"

namespace qrl {
namespace {

constexpr const wchar_t* kDelphiKey = L"SOFTWARE\\Borland\\Delphi\\%d.0";
constexpr const wchar_t* kBorlandBdsKey = L"SOFTWARE\\Borland\\BDS\\%d.0";
constexpr const wchar_t* kCodeGearBdsKey = L"SOFTWARE\\CodeGear\\BDS\\%d.0";
constexpr const wchar_t* kEmbarcaderoBdsKey = L"SOFTWARE\\Embarcadero\\BDS\\%d.0";

// keyNumber is not always the version: 9 maps to 3 and 14 to 7. Versions 3 and 9 share key number
// 3, and only the path pattern tells their keys apart.
constexpr std::array<IdeVersionRow, 12> kRows{{
    {3, kDelphiKey, 3, L"3", IdeKeyFamily::BorlandDelphi},
    {4, kDelphiKey, 4, L"4", IdeKeyFamily::BorlandDelphi},
    {5, kDelphiKey, 5, L"5", IdeKeyFamily::BorlandDelphi},
    {6, kDelphiKey, 6, L"6", IdeKeyFamily::BorlandDelphi},
    {7, kDelphiKey, 7, L"7", IdeKeyFamily::BorlandDelphi},
    {9, kBorlandBdsKey, 3, L"2005", IdeKeyFamily::BorlandBds},
    {10, kBorlandBdsKey, 4, L"2006", IdeKeyFamily::BorlandBds},
    {11, kBorlandBdsKey, 5, L"2007", IdeKeyFamily::BorlandBds},
    {12, kCodeGearBdsKey, 6, L"2009", IdeKeyFamily::CodeGearBds},
    {14, kCodeGearBdsKey, 7, L"2010", IdeKeyFamily::CodeGearBds},
    {15, kEmbarcaderoBdsKey, 8, L"XE", IdeKeyFamily::EmbarcaderoBds},
    {16, kEmbarcaderoBdsKey, 9, L"XE2", IdeKeyFamily::EmbarcaderoBds},
}};

// Replaces the one "%d" of a name pattern by a number.
std::wstring FormatNumber(std::wstring_view pattern, int number) {
  // Only the two characters of "%d" are replaced, so the 0 after them stays: 7 in "QRLLib%d0"
  // gives "QRLLib70". A pattern without "%d" comes back unchanged.
  std::wstring result(pattern);
  const auto pos = result.find(L"%d");
  if (pos != std::wstring::npos) result.replace(pos, 2, WideDecimal(number));
  return result;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid and the caller frees nothing.
const IdeVersionRow* FindIdeVersionRow(int version) {
  for (const auto& row : kRows)
    if (row.version == version) return &row;
  return nullptr;
}

bool HasRow(int version) { return FindIdeVersionRow(version) != nullptr; }

std::wstring IdeKeyPath(int version) {
  const auto* row = FindIdeVersionRow(version);
  return row ? FormatNumber(row->keyPathFormat, row->keyNumber) : std::wstring();
}

std::wstring IdeDisplayName(int version) {
  const auto* row = FindIdeVersionRow(version);
  return row ? std::wstring(row->displayName) : std::wstring();
}

std::wstring DefaultInstallDir(int version) {
  return L"C:\\Vantora\\QRLComps\\D" + WideDecimal(version);
}

std::wstring RuntimePackageName(int version) { return FormatNumber(L"QRLLib%d0", version); }

std::wstring DesignPackageName(int version) { return FormatNumber(L"QRLDsg%d0", version); }

std::wstring PackageExtensions(int version) { return version == 3 ? L"dpl" : L"bpl"; }

std::wstring SearchPathNames(int version) {
  return version == 3 ? L"SearchPath" : L"Search Path";
}

std::wstring RuntimePackagePath(int version, const std::wstring& dplOutputDir,
                                const std::wstring& installDir) {
  if (!HasRow(version)) return {};
  const std::wstring file = RuntimePackageName(version) + L"." + PackageExtensions(version);
  return JoinPath(version <= 4 ? installDir : dplOutputDir, file);
}

std::wstring DesignPackagePath(int version, const std::wstring& runtimePackagePath) {
  // The backslash and the dot tie the match to a whole name, so "MyQRLLib70.bpl" is not taken for
  // version 7's package. A path without a match, even a bare file name, is returned as it came.
  const std::wstring from = L"\\" + RuntimePackageName(version) + L".";
  const std::wstring to = L"\\" + DesignPackageName(version) + L".";
  const auto pos = runtimePackagePath.find(from);
  if (pos == std::wstring::npos) return runtimePackagePath;
  std::wstring result = runtimePackagePath;
  result.replace(pos, from.size(), to);
  return result;
}

}  // namespace qrl
