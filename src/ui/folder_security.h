// Folders made with an access list of their own (see core/folder_access.h),
// and who this program runs as.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qrl::ui {

// The SID of the user this program runs as, in text form ("S-1-5-21-..."):
// the owner of its process token. Empty when the token cannot be read.
std::wstring CurrentUserSidText();

// Makes one folder whose access list is the descriptor string `sddl`; its
// parent must exist. False with the system's error in `error` (for an
// existing folder, ERROR_ALREADY_EXISTS, and its list stays untouched).
bool CreateFolderWithAccess(const std::wstring& folder, const std::wstring& sddl, unsigned long* error);

// Tests only: told of every folder made here, with the descriptor it was
// made with. Wine keeps no access list of a file to read back: it maps one
// onto the Unix mode bits and makes up a list from those when asked. In
// normal runs there is no hook. Returns the previous one.
using FolderMadeHook = std::function<void(const std::wstring& folder, PSECURITY_DESCRIPTOR descriptor)>;
FolderMadeHook SetFolderMadeHook(FolderMadeHook hook);

}  // namespace qrl::ui
