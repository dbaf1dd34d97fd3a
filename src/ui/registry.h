// Registry access through one open key at a time. Every key is opened in the
// 32-bit view of the registry (KEY_WOW64_32KEY): the IDEs this program serves
// are 32-bit programs and keep their HKLM\SOFTWARE keys there.
//
// A missing key or value is a result (false, nullopt, -1); errors after a key
// was opened (a refused write, a value larger than the caller's buffer) throw
// RegistryError.
#pragma once

#include "core/install_record.h"
#include "ui/handles.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qrl::ui {

class RegistryError : public std::runtime_error {
 public:
  RegistryError(const std::string& what, long code) : std::runtime_error(what), code_(code) {}
  long code() const noexcept { return code_; }

 private:
  long code_;
};

enum class RegDataType { Unknown, String, ExpandString, Integer, Binary };

inline constexpr REGSAM kRegistryView = KEY_WOW64_32KEY;

class Registry {
 public:
  explicit Registry(HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_ALL_ACCESS);
  ~Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  HKEY GetRootKey() const { return root_; }
  void SetRootKey(HKEY root);  // closes the open key
  // Access asked for by the next OpenKey (KEY_WOW64_32KEY is always added).
  REGSAM GetAccess() const { return access_; }
  void SetAccess(REGSAM access) { access_ = access; }
  HKEY GetCurrentKey() const { return key_.get(); }
  const std::wstring& GetCurrentPath() const { return path_; }

  // Opens `path`: from the root when it starts with "\" or no key is open,
  // else below the open key. With `create` missing keys are made. A path
  // that is empty after its leading "\" opens the root itself.
  bool OpenKey(const std::wstring& path, bool create);
  bool OpenKeyReadOnly(const std::wstring& path);
  void CloseKey();

  // Values of the open key. Readers give nothing for a missing value or one
  // of another type.
  std::optional<std::wstring> ReadString(const std::wstring& name) const;  // REG_SZ only
  std::optional<std::wstring> ReadExpandString(const std::wstring& name) const;  // REG_EXPAND_SZ only, unexpanded
  std::optional<std::int32_t> ReadInteger(const std::wstring& name) const;  // REG_DWORD only
  // REG_BINARY only: bytes copied, or -1. Throws when the value is larger than `size`.
  int ReadBinaryData(const std::wstring& name, void* buffer, int size) const;
  // Bytes the value holds, or -1 when missing.
  int GetDataSize(const std::wstring& name) const;
  RegDataType GetValueType(const std::wstring& name) const;
  bool ValueExists(const std::wstring& name) const;

  // Any value as it is stored: its type and bytes; nothing when missing.
  std::optional<RegData> ReadData(const std::wstring& name) const;
  void WriteData(const std::wstring& name, const RegData& data);

  void WriteString(const std::wstring& name, const std::wstring& value);
  void WriteExpandString(const std::wstring& name, const std::wstring& value);
  void WriteInteger(const std::wstring& name, std::int32_t value);
  void WriteBinaryData(const std::wstring& name, const void* buffer, int size);
  bool DeleteValue(const std::wstring& name);

  // Names in enumeration order; empty when no key is open.
  std::vector<std::wstring> GetValueNames() const;
  std::vector<std::wstring> GetKeyNames() const;

  // Path lookups independent of the open key (a relative path is taken below
  // the open key when there is one, as OpenKey does).
  bool KeyExists(const std::wstring& path) const;
  // Deletes the key and, depth first, everything below it.
  bool DeleteKey(const std::wstring& path);
  // Deletes the key only when it holds no value and no subkey.
  bool DeleteEmptyKey(const std::wstring& path);

 private:
  // Base key and relative path for `path`.
  HKEY BaseFor(const std::wstring& path, std::wstring& relative) const;
  // The path from the root of `relative` below `base`.
  std::wstring FullPath(HKEY base, const std::wstring& relative) const;
  void Write(const std::wstring& name, DWORD type, const void* data, DWORD size);
  std::optional<std::wstring> ReadText(const std::wstring& name, DWORD wanted) const;

  HKEY root_;
  REGSAM access_;
  UniqueRegKey key_;
  std::wstring path_;
};

}  // namespace qrl::ui
