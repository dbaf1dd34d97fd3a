// The access list of a folder the setup makes for the library. Under C:\ a
// new folder would inherit entries that let every local user change what is
// inside, and the uninstaller and its record there run in the installing
// user's name. So such a folder gets a list of its own, protected from the
// parent's: the installing user, the administrators and the system may do
// everything, every user may read and run. A folder that already existed
// keeps its list: the user chose it as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// Security identifiers in their text form.
inline constexpr const wchar_t* kSidLocalSystem = L"S-1-5-18";
inline constexpr const wchar_t* kSidAdministrators = L"S-1-5-32-544";
inline constexpr const wchar_t* kSidUsers = L"S-1-5-32-545";

// Rights on a folder and, through inheritance, on what it holds (the
// values of the Windows file rights).
inline constexpr std::uint32_t kFullControl = 0x001F01FF;    // FILE_ALL_ACCESS
inline constexpr std::uint32_t kReadAndExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE

struct FolderGrant {
  std::wstring sid;
  std::uint32_t rights = 0;
  bool operator==(const FolderGrant&) const = default;
};

// The entries that allow, in order; each is inherited by files and folders
// below, and none comes from the parent.
struct FolderAccessList {
  std::vector<FolderGrant> grants;
  bool operator==(const FolderAccessList&) const = default;
};

// The list for a folder the setup makes, for the user whose SID is given
// (the one the setup runs as); nothing when that SID is not a SID's text,
// so that no list locks its own user out. A user who is one of the fixed
// accounts (the system, under a deployment tool) is named once.
std::optional<FolderAccessList> MadeFolderAccess(std::wstring_view userSid);

// The list as a security descriptor string (SDDL), with the protection from
// the parent's entries: "D:P(A;OICI;0x1f01ff;;;S-1-5-18)...".
std::wstring FolderAccessSddl(const FolderAccessList& list);

}  // namespace qrl
