/*
 * Brings different spellings of a folder path to one form so that they can be compared as text.
 * RootLength marks the part that must stay intact, WithoutTrailingBackslash trims down to it, and
 * CanonicalFolder adds the long names supplied by the lookup.
 */
#include "core/folder_forms.h"

#include "core/ordinal_case.h"

namespace qrl {

namespace {

// Length of the root: "C:\" (3) or "\\server\share\" (with its backslash,
// or the whole path when nothing follows the share); 0 for anything else.
std::size_t RootLength(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return 3;
  if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
    const std::size_t server = path.find(L'\\', 2);
    if (server == std::wstring_view::npos) return path.size();
    const std::size_t share = path.find(L'\\', server + 1);
    return share == std::wstring_view::npos ? path.size() : share + 1;
  }
  return 0;
}

}  // namespace

std::wstring WithoutTrailingBackslash(std::wstring_view path) {
  // The backslash of "C:\" belongs to the root and stays, since "C:" alone means the drive's
  // current folder.
  const std::size_t root = RootLength(path);
  while (path.size() > root && !path.empty() && path.back() == L'\\') path.remove_suffix(1);
  return std::wstring(path);
}

std::wstring CanonicalFolder(std::wstring_view path, const LongNameLookup& longName) {
  std::wstring folder = WithoutTrailingBackslash(path);
  if (folder.size() >= 2 && folder[1] == L':' && folder[0] >= L'a' && folder[0] <= L'z')
    folder[0] = static_cast<wchar_t>(folder[0] - L'a' + L'A');
  const std::size_t root = RootLength(folder);
  // Relative paths, and calls with an empty lookup, get no more than the trimming and the
  // upper-case drive letter.
  if (root == 0 || !longName) return folder;
  // From the whole path up, the first part that exists takes its long form.
  std::size_t end = folder.size();
  // If "C:\PROGRA~1\New" does not exist yet, the lookup is asked again for "C:\PROGRA~1", and
  // "\New" is put back behind the long name as it was written.
  while (end >= root) {
    const std::wstring head = folder.substr(0, end);
    if (const auto found = longName(head)) {
      std::wstring out = WithoutTrailingBackslash(*found);
      if (out.size() >= 2 && out[1] == L':' && out[0] >= L'a' && out[0] <= L'z')
        out[0] = static_cast<wchar_t>(out[0] - L'a' + L'A');
      if (end < folder.size()) {
        if (out.empty() || out.back() != L'\\') out += L'\\';
        out += folder.substr(end + (folder[end] == L'\\' ? 1 : 0));
      }
      return out;
    }
    if (end == root) break;
    const std::size_t slash = folder.rfind(L'\\', end - 1);
    if (slash == std::wstring::npos || slash + 1 < root) break;
    // Stepping up to the root keeps its backslash, so the lookup is asked for "C:\" and not "C:".
    end = slash + 1 == root ? root : slash;
  }
  return folder;
}

bool SameFolderAnyForm(std::wstring_view a, std::wstring_view b, const LongNameLookup& longName) {
  return EqualsOrdinalNoCase(CanonicalFolder(a, longName), CanonicalFolder(b, longName));
}

}  // namespace qrl
