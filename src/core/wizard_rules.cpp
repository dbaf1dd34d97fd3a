/*
 * Answers the wizard's questions from the arguments alone: no call leaves state behind, and the
 * disk is reached only through the caller's folderExists. Three of the functions serve the
 * component list: SortedComponentItems gives the order shown, MapItemsToEntries leads each shown
 * item back to its descriptor index, and JoinCheckedNames turns names and their check marks into
 * one text.
 */
#include "core/wizard_rules.h"

#include <algorithm>
#include <cwctype>

#include "core/ide_versions.h"
#include "core/text_functions.h"

namespace qrl {

PageArrival ArriveAtPage(int page) {
  static const wchar_t* const kSubtitles[kWizardPageCount] = {
      L"PageWelcome", L"PageLicense", L"PageDestination", L"PageComponents", L"PageSummary"};
  // A page outside 0 to 4 counts as the nearest end, so 7 gives the summary and the index stays
  // inside kSubtitles.
  const int clamped = std::clamp(page, 0, kWizardPageCount - 1);
  return PageArrival{kSubtitles[clamped], clamped != kPageWelcome, clamped == kPageSummary,
                     clamped == kPageLicense, clamped == kPageComponents};
}

bool NextEnabled(int page, bool agreementChecked, bool anyComponentChecked) {
  if (page == kPageLicense) return agreementChecked;
  if (page == kPageComponents) return anyComponentChecked;
  return true;
}

StartCheck CheckStart(int ideVersion, std::size_t unitFileCount, std::size_t componentNameCount,
                      std::wstring_view ideRootDir, bool packageFilePresent) {
  // The first failing check wins, so a damaged descriptor hides a missing IDE.
  if (!HasRow(ideVersion) || unitFileCount == 0 || componentNameCount == 0)
    return StartCheck::DescriptorDamaged;
  if (ideRootDir.empty()) return StartCheck::IdeMissing;
  if (!packageFilePresent) return StartCheck::PackageMissing;
  return StartCheck::Ok;
}

std::wstring NearestExistingFolder(std::wstring_view path,
                                   const std::function<bool(const std::wstring&)>& folderExists) {
  std::wstring dir(path);
  while (!dir.empty() && !folderExists(dir)) {
    // "C:\A\B" is tried whole, then as "C:\A", then as "C:" without its backslash.
    const int cut = RPosNth(L"\\", dir, 1);
    dir = LeftText(dir, cut - 1);
  }
  return dir;
}

bool IsAcceptableInstallDir(std::wstring_view path) {
  if (path.size() < 3 || !std::iswalpha(path[0]) || path[0] > 0x7F || path[1] != L':' ||
      path[2] != L'\\')
    return false;
  std::wstring_view rest = path.substr(3);
  // One closing backslash is allowed: "C:\A\" passes, while "C:\A\\" leaves an empty last part and
  // fails.
  if (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
  if (rest.empty()) return true;  // the drive's root
  static constexpr std::wstring_view kForbidden = L"<>:\"/|?*";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(L'\\', start);
    if (end == std::wstring_view::npos) end = rest.size();
    const std::wstring_view part = rest.substr(start, end - start);
    // Windows drops a closing dot or blank from a name, so the folder made would not be the one
    // typed.
    if (part.empty() || part == L"." || part == L".." || part.back() == L' ' || part.back() == L'.')
      return false;
    for (wchar_t c : part)
      if (c < 32 || kForbidden.find(c) != std::wstring_view::npos) return false;
    start = end + 1;
  }
  return true;
}

std::wstring FillPlaceholders(std::wstring_view text, const std::vector<std::wstring>& args) {
  std::wstring out;
  size_t next = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t found = text.find(L"%s", pos);
    if (found == std::wstring_view::npos || next >= args.size()) break;
    out.append(text.substr(pos, found - pos));
    // Arguments are not searched again, so a %s inside one stays; "%s em %s" with the single
    // argument "X" gives "X em %s".
    out.append(args[next++]);
    pos = found + 2;
  }
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

std::wstring JoinCheckedNames(const std::vector<std::wstring>& names, const std::vector<bool>& checked) {
  std::wstring out;
  for (size_t i = 0; i < names.size() && i < checked.size(); ++i)
    if (checked[i]) out += names[i] + L";";
  return out;
}

std::vector<int> MapItemsToEntries(const std::vector<std::wstring>& items,
                                   const std::vector<std::wstring>& componentNames) {
  std::vector<bool> taken(componentNames.size(), false);
  std::vector<int> map;
  map.reserve(items.size());
  for (const std::wstring& item : items) {
    int entry = -1;
    for (size_t i = 0; i < componentNames.size(); ++i) {
      // An entry serves one item only: items A, A, B over entries B, A, A give 1, 2, 0.
      if (!taken[i] && componentNames[i] == item) {
        taken[i] = true;
        entry = static_cast<int>(i);
        break;
      }
    }
    map.push_back(entry);
  }
  return map;
}

std::vector<std::wstring> SortedComponentItems(std::vector<std::wstring> names) {
  // Names that are equal once uppercased keep their incoming order.
  std::stable_sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return UpperTextLatin(a) < UpperTextLatin(b);
  });
  return names;
}

}  // namespace qrl
