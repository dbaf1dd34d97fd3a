/*
 * Reads and writes string values under the local machine or current user root, with the 32-bit
 * view asked for on each open. Both functions strip the key's leading backslashes and keep the
 * opened key in a holder for the length of the call. Reading turns every failure into an empty
 * string, so a caller cannot tell a missing value from an empty one.
 */
#include "engine/registry_values.h"

#include <windows.h>

#include <vector>

#include "ui/handles.h"
#include "ui/write_faults.h"

namespace qrl {

namespace {

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Keys are written like "\SOFTWARE\..." in places; the leading backslash
// means the root itself.
std::wstring Relative(const std::wstring& key) {
  std::size_t start = 0;
  while (start < key.size() && key[start] == L'\\') ++start;
  return key.substr(start);
}

}  // namespace

std::wstring ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                const std::wstring& name) {
  ui::UniqueRegKey handle;
  if (::RegOpenKeyExW(RootKey(root), Relative(key).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                      handle.put()) != ERROR_SUCCESS) {
    // Nothing was opened, so the holder must not keep a handle to close.
    handle.release();
    return {};
  }
  DWORD type = 0, size = 0;
  if (::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  // The size is in bytes and the stored data may lack its final NUL, hence one element more: "abc"
  // with its NUL is 8 bytes and gets 5 elements. If the value outgrows this before the second
  // query, that query fails and the result is empty.
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS)
    return {};
  data.back() = L'\0';
  return std::wstring(data.data());
}

bool WriteRegistryString(RegistryRoot root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& value) {
  ui::UniqueRegKey handle;
  if (::RegCreateKeyExW(RootKey(root), Relative(key).c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, handle.put(),
                        nullptr) != ERROR_SUCCESS) {
    handle.release();
    return false;
  }
  // The size handed over is in bytes and counts the final NUL: "abc" gives 8.
  const LONG result =
      ui::SetRegistryValue(handle.get(), name.c_str(), REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  if (result != ERROR_SUCCESS)
    throw RegistryWriteError("Cannot write registry value (error " + std::to_string(result) + ")");
  return true;
}

}  // namespace qrl
