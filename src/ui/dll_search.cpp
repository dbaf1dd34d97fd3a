#include "ui/dll_search.h"

namespace qrl::ui {

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

FARPROC KernelExport(const char* name) {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  return kernel ? ::GetProcAddress(kernel, name) : nullptr;
}

}  // namespace

DllSearch RestrictDllSearch() { return RestrictDllSearch(KernelExport); }

DllSearch RestrictDllSearch(const KernelExportLookup& lookup) {
  // Taken out in every case: the current folder is the one a person least
  // expects a program to load code from. Any folder given to SetDllDirectoryW
  // takes its place in the search; the system folder adds nothing new there,
  // and an empty string (which means the same on Windows) is ignored by Wine.
  const std::wstring system = SystemLibraryPath(L"");
  ::SetDllDirectoryW(system.empty() ? L"" : system.c_str());
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(lookup("SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return DllSearch::SystemFolderOnly;
  return DllSearch::CurrentFolderRemoved;
}

std::wstring SystemLibraryPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  return path + name;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  const std::wstring path = SystemLibraryPath(name);
  if (path.empty()) return nullptr;
  // A full path is taken as it is; the DLL's own imports are then looked up
  // from its folder first (the altered search), not from the program's.
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace qrl::ui
