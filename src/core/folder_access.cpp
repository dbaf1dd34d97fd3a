#include "core/folder_access.h"

#include <cwchar>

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

std::wstring Hex(std::uint32_t value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%x", static_cast<unsigned>(value));
  return text;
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
