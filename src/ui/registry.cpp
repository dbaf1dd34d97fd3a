/*
 * Keeps an open key handle and that key's path from the root in step, and reads and writes values
 * through the handle. Calls that take a path first use BaseFor to choose between the root and the
 * open key. Before opening with write rights or deleting a key, RegistryKeyFault is asked about
 * the full path and can refuse. Value calls need a successful OpenKey first: without one the
 * readers return their empty result, while Write, which all value writes pass through, throws.
 */
#include "ui/registry.h"

#include "core/encoding.h"
#include "ui/system_exports.h"
#include "ui/write_faults.h"

#include <vector>

namespace qrl::ui {

namespace {

// Builds texts such as: Cannot write value "X" (error 5). The name goes in as UTF-8 because
// runtime_error holds narrow text, and the code is also kept as a number for the catcher.
[[noreturn]] void Fail(const char* what, const std::wstring& name, LONG code) {
  throw RegistryError(std::string(what) + " \"" + TextToUtf8(name) + "\" (error " + std::to_string(code) + ")", code);
}

// Deletes the subkeys before the key itself, calling itself for each child. The inner block closes
// this key's handle before the key is deleted. Results for the children are not checked one by
// one; the return value tells only whether the named key itself went.
bool DeleteTree(HKEY parent, const std::wstring& name) {
  {
    UniqueRegKey key;
    if (::RegOpenKeyExW(parent, name.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | kRegistryView,
                        key.put()) != ERROR_SUCCESS)
      return false;
    // Collect first: deleting while enumerating shifts the indexes.
    std::vector<std::wstring> children;
    wchar_t buf[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites len with the length of the name found, so it is set back to the full
      // buffer size on each pass.
      DWORD len = 256;
      if (::RegEnumKeyExW(key.get(), i, buf, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      children.emplace_back(buf, len);
    }
    for (const auto& child : children) DeleteTree(key.get(), child);
  }
  return DeleteRegistryKey(parent, name.c_str(), kRegistryView) == ERROR_SUCCESS;
}

}  // namespace

Registry::Registry(HKEY root, REGSAM access) : root_(root), access_(access) {}

// The open key and path_ belong to the old root, so they are dropped before root_ changes.
void Registry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

// With path_ "A" and relative "B" this gives "A\B" below the open key, but just "B" when the base
// is the root.
std::wstring Registry::FullPath(HKEY base, const std::wstring& relative) const {
  if (base == root_ || path_.empty()) return relative;
  return relative.empty() ? path_ : path_ + L"\\" + relative;
}

// "\Software\X" gives the root and "Software\X", even while a key is open. "X" gives the open key,
// or the root when there is none. Only one leading backslash is removed.
HKEY Registry::BaseFor(const std::wstring& path, std::wstring& relative) const {
  bool absolute = !path.empty() && path[0] == L'\\';
  relative = absolute ? path.substr(1) : path;
  return (absolute || !key_) ? root_ : key_.get();
}

bool Registry::OpenKey(const std::wstring& path, bool create) {
  std::wstring relative;
  HKEY base = BaseFor(path, relative);
  UniqueRegKey opened;
  LONG r;
  // Only access that can set values or create subkeys is checked. KEY_READ holds neither right, so
  // OpenKeyReadOnly passes by.
  if ((access_ & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0) {
    // The refusal code is left as the last error, since the caller only sees false.
    if (const DWORD refused = RegistryKeyFault(root_, FullPath(base, relative))) {
      ::SetLastError(refused);
      return false;
    }
  }
  // An empty relative path names the base itself, which already exists, so it is opened even when
  // create is set.
  if (create && !relative.empty()) {
    r = ::RegCreateKeyExW(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_ | kRegistryView,
                          nullptr, opened.put(), nullptr);
  } else {
    r = ::RegOpenKeyExW(base, relative.empty() ? nullptr : relative.c_str(), 0, access_ | kRegistryView,
                        opened.put());
  }
  // A failed open changes neither key_ nor path_, so the previously open key stays usable.
  if (r != ERROR_SUCCESS) return false;
  std::wstring new_path = (base == root_) ? relative : (path_.empty() ? relative : path_ + L"\\" + relative);
  // base may be the handle key_ owns, so key_ is replaced only after the registry calls that use
  // it.
  key_ = std::move(opened);
  path_ = std::move(new_path);
  return true;
}

// OpenKey takes its rights from access_, so that is switched for one call and put back. The handle
// stays read-only afterwards, although GetAccess reports the earlier rights again.
bool Registry::OpenKeyReadOnly(const std::wstring& path) {
  REGSAM saved = access_;
  access_ = KEY_READ;
  bool ok = OpenKey(path, false);
  access_ = saved;
  return ok;
}

void Registry::CloseKey() {
  key_.reset();
  path_.clear();
}

int Registry::GetDataSize(const std::wstring& name) const {
  if (!key_) return -1;
  DWORD size = 0;
  // With no data buffer the call reports only the stored size in bytes; for text that includes a
  // stored terminator.
  if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return -1;
  return static_cast<int>(size);
}

RegDataType Registry::GetValueType(const std::wstring& name) const {
  if (!key_) return RegDataType::Unknown;
  DWORD type = 0;
  if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
    return RegDataType::Unknown;
  switch (type) {
    case REG_SZ: return RegDataType::String;
    case REG_EXPAND_SZ: return RegDataType::ExpandString;
    case REG_DWORD: return RegDataType::Integer;
    case REG_BINARY: return RegDataType::Binary;
    // Other types, such as REG_MULTI_SZ, give the same answer as a missing value; ValueExists
    // tells the two apart.
    default: return RegDataType::Unknown;
  }
}

bool Registry::ValueExists(const std::wstring& name) const {
  return key_ && ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<std::wstring> Registry::ReadString(const std::wstring& name) const { return ReadText(name, REG_SZ); }

std::optional<std::wstring> Registry::ReadExpandString(const std::wstring& name) const {
  return ReadText(name, REG_EXPAND_SZ);
}

// Asks for the size, then reads. "abc" stored with its terminator is 8 bytes: the buffer gets 5
// characters, 8 bytes are read as 4 characters, and the cut at the null leaves 3. If the value
// grew in between, the loop starts over, and after four tries it gives nothing.
std::optional<std::wstring> Registry::ReadText(const std::wstring& name, DWORD wanted) const {
  if (!key_) return std::nullopt;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the two calls
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != wanted)
      return std::nullopt;
    std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
    // The type is fetched again and checked below, as the value may have been replaced since the
    // first call.
    LONG r = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS || type != wanted) return std::nullopt;
    // The stored data need not be terminated; the text ends at its first null.
    std::wstring text(buf.data(), got / sizeof(wchar_t));
    size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return text;
  }
  return std::nullopt;
}

std::optional<std::int32_t> Registry::ReadInteger(const std::wstring& name) const {
  if (!key_) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof(value);
  // A value longer than four bytes makes the call fail, and a shorter one is caught by the size
  // check, so a partly filled number is never returned.
  if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

int Registry::ReadBinaryData(const std::wstring& name, void* buffer, int size) const {
  if (!key_ || size < 0) return -1;
  DWORD type = 0, stored = 0;
  if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &stored) != ERROR_SUCCESS ||
      type != REG_BINARY)
    return -1;
  // Checked before reading, so the buffer is untouched when this throws. The same error after the
  // read covers a value that grew between the two calls.
  if (stored > static_cast<DWORD>(size)) Fail("Binary value larger than the buffer:", name, ERROR_MORE_DATA);
  DWORD got = static_cast<DWORD>(size);
  LONG r = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer), &got);
  if (r == ERROR_MORE_DATA) Fail("Binary value larger than the buffer:", name, r);
  if (r != ERROR_SUCCESS) Fail("Cannot read value", name, r);
  return static_cast<int>(got);
}

