/*
 * Computes the strings for the IDE's search path and palette pages from values passed in, without
 * touching the registry. LibraryEntry shapes the folder by IDE version, and MergeSearchPath adds
 * such an entry to an existing path unless it is there. BuildPaletteValue extends a page's list in
 * the same additive way, keeping what it already holds.
 */
#include "core/registration.h"

#include "core/ordinal_case.h"
#include "core/text_functions.h"

namespace qrl {

std::wstring PaletteValueName(const std::wstring& suffix) { return L"QRL " + suffix; }

std::wstring LibraryEntry(int version, const std::wstring& installDir,
                          const std::wstring& ideRootDir) {
  if (version == 3) return installDir;
  const int n = static_cast<int>(ideRootDir.size());
  // An unknown root folder would make every folder count as inside it.
  if (ideRootDir.empty() || !StartsWithOrdinalNoCase(installDir, ideRootDir)) return installDir;
  // Without a trailing backslash on the root, the rest starts with one: "C:\D7\QRL" under "C:\D7"
  // leaves "\QRL". The macro's own backslash then makes a pair, which the replacement at the end
  // reduces to one.
  const std::wstring rest = RightText(installDir, static_cast<int>(installDir.size()) - n);
  std::wstring entry;
  if (version >= 4 && version <= 7)
    entry = L"$(DELPHI)\\" + rest;
  else if (version >= 9 && version <= 11)
    entry = L"$(BDS)\\" + rest;
  else if (version >= 12 && version <= 16)
    entry = installDir;
  else
    return installDir;
  if (entry.find(L"\\\\") == std::wstring::npos) return entry;
  return ReplaceSubText(entry, L"\\\\", L"\\", 0);
}

std::vector<std::wstring> SearchPathKeys(int version) {
  if (version == 16) return {L"Library", L"Library\\Win32"};
  return {L"Library"};
}

std::optional<std::wstring> MergeSearchPath(const std::wstring& current,
                                            const std::wstring& entry) {
  for (int i = TokenCount(current, L';'); i >= 1; --i)
    if (EqualsOrdinalNoCase(GetToken(current, L';', i), entry)) return std::nullopt;
  // A path already ending in ";" gets no second one, which would leave an empty token.
  if (!current.empty() && current.back() == L';') return current + entry;
  return current + L";" + entry;
}

std::wstring BuildPaletteValue(const std::wstring& existingValue, const std::wstring& page,
                               int version, const std::vector<PaletteComponent>& components) {
  std::wstring value = TrimText(existingValue);
  if (!value.empty() && value.back() != L';') value += L';';
  const bool unitQualified = version == 6 || version == 7;
  for (const auto& c : components) {
    // The search covers names appended by earlier rounds too, so a component listed twice is added
    // once.
    if (!c.checked || value.find(c.componentName) != std::wstring::npos || c.paletteName != page)
      continue;
    if (unitQualified) value += c.unitFile + L".";
    value += c.componentName + L";";
  }
  return value;
}

}  // namespace qrl
