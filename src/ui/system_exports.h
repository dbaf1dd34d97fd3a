// Functions that Windows XP lacks, looked up at run time in the system DLLs
// the program already imports: Windows refuses to start a program whose
// import table names a function it does not have, before any of its code
// runs. Each caller keeps the XP way as its fallback.
#pragma once

#include <windows.h>

namespace qrl::ui {

// The export `name` of a loaded system DLL (kernel32.dll, advapi32.dll);
// null when this Windows lacks it.
FARPROC SystemExport(const wchar_t* module, const char* name);

template <class Function>
Function SystemFunction(const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemExport(module, name)));
}

// Milliseconds since Windows started, never going round: GetTickCount64,
// else GetTickCount carried past its wrap every 49.7 days.
ULONGLONG TickCount64();

// Deletes the empty key `name` below `parent` in the registry view `view`
// (KEY_WOW64_32KEY or KEY_WOW64_64KEY): RegDeleteKeyExW, else (32-bit
// Windows XP, which has one view only) RegDeleteKeyW.
LONG DeleteRegistryKey(HKEY parent, const wchar_t* name, REGSAM view);

}  // namespace qrl::ui
