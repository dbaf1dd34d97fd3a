// Every write of the setup to a file or a registry value goes through these
// calls, and so does every registry key opened for writing or deleted. A
// test may install a hook that fails a chosen write the way a full disk, a
// refused registry value or a key a standard user may not change would,
// which Wine (running everything as administrator) cannot produce on
// demand; in normal runs there is no hook and the calls are the plain API.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qrl::ui {

enum class WriteKind { FileData, RegistryValue, RegistryKey };

// Returns 0 to let the write go ahead, or the Win32 error to fail it with.
// `target` is the file's full path, the registry value's name, or the key's
// path from its root ("HKEY_LOCAL_MACHINE\\SOFTWARE\\...").
using WriteFaultHook = std::function<DWORD(WriteKind kind, const std::wstring& target)>;

// Installs the hook (an empty function removes it); returns the previous one.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);

// WriteFile of the whole buffer; false with the last error set on failure.
bool WriteFileData(HANDLE file, const void* data, DWORD size, DWORD* written);

// Asked before a key is opened for writing, made or deleted: 0 to go ahead,
// else the error the system would give.
DWORD RegistryKeyFault(HKEY root, const std::wstring& path);

// RegSetValueExW; returns its error code.
LONG SetRegistryValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size);

}  // namespace qrl::ui
