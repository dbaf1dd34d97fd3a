// A DLL planted beside a downloaded setup under the name of one the setup
// loads: when it is ever loaded it leaves a file "planted.loaded" (or the
// name PLANTED_MARKER gives) beside itself.
#include <windows.h>

#ifndef PLANTED_MARKER
#define PLANTED_MARKER L"planted.loaded"
#endif

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH + 32];
  const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  wchar_t* slash = path + length;
  while (slash > path && slash[-1] != L'\\') --slash;
  ::lstrcpyW(slash, PLANTED_MARKER);
  HANDLE marker = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker != INVALID_HANDLE_VALUE) ::CloseHandle(marker);
  return TRUE;
}
