// TQzRegManager: typed values under one configurable registry key. Every
// operation opens the key it needs, does one thing and closes it again, so
// no key stays open between calls. All access goes through the 32-bit view
// of the registry (see ui/registry.h).
#pragma once

#include "core/registry_root.h"
#include "ui/component.h"
#include "ui/gdi/color.h"
#include "ui/registry.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qrl {

namespace ui {
class ClassRegistry;
class Font;
class StringList;
}  // namespace ui

// The predefined roots, by ordinal; the handle is 0x80000000 plus the ordinal.
enum class TQzRootKeys : std::uint8_t {
  HKeyClassesRoot,
  HKeyCurrentUser,
  HKeyLocalMachine,
  HKeyUsers,
  HKeyPerformanceData,
  HKeyCurrentConfig,
  HKeyDynData,
};

HKEY RootKeyHandle(TQzRootKeys root);

// The setup's two roots among the manager's, and back: the one place the two
// sets meet. The other roots are none of the setup's.
TQzRootKeys RootKeysOf(RegistryRoot root);
std::optional<RegistryRoot> RegistryRootOf(TQzRootKeys root);
HKEY RootKeyHandle(RegistryRoot root);

// Date-times as stored: days since 30 December 1899, time of day as fraction.
using TDateTime = double;

// The 68-byte stored form of a font (little-endian).
struct TRegFontRecord {
  std::uint8_t Charset;
  std::uint8_t Pad1[3];
  std::int32_t Color;
  std::uint8_t NameLength;  // 0 to 50
  char Name[50];            // ANSI code page
  std::uint8_t Pitch;       // 0 default, 1 variable, 2 fixed
  std::int32_t Size;        // points
  std::uint8_t Style;       // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  std::uint8_t Pad2[3];
};
static_assert(sizeof(TRegFontRecord) == 68);
static_assert(offsetof(TRegFontRecord, Color) == 4 && offsetof(TRegFontRecord, NameLength) == 8 &&
              offsetof(TRegFontRecord, Name) == 9 && offsetof(TRegFontRecord, Pitch) == 59 &&
              offsetof(TRegFontRecord, Size) == 60 && offsetof(TRegFontRecord, Style) == 64);

// Record <-> font. The name is cut to its first 50 ANSI characters.
TRegFontRecord FontToRecord(const ui::Font& font);
std::unique_ptr<ui::Font> FontFromRecord(const TRegFontRecord& record);

class TQzRegManager : public ui::Component {
 public:
  static constexpr const wchar_t* kDefaultKey = L"\\SOFTWARE\\Company\\Product";

  explicit TQzRegManager(ui::Component* owner);
  ~TQzRegManager() override;
  std::wstring_view ClassName() const override { return L"TQzRegManager"; }

  bool GetAutoCreate() const { return FAutoCreate; }
  void SetAutoCreate(bool value) { FAutoCreate = value; }
  TQzRootKeys GetRootKey() const { return FRootKey; }
  void SetRootKey(TQzRootKeys value);
  const std::wstring& GetKey() const { return FKey; }
  // Whether a key is open now; never true between two operations.
  bool HasOpenKey() const { return FRegistry->GetCurrentKey() != nullptr; }
  void SetKey(const std::wstring& value);  // empty: the default key

  // Key path of an operation: Key joined with SubKey by one "\".
  std::wstring GetKeyPath(const std::wstring& sub_key) const;

  bool DeleteSubKey(const std::wstring& sub_key);
  bool DeleteValue(const std::wstring& sub_key, const std::wstring& name);
  bool GetValueNames(ui::StringList& names);
  bool GetKeyNames(ui::StringList& keys);
  bool SubKeyExists(const std::wstring& sub_key);
  bool ValueExists(const std::wstring& sub_key, const std::wstring& name);
  // The value's registry type; Unknown also for a missing value.
  ui::RegDataType ValueType(const std::wstring& sub_key, const std::wstring& name);

