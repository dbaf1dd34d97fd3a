/*
 * Wraps the Win32 registry calls so that a key handle lives only as long as the function using it,
 * and failures come back as false or an empty result instead of error codes. Reading, deleting and
 * exporting go through one opening helper, while writing creates its key when needed. Two textual
 * forms come out: a readable one shared by the single and whole-key readers, and an exact
 * hexadecimal one for comparing trees.
 */
#include "seed/ide_registry.h"

#include <algorithm>

#include "core/text_functions.h"
#include "ui/handles.h"

namespace qrl::ide {
namespace {

// Joined to the access rights of each open and create, and passed to the key deletion. In a 64-bit
// process, a call without it would reach a different copy of redirected keys such as
// HKLM\Software.
constexpr REGSAM kView = KEY_WOW64_32KEY;

// The result is empty when the key does not open, whatever the reason, so callers test the handle
// and see no error code.
ui::UniqueRegKey OpenKey(HKEY root, const std::wstring& key, REGSAM access) {
  ui::UniqueRegKey k;
  if (RegOpenKeyExW(root, key.c_str(), 0, access | kView, k.put()) != ERROR_SUCCESS) k.reset();
  return k;
}

// `size` is the byte count the registry reported, not the buffer's length, which callers make
// larger. Trailing terminators go, but those between the strings of a REG_MULTI_SZ stay. A
// REG_DWORD with bytes 10 00 00 00 gives "dword:16"; three bytes of REG_BINARY give "binary:3
// bytes".
std::wstring ValueText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
  }
  if (type == REG_DWORD && size == 4) {
    DWORD v;
    std::copy(data.begin(), data.begin() + 4, reinterpret_cast<BYTE*>(&v));
    return L"dword:" + std::to_wstring(v);
  }
  return L"binary:" + std::to_wstring(size) + L" bytes";
}

}  // namespace

bool WriteRegString(HKEY root, const std::wstring& key, const std::wstring& name,
                    const std::wstring& value, DWORD type) {
  ui::UniqueRegKey k;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView, nullptr, k.put(),
                      nullptr) != ERROR_SUCCESS) {
    k.reset();
    return false;
  }
  // The size is in bytes and counts the terminator: "abc" is stored as 8 bytes.
  return RegSetValueExW(k.get(), name.c_str(), 0, type,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::optional<std::wstring> ReadRegString(HKEY root, const std::wstring& key,
                                          const std::wstring& name) {
  auto k = OpenKey(root, key, KEY_QUERY_VALUE);
  if (!k) return std::nullopt;
  DWORD type = 0, size = 0;
  // The first call only asks for the size; the second fills the buffer and sets `size` to the
  // bytes really read.
  if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<BYTE> data(size + sizeof(wchar_t));
  if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  return ValueText(type, data, size);
}

std::optional<DWORD> ReadRegType(HKEY root, const std::wstring& key, const std::wstring& name) {
  auto k = OpenKey(root, key, KEY_QUERY_VALUE);
  if (!k) return std::nullopt;
  DWORD type = 0;
  if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  return type;
}

bool DeleteRegValue(HKEY root, const std::wstring& key, const std::wstring& name) {
  auto k = OpenKey(root, key, KEY_SET_VALUE);
  // A key that does not open counts as success, like a value that is already gone.
  if (!k) return true;
  const LONG rc = RegDeleteValueW(k.get(), name.c_str());
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool DeleteRegTree(HKEY root, const std::wstring& key) {
  {
    auto k = OpenKey(root, key, KEY_ALL_ACCESS);
    if (!k) return true;
    // With no subkey named, this empties the key but leaves the key itself, which is deleted
    // through its parent below. The block closes the handle first.
    RegDeleteTreeW(k.get(), nullptr);
  }
  const auto slash = key.find_last_of(L'\\');
  // A key without a backslash lies directly under `root`, so `root` serves as its parent.
  const std::wstring parent = slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
  const std::wstring leaf = slash == std::wstring::npos ? key : key.substr(slash + 1);
  auto p = parent.empty() ? ui::UniqueRegKey() : OpenKey(root, parent, KEY_ALL_ACCESS);
  const LONG rc = RegDeleteKeyExW(p ? p.get() : root, leaf.c_str(), kView, 0);
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

std::vector<std::pair<std::wstring, std::wstring>> ReadRegValues(HKEY root,
                                                                 const std::wstring& key) {
  std::vector<std::pair<std::wstring, std::wstring>> values;
  auto k = OpenKey(root, key, KEY_QUERY_VALUE);
  if (!k) return values;
  for (DWORD i = 0;; ++i) {
    std::wstring name(16384, L'\0');
    DWORD nameLen = static_cast<DWORD>(name.size());
    DWORD type = 0, size = 0;
    LONG rc = RegEnumValueW(k.get(), i, name.data(), &nameLen, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS) break;
    // On return the length excludes the terminator, so this cuts the buffer to the real name
    // before it is used for the query.
    name.resize(nameLen);
    std::vector<BYTE> data(size + sizeof(wchar_t));
    DWORD size2 = size;
    if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, data.data(), &size2) !=
        ERROR_SUCCESS)
      continue;
    values.emplace_back(name, ValueText(type, data, size2));
  }
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    return UpperText(a.first) < UpperText(b.first);
  });
  return values;
}

std::vector<std::wstring> ExportRegTree(HKEY root, const std::wstring& key) {
  std::vector<std::wstring> lines;
  auto k = OpenKey(root, key, KEY_READ);
  if (!k) return lines;
  lines.push_back(L"[" + key + L"]");
  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameLength = 16384, type = 0, size = 0;
    if (RegEnumValueW(k.get(), i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size);
    DWORD got = size;
    // The call above replaced the buffer's capacity with the name's length; without resetting it,
    // the second call would have no room for the terminator.
    nameLength = 16384;
    if (RegEnumValueW(k.get(), i, name, &nameLength, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) break;
    // Type number, then two digits a byte: a REG_SZ "A" becomes "1:41000000", terminator included.
    std::wstring text = std::to_wstring(type) + L":";
    static const wchar_t digits[] = L"0123456789abcdef";
    for (DWORD b = 0; b < got; ++b) {
      text += digits[data[b] >> 4];
      text += digits[data[b] & 15];
    }
    values.emplace_back(std::wstring(name, nameLength), text);
  }
  // Unlike ReadRegValues, this order is case-sensitive. Sorting here and for the child keys makes
  // the export independent of enumeration order.
  std::sort(values.begin(), values.end());
  for (const auto& [name, data] : values) lines.push_back(L"\"" + name + L"\"=" + data);
  std::vector<std::wstring> children;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(name, length);
  }
  std::sort(children.begin(), children.end());
  // Depth first: each child's whole subtree follows its parent's values before the next sibling
  // starts.
  for (const std::wstring& child : children) {
    const auto below = ExportRegTree(root, key + L"\\" + child);
    lines.insert(lines.end(), below.begin(), below.end());
  }
  return lines;
}

}  // namespace qrl::ide
