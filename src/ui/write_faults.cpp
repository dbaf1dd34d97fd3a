/*
 * Puts one process-wide hook in front of file and registry writes. Each write wrapper asks it
 * first: a nonzero answer becomes the call's own failure and the system call is skipped, while
 * zero, or no hook, lets it through. RegistryKeyFault only asks, leaving the key operation to its
 * caller.
 */
#include "ui/write_faults.h"

#include <utility>

#include "ui/system_exports.h"

namespace qrl::ui {

namespace {

WriteFaultHook& Hook() {
  static WriteFaultHook hook;
  return hook;
}

// The path a hook is told; empty before Windows Vista, which cannot say.
std::wstring PathOfHandle(HANDLE file) {
  using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPath = SystemFunction<FinalPathFn>(L"kernel32.dll", "GetFinalPathNameByHandleW");
  if (!finalPath) return {};
  wchar_t buffer[32768];
  const DWORD length = finalPath(file, buffer, 32768, FILE_NAME_NORMALIZED);
  // Zero is a failure; a result of 32768 or more is the size needed, not a length copied, so the
  // buffer must not be read.
  if (length == 0 || length >= 32768) return {};
  std::wstring path(buffer, length);
  // "\\?\C:\a.txt" becomes "C:\a.txt".
  if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);
  return path;
}

}  // namespace

WriteFaultHook SetWriteFaultHook(WriteFaultHook hook) { return std::exchange(Hook(), std::move(hook)); }

bool WriteFileData(HANDLE file, const void* data, DWORD size, DWORD* written) {
  if (Hook()) {
    if (const DWORD error = Hook()(WriteKind::FileData, PathOfHandle(file))) {
      *written = 0;
      ::SetLastError(error);
      return false;
    }
  }
  return ::WriteFile(file, data, size, written, nullptr) != 0;
}

DWORD RegistryKeyFault(HKEY root, const std::wstring& path) {
  if (!Hook()) return 0;
  const wchar_t* rootName = root == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE"
                            : root == HKEY_CURRENT_USER ? L"HKEY_CURRENT_USER"
                                                        : L"";
  return Hook()(WriteKind::RegistryKey, std::wstring(rootName) + L"\\" + path);
}

LONG SetRegistryValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  if (Hook()) {
    // A null name means the key's default value; the hook gets an empty string, since std::wstring
    // cannot be built from null.
    if (const DWORD error = Hook()(WriteKind::RegistryValue, name ? name : L"")) return static_cast<LONG>(error);
  }
  return ::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

}  // namespace qrl::ui
