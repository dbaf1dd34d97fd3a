// Starting a program that inherits only the handles meant for it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qrl::ui {

// CreateProcessW with handle inheritance on, the child inheriting exactly
// `inherited` (each made inheritable by the caller): through a process
// attribute list, which Windows XP lacks; there the child inherits every
// inheritable handle of this process. `program` and `folder` may be null;
// `startup.cb` is set here. False (with the last error) when it cannot start.
bool StartInheriting(const wchar_t* program, std::wstring commandLine, const wchar_t* folder,
                     const std::vector<HANDLE>& inherited, DWORD flags, STARTUPINFOW startup,
                     PROCESS_INFORMATION& info);

}  // namespace qrl::ui
