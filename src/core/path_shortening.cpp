#include "core/path_shortening.h"

#include <vector>

namespace qrl {

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool HasDrive(std::wstring_view path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

struct SplitPath {
  std::wstring root;                  // "C:", "\\server\share" or empty
  std::vector<std::wstring> folders;  // between root and name, no separators
  std::wstring name;                  // last component, with any trailing separators
};

// Splits after `rootLength` characters. Trailing separators stay with the
// last component so that "C:\A\B\" keeps "B\" visible.
SplitPath Split(std::wstring_view path, std::size_t rootLength) {
  SplitPath out;
  out.root.assign(path.substr(0, rootLength));
  std::wstring_view rest = path.substr(rootLength);
  std::size_t end = rest.size();
  while (end > 0 && IsSeparator(rest[end - 1])) --end;
  std::size_t nameStart = end;
  while (nameStart > 0 && !IsSeparator(rest[nameStart - 1])) --nameStart;
  out.name.assign(rest.substr(nameStart));
  std::wstring folder;
  for (wchar_t ch : rest.substr(0, nameStart)) {
    if (IsSeparator(ch)) {
      if (!folder.empty()) out.folders.push_back(std::move(folder));
      folder.clear();
    } else {
      folder.push_back(ch);
    }
  }
  if (!folder.empty()) out.folders.push_back(std::move(folder));
  return out;
}

// root + "\...\" + folders from `first` on + name; `bare` leaves out the
// separator before "..." when there is no root.
std::wstring Elided(const SplitPath& p, std::size_t first, bool bare = false) {
  std::wstring s = (bare && p.root.empty()) ? L"...\\" : p.root + L"\\...\\";
  for (std::size_t i = first; i < p.folders.size(); ++i) s += p.folders[i] + L"\\";
  return s + p.name;
}

}  // namespace

std::wstring ShortenInstallPath(std::wstring_view path, int maxWidth, const TextMeasure& measure) {
  if (measure(path) <= maxWidth) return std::wstring(path);
  const SplitPath p = Split(path, HasDrive(path) ? 2 : 0);
  for (std::size_t k = 1; k <= p.folders.size(); ++k) {
    std::wstring candidate = Elided(p, k);
    if (measure(candidate) <= maxWidth) return candidate;
  }
  if (!p.root.empty()) {
    // Without the drive: "\...\D7", or the folder-less rest ("\D7").
    std::wstring candidate = p.folders.empty() ? std::wstring(path.substr(2)) : L"\\...\\" + p.name;
    if (candidate != p.name && measure(candidate) <= maxWidth) return candidate;
  }
  return p.name;
}

std::wstring ShortenFilePath(std::wstring_view path, int maxWidth, const TextMeasure& measure) {
  if (measure(path) <= maxWidth) return std::wstring(path);
  std::size_t rootLength = 0;
  if (HasDrive(path)) {
    rootLength = 2;
  } else if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // \\server\share counts as the root of a network path.
    std::size_t i = 2;
    for (int parts = 0; parts < 2 && i < path.size(); ++parts) {
      while (i < path.size() && !IsSeparator(path[i])) ++i;
      if (parts == 0 && i < path.size()) ++i;
    }
    rootLength = i;
  }
  const SplitPath p = Split(path, rootLength);
  for (std::size_t k = 1; k <= p.folders.size(); ++k) {
    std::wstring candidate = Elided(p, k, true);
    if (measure(candidate) <= maxWidth) return candidate;
  }
  std::wstring candidate = L"...\\" + p.name;
  if (measure(candidate) <= maxWidth) return candidate;
  if (measure(p.name) <= maxWidth) return p.name;
  // The name alone, cut at its end: the longest head that fits with "...".
  std::wstring head = p.name;
  while (!head.empty()) {
    head.pop_back();
    if (!head.empty() && head.back() >= 0xD800 && head.back() <= 0xDBFF) head.pop_back();  // whole pairs only
    candidate = head + L"...";
    if (measure(candidate) <= maxWidth) return candidate;
  }
  return L"...";
}

}  // namespace qrl
