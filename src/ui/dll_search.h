// Where the program's DLLs come from: the system folder, never the folder a
// downloaded setup was started from (where a planted DLL may wait).
// SetDefaultDllDirectories is resolved at run time: Windows 7 without update
// KB2533623 does not have it, and refuses to start a program that imports it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qrl::ui {

enum class DllSearch {
  SystemFolderOnly,      // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)
  CurrentFolderRemoved,  // without it: SetDllDirectoryW(system folder) only
};

// Looks up an export of kernel32 by name (GetProcAddress); tests pass one
// that pretends an export is missing.
using KernelExportLookup = std::function<FARPROC(const char* name)>;

// Restricts the process's DLL search as far as the system allows. Call once,
// first thing at start-up.
DllSearch RestrictDllSearch();
DllSearch RestrictDllSearch(const KernelExportLookup& lookup);

// Loads a DLL of the system folder by its full path, whichever search the
// system allows; null (with the last error) when it cannot.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The system folder's full path of a DLL name.
std::wstring SystemLibraryPath(const wchar_t* name);

}  // namespace qrl::ui
