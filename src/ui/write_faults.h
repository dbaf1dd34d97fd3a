// Every write of the setup to a file or a registry value goes through these
// two calls. A test may install a hook that fails a chosen write the way a
// full disk or a refused registry value would, which Wine cannot produce on
// demand; in normal runs there is no hook and the calls are the plain API.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qrl::ui {

enum class WriteKind { FileData, RegistryValue };

// Returns 0 to let the write go ahead, or the Win32 error to fail it with.
// `target` is the file's full path, or the registry value's name.
using WriteFaultHook = std::function<DWORD(WriteKind kind, const std::wstring& target)>;

// Installs the hook (an empty function removes it); returns the previous one.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);

// WriteFile of the whole buffer; false with the last error set on failure.
bool WriteFileData(HANDLE file, const void* data, DWORD size, DWORD* written);

// RegSetValueExW; returns its error code.
LONG SetRegistryValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size);

}  // namespace qrl::ui