std::optional<RegData> Registry::ReadData(const std::wstring& name) const {
  if (!key_) return std::nullopt;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the two calls
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    RegData data{type, std::string(size, '\0')};
    DWORD got = size;
    const LONG r = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.bytes.data()), &got);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS) return std::nullopt;
    // Type and length come from the second call, so they match the bytes actually read even if the
    // value changed or shrank after the first.
    data.type = type;
    data.bytes.resize(got);
    return data;
  }
  return std::nullopt;
}

void Registry::WriteData(const std::wstring& name, const RegData& data) {
  Write(name, data.type, data.bytes.data(), static_cast<DWORD>(data.bytes.size()));
}

void Registry::Write(const std::wstring& name, DWORD type, const void* data, DWORD size) {
  if (!key_) Fail("No key open to write", name, ERROR_INVALID_HANDLE);
  LONG r = SetRegistryValue(key_.get(), name.c_str(), type, data, size);
  if (r != ERROR_SUCCESS) Fail("Cannot write value", name, r);
}

void Registry::WriteString(const std::wstring& name, const std::wstring& value) {
  // The size is in bytes and includes the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes, an
  // empty string as 2.
  Write(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void Registry::WriteExpandString(const std::wstring& name, const std::wstring& value) {
  Write(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void Registry::WriteInteger(const std::wstring& name, std::int32_t value) {
  // The bits are kept, so -1 is stored as 0xFFFFFFFF and ReadInteger turns it back into -1.
  DWORD v = static_cast<DWORD>(value);
  Write(name, REG_DWORD, &v, sizeof(v));
}

void Registry::WriteBinaryData(const std::wstring& name, const void* buffer, int size) {
  // A negative size writes an empty value instead of turning into a huge unsigned count.
  Write(name, REG_BINARY, buffer, size < 0 ? 0 : static_cast<DWORD>(size));
}

// Unlike the writers this does not throw: a closed key, a missing value and a refused deletion all
// return false.
bool Registry::DeleteValue(const std::wstring& name) {
  return key_ && ::RegDeleteValueW(key_.get(), name.c_str()) == ERROR_SUCCESS;
}

std::vector<std::wstring> Registry::GetValueNames() const {
  std::vector<std::wstring> names;
  if (!key_) return names;
  DWORD max_len = 0;
  if (::RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &max_len,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return names;
  // max_len leaves out the terminator, hence the extra character.
  std::vector<wchar_t> buf(max_len + 1);
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(buf.size());
    LONG r = ::RegEnumValueW(key_.get(), i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) {  // a longer name appeared meanwhile
      // With a longest name of 10 characters the buffer grows from 11 to 278. Stepping i back
      // makes the loop ask for the same index again; at index 0 the unsigned counter wraps and the
      // loop's increment brings it back to 0.
      buf.resize(buf.size() * 2 + 256);
      --i;
      continue;
    }
    if (r != ERROR_SUCCESS) break;
    names.emplace_back(buf.data(), len);
  }
  return names;
}

std::vector<std::wstring> Registry::GetKeyNames() const {
  std::vector<std::wstring> names;
  if (!key_) return names;
  wchar_t buf[256];  // key names are limited to 255 characters
  for (DWORD i = 0;; ++i) {
    DWORD len = 256;
    if (::RegEnumKeyExW(key_.get(), i, buf, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(buf, len);
  }
  return names;
}

// Opens the key for reading only to see whether that works, so a key this user may not read counts
// as absent. The open key and its path stay as they are.
bool Registry::KeyExists(const std::wstring& path) const {
  std::wstring relative;
  HKEY base = BaseFor(path, relative);
  UniqueRegKey probe;
  return ::RegOpenKeyExW(base, relative.empty() ? nullptr : relative.c_str(), 0, KEY_READ | kRegistryView,
                         probe.put()) == ERROR_SUCCESS;
}

bool Registry::DeleteKey(const std::wstring& path) {
  std::wstring relative;
  HKEY base = BaseFor(path, relative);
  while (!relative.empty() && relative.back() == L'\\') relative.pop_back();
  // Without this an empty path, or one made only of backslashes, would point the deletion at the
  // base key.
  if (relative.empty()) return false;  // never the root itself
  if (RegistryKeyFault(root_, FullPath(base, relative))) return false;
  return DeleteTree(base, relative);
}

// Counts first and deletes second. The inner block closes the probe handle before the deletion,
// and false covers a missing key, one still in use for values or subkeys, and a refusal alike.
bool Registry::DeleteEmptyKey(const std::wstring& path) {
  std::wstring relative;
  HKEY base = BaseFor(path, relative);
  if (relative.empty()) return false;
  {
    UniqueRegKey key;
    if (::RegOpenKeyExW(base, relative.c_str(), 0, KEY_QUERY_VALUE | kRegistryView, key.put()) != ERROR_SUCCESS)
      return false;
    DWORD subkeys = 0, values = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys != 0 || values != 0)
      return false;
  }
  if (RegistryKeyFault(root_, FullPath(base, relative))) return false;
  return DeleteRegistryKey(base, relative.c_str(), kRegistryView) == ERROR_SUCCESS;
}

}  // namespace qrl::ui
