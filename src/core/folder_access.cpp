#include "core/folder_access.h"

#include <cstdint>
#include <string>

namespace qrl {

namespace {

// "S-1-" followed by numbers separated by single dashes: the only text a SID
// takes, and nothing that could end an entry of the descriptor string.
bool IsSidText(std::wstring_view sid) {
  if (!sid.starts_with(L"S-1-") || sid.size() == 4) return false;
  bool digitBefore = false;
  for (const wchar_t c : sid.substr(4)) {
    if (c >= L'0' && c <= L'9') {
      digitBefore = true;
    } else if (c == L'-' && digitBefore) {
      digitBefore = false;
    } else {
      return false;
    }
  }
  return digitBefore;
}

// "0x" and the value's lower-case hex digits, without leading zeros (as
// "0x%x" writes it; the C library's formatting would bring its whole engine).
std::wstring Hex(std::uint32_t value) {
  std::wstring digits;
  do {
    digits.insert(digits.begin(), L"0123456789abcdef"[value % 16]);
    value /= 16;
  } while (value != 0);
  return L"0x" + digits;
}

}  // namespace

std::optional<FolderAccessList> MadeFolderAccess(std::wstring_view userSid) {
  if (!IsSidText(userSid)) return std::nullopt;
  FolderAccessList list;
  for (const wchar_t* fixed : {kSidAdministrators, kSidLocalSystem})
    if (userSid == fixed) {
      list.grants = {{kSidAdministrators, kFullControl}, {kSidLocalSystem, kFullControl}, {kSidUsers, kReadAndExecute}};
      return list;
    }
  list.grants = {{std::wstring(userSid), kFullControl},
                 {kSidAdministrators, kFullControl},
                 {kSidLocalSystem, kFullControl},
                 {kSidUsers, kReadAndExecute}};
  return list;
}

std::wstring FolderAccessSddl(const FolderAccessList& list) {
  std::wstring sddl = L"D:P";
  for (const FolderGrant& grant : list.grants) sddl += L"(A;OICI;" + Hex(grant.rights) + L";;;" + grant.sid + L")";
  return sddl;
}

}  // namespace qrl