  // Bytes copied, or -1 when the key or a binary value is missing. Throws
  // ui::RegistryError when the value is larger than `buf_size`.
  int ReadBinaryData(const std::wstring& sub_key, const std::wstring& name, void* buffer, int buf_size);
  std::wstring ReadString(const std::wstring& sub_key, const std::wstring& name, const std::wstring& def);
  // REG_EXPAND_SZ only (an environment value such as PATH may be one), as
  // stored: its references are not expanded.
  std::wstring ReadExpandString(const std::wstring& sub_key, const std::wstring& name, const std::wstring& def);
  std::int32_t ReadInteger(const std::wstring& sub_key, const std::wstring& name, std::int32_t def);
  Color ReadColor(const std::wstring& sub_key, const std::wstring& name, Color def);
  bool ReadBool(const std::wstring& sub_key, const std::wstring& name, bool def);
  // 8-byte binary values; another size throws ui::RegistryError.
  double ReadFloat(const std::wstring& sub_key, const std::wstring& name, double def);
  TDateTime ReadDate(const std::wstring& sub_key, const std::wstring& name, TDateTime def);
  TDateTime ReadTime(const std::wstring& sub_key, const std::wstring& name, TDateTime def);
  TDateTime ReadDateTime(const std::wstring& sub_key, const std::wstring& name, TDateTime def);
  POINT ReadPoint(const std::wstring& sub_key, const std::wstring& name, POINT def);
  RECT ReadRect(const std::wstring& sub_key, const std::wstring& name, RECT def);
  // Found: a new font (the caller frees it). Not found: `def` itself, or a
  // new default font when `def` is null.
  ui::Font* ReadFont(const std::wstring& sub_key, const std::wstring& name, ui::Font* def);

  // Writers replace any value of that name; nothing happens when the key
  // cannot be opened; a write refused after opening throws ui::RegistryError.
  void WriteString(const std::wstring& sub_key, const std::wstring& name, const std::wstring& value);
  void WriteExpandString(const std::wstring& sub_key, const std::wstring& name, const std::wstring& value);
  void WriteInteger(const std::wstring& sub_key, const std::wstring& name, std::int32_t value);
  void WriteBool(const std::wstring& sub_key, const std::wstring& name, bool value);
  void WriteColor(const std::wstring& sub_key, const std::wstring& name, Color value);
  void WriteFloat(const std::wstring& sub_key, const std::wstring& name, double value);
  void WriteDate(const std::wstring& sub_key, const std::wstring& name, TDateTime value);
  void WriteTime(const std::wstring& sub_key, const std::wstring& name, TDateTime value);
  void WriteDateTime(const std::wstring& sub_key, const std::wstring& name, TDateTime value);
  void WriteBinaryData(const std::wstring& sub_key, const std::wstring& name, const void* buffer, int buf_size);
  void WritePoint(const std::wstring& sub_key, const std::wstring& name, POINT value);
  void WriteRect(const std::wstring& sub_key, const std::wstring& name, RECT value);
  void WriteFont(const std::wstring& sub_key, const std::wstring& name, const ui::Font& value);

 private:
  class OpenedKey;
  enum class Access { Read, Write };
  bool OpenSubKey(const std::wstring& sub_key, Access access);
  void CloseSubKey();
  ui::RegDataType GetValueType(const std::wstring& name) const;
  double ReadEightBytes(const std::wstring& sub_key, const std::wstring& name, double def);
  // Fixed-size record; a shorter stored value leaves the rest zero.
  bool ReadRecord(const std::wstring& sub_key, const std::wstring& name, void* record, int size);

  bool FAutoCreate = true;
  std::unique_ptr<ui::Registry> FRegistry;
  TQzRootKeys FRootKey = TQzRootKeys::HKeyCurrentUser;
  std::wstring FKey = kDefaultKey;
};

// Makes TQzRegManager known to form files (AutoCreate, RootKey, Key).
void RegisterRegManagerClass(ui::ClassRegistry& registry);

}  // namespace qrl
