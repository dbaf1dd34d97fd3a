// Registry access of the substitute IDE, always in the 32-bit view that the
// real (32-bit) IDEs and the setup use.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qrl::ide {

// `type` is REG_SZ or REG_EXPAND_SZ.
bool WriteRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                    const std::wstring& value, DWORD type = REG_SZ);
// The value's registry type; nothing when the key or value is absent.
std::optional<DWORD> ReadRegType(HKEY root, const std::wstring& key, const std::wstring& name);
// Nothing when the key or value is absent; other value types read as text.
std::optional<std::wstring> ReadRegString(HKEY root, const std::wstring& key,
                                          const std::wstring& name);
bool DeleteRegValue(HKEY root, const std::wstring& key, const std::wstring& name);
// Removes a key with everything below it; true also when it was absent.
bool DeleteRegTree(HKEY root, const std::wstring& key);
// The values of a key, sorted by name (without regard to case).
std::vector<std::pair<std::wstring, std::wstring>> ReadRegValues(HKEY root, const std::wstring& key);
// A key and everything below it, exactly: one line per key ("[path]") and
// per value ("name" = type:hexadecimal bytes), keys and values sorted by name.
// Nothing when the key is absent.
std::vector<std::wstring> ExportRegTree(HKEY root, const std::wstring& key);

}  // namespace qrl::ide
