/*
 * Reads and writes typed values below one configurable registry key. Value operations open the key
 * through a scope guard, work on the single shared registry object and close the key on leaving.
 * Readers check the stored type and fall back to the caller's default or a failure result, while
 * writers do nothing when the key does not open. Floats, dates, points, rectangles and fonts are
 * stored as raw binary, so their memory layout is also the storage format. The last function
 * exposes the component's properties to the form reader.
 */
#include "components/reg_manager.h"

#include "core/encoding.h"
#include "ui/form_reader.h"
#include "ui/gdi/font.h"
#include "ui/string_list.h"

#include <algorithm>
#include <cstring>

namespace qrl {

// The enumerators serve as offsets from 0x80000000 and must match the numbering of the Windows
// root keys. Offset 1 gives 0x80000001, HKEY_CURRENT_USER, which sign extension turns into
// 0xFFFFFFFF80000001 in a 64-bit process.
HKEY RootKeyHandle(TQzRootKeys root) {
  // The predefined handles are sign-extended 32-bit values on 64-bit Windows.
  auto value = static_cast<LONG>(0x80000000u + static_cast<unsigned>(root));
  return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(value));
}

// Every root other than LocalMachine maps to the current user, so a new RegistryRoot enumerator
// would need its own case here.
TQzRootKeys RootKeysOf(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? TQzRootKeys::HKeyLocalMachine : TQzRootKeys::HKeyCurrentUser;
}

// The reverse mapping is partial: just two roots have a counterpart, and callers must handle the
// empty result for the others.
std::optional<RegistryRoot> RegistryRootOf(TQzRootKeys root) {
  switch (root) {
    case TQzRootKeys::HKeyCurrentUser: return RegistryRoot::CurrentUser;
    case TQzRootKeys::HKeyLocalMachine: return RegistryRoot::LocalMachine;
    default: return std::nullopt;
  }
}

HKEY RootKeyHandle(RegistryRoot root) { return RootKeyHandle(RootKeysOf(root)); }

// Builds the fixed-size image that WriteFont stores as is. Changing the fields or their order
// makes fonts already stored unreadable.
TRegFontRecord FontToRecord(const ui::Font& font) {
  TRegFontRecord r{};  // padding and unused name bytes are zero
  r.Charset = font.GetCharset();
  r.Color = static_cast<std::int32_t>(font.GetColor());
  std::string name = TextToAnsi(font.GetName());
  // The limit counts ANSI bytes, not characters, and a longer name is cut. No terminator is added
  // when the name fills the field, so readers must go by NameLength.
  r.NameLength = static_cast<std::uint8_t>(std::min<size_t>(name.size(), sizeof(r.Name)));
  std::memcpy(r.Name, name.data(), r.NameLength);
  r.Pitch = static_cast<std::uint8_t>(font.GetPitch());
  r.Size = font.GetSize();
  r.Style = font.GetStyle();
  return r;
}

std::unique_ptr<ui::Font> FontFromRecord(const TRegFontRecord& record) {
  auto font = std::make_unique<ui::Font>();
  font->SetCharset(record.Charset);
  font->SetColor(static_cast<Color>(record.Color));
  // A damaged record cannot make us read past the name field.
  size_t n = std::min<size_t>(record.NameLength, sizeof(record.Name));
  font->SetName(AnsiToText(std::string_view(record.Name, n)));
  // A stored pitch above 2 has no enumerator, so it becomes Default instead of being cast blindly.
  font->SetPitch(record.Pitch <= 2 ? static_cast<ui::FontPitch>(record.Pitch) : ui::FontPitch::Default);
  font->SetSize(record.Size);
  // Keeps the low four style bits: a stored 0x1F becomes 0x0F.
  font->SetStyle(record.Style & 0x0F);
  return font;
}

// Closes the key of an operation on every way out, exceptions included.
class TQzRegManager::OpenedKey {
 public:
  // Guards must not be nested on one manager. They share its registry object, so opening a second
  // one closes the first one's key, and its destructor leaves the outer operation without an open
  // key.
  OpenedKey(TQzRegManager& owner, const std::wstring& sub_key, Access access)
      : owner_(owner), open_(owner.OpenSubKey(sub_key, access)) {}
  // Runs after a failed open too, so CloseSubKey must tolerate having no open key.
  ~OpenedKey() { owner_.CloseSubKey(); }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  explicit operator bool() const { return open_; }

 private:
  TQzRegManager& owner_;
  bool open_;
};

TQzRegManager::TQzRegManager(ui::Component* owner)
    : ui::Component(owner), FRegistry(std::make_unique<ui::Registry>(HKEY_CURRENT_USER)) {}

TQzRegManager::~TQzRegManager() = default;

// Keeps the enumerator and the registry object's root in step; assigning FRootKey alone would
// leave operations on the old root.
void TQzRegManager::SetRootKey(TQzRootKeys value) {
  FRootKey = value;
  FRegistry->SetRootKey(RootKeyHandle(value));
}

// An empty path selects the default key, so operations do not land directly on the root.
void TQzRegManager::SetKey(const std::wstring& value) { FKey = value.empty() ? std::wstring(kDefaultKey) : value; }

// Joins with exactly one added backslash where needed: Key "A\B" and sub-key "C" give "A\B\C", and
// "A\B\" gives the same. An empty sub-key means Key itself.
std::wstring TQzRegManager::GetKeyPath(const std::wstring& sub_key) const {
  if (sub_key.empty()) return FKey;
  if (FKey.empty() || FKey.back() == L'\\') return FKey + sub_key;
  return FKey + L"\\" + sub_key;
}

// Closes the previous key first, as the registry object is reused with a new access mask. The mask
// must be set before OpenKey, which uses it.
bool TQzRegManager::OpenSubKey(const std::wstring& sub_key, Access access) {
  FRegistry->CloseKey();
  // Reads ask for read access only, so they also work where the user may
  // not write (HKLM without elevation); writes ask for read and write.
  FRegistry->SetAccess(access == Access::Read ? KEY_READ : KEY_READ | KEY_WRITE);
  return FRegistry->OpenKey(GetKeyPath(sub_key), FAutoCreate);
}

void TQzRegManager::CloseSubKey() { FRegistry->CloseKey(); }

// Looks in the currently open key, so call it only between a successful OpenSubKey and
// CloseSubKey.
ui::RegDataType TQzRegManager::GetValueType(const std::wstring& name) const { return FRegistry->GetValueType(name); }

// Works by path with no key held open. An empty sub_key resolves to Key itself, which is then the
// key to be deleted.
bool TQzRegManager::DeleteSubKey(const std::wstring& sub_key) {
  FRegistry->CloseKey();
  return FRegistry->DeleteKey(GetKeyPath(sub_key));
}

bool TQzRegManager::DeleteValue(const std::wstring& sub_key, const std::wstring& name) {
  OpenedKey key(*this, sub_key, Access::Write);
  return key && FRegistry->DeleteValue(name);
}

bool TQzRegManager::GetValueNames(ui::StringList& names) {
  OpenedKey key(*this, L"", Access::Read);
  if (!key) return false;
  // Cleared only once the key is open, so on a false result the caller's list keeps its old
  // contents.
  names.Clear();
  for (auto& n : FRegistry->GetValueNames()) names.Add(std::move(n));
  return true;
}

bool TQzRegManager::GetKeyNames(ui::StringList& keys) {
  OpenedKey key(*this, L"", Access::Read);
  if (!key) return false;
  keys.Clear();
  for (auto& n : FRegistry->GetKeyNames()) keys.Add(std::move(n));
  return true;
}

bool TQzRegManager::SubKeyExists(const std::wstring& sub_key) {
  FRegistry->CloseKey();
  return FRegistry->KeyExists(GetKeyPath(sub_key));
}

bool TQzRegManager::ValueExists(const std::wstring& sub_key, const std::wstring& name) {
  OpenedKey key(*this, sub_key, Access::Read);
  return key && FRegistry->ValueExists(name);
}

ui::RegDataType TQzRegManager::ValueType(const std::wstring& sub_key, const std::wstring& name) {
  OpenedKey key(*this, sub_key, Access::Read);
  return key ? GetValueType(name) : ui::RegDataType::Unknown;
}

// Returns -1 when the key does not open or the value is not binary; otherwise the registry
// object's own result is passed on. ReadRecord relies on -1 as the failure mark.
int TQzRegManager::ReadBinaryData(const std::wstring& sub_key, const std::wstring& name, void* buffer,
                                  int buf_size) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::Binary) return -1;
  return FRegistry->ReadBinaryData(name, buffer, buf_size);
}

// The type must match exactly: an expandable string yields def here, just as a plain string does
// in ReadExpandString.
std::wstring TQzRegManager::ReadString(const std::wstring& sub_key, const std::wstring& name,
                                       const std::wstring& def) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::String) return def;
  return FRegistry->ReadString(name).value_or(def);
}

std::wstring TQzRegManager::ReadExpandString(const std::wstring& sub_key, const std::wstring& name,
                                             const std::wstring& def) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::ExpandString) return def;
  return FRegistry->ReadExpandString(name).value_or(def);
}

std::int32_t TQzRegManager::ReadInteger(const std::wstring& sub_key, const std::wstring& name, std::int32_t def) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::Integer) return def;
  return FRegistry->ReadInteger(name).value_or(def);
}

// Colours are stored as signed 32-bit integers. The casts keep the bit pattern, so system colours
// with the high bit set survive the round trip.
Color TQzRegManager::ReadColor(const std::wstring& sub_key, const std::wstring& name, Color def) {
  return static_cast<Color>(ReadInteger(sub_key, name, static_cast<std::int32_t>(def)));
}

bool TQzRegManager::ReadBool(const std::wstring& sub_key, const std::wstring& name, bool def) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::Integer) return def;
  auto v = FRegistry->ReadInteger(name);
  // Any nonzero integer counts as true, not just the 1 that WriteBool stores.
  return v ? *v != 0 : def;
}

// Shared by the float and date readers. A missing key or another type yields def, but a binary
// value that is not 8 bytes long throws RegistryError, so callers cannot count on def for damaged
// data. The guard closes the key during the unwind.
double TQzRegManager::ReadEightBytes(const std::wstring& sub_key, const std::wstring& name, double def) {
  OpenedKey key(*this, sub_key, Access::Read);
  if (!key || GetValueType(name) != ui::RegDataType::Binary) return def;
  if (FRegistry->GetDataSize(name) != static_cast<int>(sizeof(double)))
    throw ui::RegistryError("Invalid data size of value \"" + TextToUtf8(name) + "\"", ERROR_INVALID_DATA);
  double v = 0;
  FRegistry->ReadBinaryData(name, &v, sizeof(v));
  return v;
}

double TQzRegManager::ReadFloat(const std::wstring& sub_key, const std::wstring& name, double def) {
  return ReadEightBytes(sub_key, name, def);
}
TDateTime TQzRegManager::ReadDate(const std::wstring& sub_key, const std::wstring& name, TDateTime def) {
  return ReadEightBytes(sub_key, name, def);
}
TDateTime TQzRegManager::ReadTime(const std::wstring& sub_key, const std::wstring& name, TDateTime def) {
  return ReadEightBytes(sub_key, name, def);
}
TDateTime TQzRegManager::ReadDateTime(const std::wstring& sub_key, const std::wstring& name, TDateTime def) {
  return ReadEightBytes(sub_key, name, def);
}

bool TQzRegManager::ReadRecord(const std::wstring& sub_key, const std::wstring& name, void* record, int size) {
  // Zeroed up front, so bytes the read does not fill have a defined value. The buffer is
  // overwritten even on failure, so a default must be kept elsewhere, as ReadPoint and ReadRect
  // do.
  std::memset(record, 0, static_cast<size_t>(size));
  return ReadBinaryData(sub_key, name, record, size) != -1;
}

POINT TQzRegManager::ReadPoint(const std::wstring& sub_key, const std::wstring& name, POINT def) {
  std::int32_t v[2];
  if (!ReadRecord(sub_key, name, v, sizeof(v))) return def;
  return POINT{v[0], v[1]};
}

RECT TQzRegManager::ReadRect(const std::wstring& sub_key, const std::wstring& name, RECT def) {
  // The order left, top, right, bottom must match WriteRect.
  std::int32_t v[4];
  if (!ReadRecord(sub_key, name, v, sizeof(v))) return def;
  return RECT{v[0], v[1], v[2], v[3]};
}

// Without a stored record the result is def itself, or a new default font when def is null. A font
// created here belongs to the caller, so compare the result with def before deleting it.
ui::Font* TQzRegManager::ReadFont(const std::wstring& sub_key, const std::wstring& name, ui::Font* def) {
  TRegFontRecord record;
  if (ReadRecord(sub_key, name, &record, sizeof(record))) return FontFromRecord(record).release();
  return def ? def : new ui::Font();
}

void TQzRegManager::WriteString(const std::wstring& sub_key, const std::wstring& name, const std::wstring& value) {
  OpenedKey key(*this, sub_key, Access::Write);
  if (key) FRegistry->WriteString(name, value);
}

void TQzRegManager::WriteExpandString(const std::wstring& sub_key, const std::wstring& name,
                                     const std::wstring& value) {
  OpenedKey key(*this, sub_key, Access::Write);
  if (key) FRegistry->WriteExpandString(name, value);
}

// WriteBool and WriteColor go through here, so both are stored as integers, the type their readers
// require.
void TQzRegManager::WriteInteger(const std::wstring& sub_key, const std::wstring& name, std::int32_t value) {
  OpenedKey key(*this, sub_key, Access::Write);
  if (key) FRegistry->WriteInteger(name, value);
}

void TQzRegManager::WriteBool(const std::wstring& sub_key, const std::wstring& name, bool value) {
  WriteInteger(sub_key, name, value ? 1 : 0);
}

void TQzRegManager::WriteColor(const std::wstring& sub_key, const std::wstring& name, Color value) {
  WriteInteger(sub_key, name, static_cast<std::int32_t>(value));
}

// Stores the 8 raw bytes of the double, the size ReadEightBytes insists on. The date and time
// writers pass their value on whole: WriteDate does not strip the time part, nor WriteTime the
// day.
void TQzRegManager::WriteFloat(const std::wstring& sub_key, const std::wstring& name, double value) {
  WriteBinaryData(sub_key, name, &value, sizeof(value));
}
void TQzRegManager::WriteDate(const std::wstring& sub_key, const std::wstring& name, TDateTime value) {
  WriteFloat(sub_key, name, value);
}
void TQzRegManager::WriteTime(const std::wstring& sub_key, const std::wstring& name, TDateTime value) {
  WriteFloat(sub_key, name, value);
}
void TQzRegManager::WriteDateTime(const std::wstring& sub_key, const std::wstring& name, TDateTime value) {
  WriteFloat(sub_key, name, value);
}

// A key that does not open drops the write silently. This holds for all the writers, which return
// nothing to tell the caller.
void TQzRegManager::WriteBinaryData(const std::wstring& sub_key, const std::wstring& name, const void* buffer,
                                    int buf_size) {
  OpenedKey key(*this, sub_key, Access::Write);
  if (key) FRegistry->WriteBinaryData(name, buffer, buf_size);
}

void TQzRegManager::WritePoint(const std::wstring& sub_key, const std::wstring& name, POINT value) {
  // Copied into fixed 32-bit fields, so a point takes 8 bytes in the order x, y, as ReadPoint
  // expects.
  const std::int32_t v[2] = {value.x, value.y};
  WriteBinaryData(sub_key, name, v, sizeof(v));
}

void TQzRegManager::WriteRect(const std::wstring& sub_key, const std::wstring& name, RECT value) {
  const std::int32_t v[4] = {value.left, value.top, value.right, value.bottom};
  WriteBinaryData(sub_key, name, v, sizeof(v));
}

void TQzRegManager::WriteFont(const std::wstring& sub_key, const std::wstring& name, const ui::Font& value) {
  TRegFontRecord record = FontToRecord(value);
  WriteBinaryData(sub_key, name, &record, sizeof(record));
}

// Maps property names in form data to setters. RootKey arrives as an enumerator name, so these
// strings must stay as saved forms spell them, and a new root needs an entry here as well.
void RegisterRegManagerClass(ui::ClassRegistry& registry) {
  using V = const ui::PropValue&;
  registry.Register<TQzRegManager>(L"TQzRegManager", L"TComponent")
      .Prop<TQzRegManager>(L"AutoCreate", [](TQzRegManager& x, V v) { x.SetAutoCreate(v.AsBool()); })
      .Prop<TQzRegManager>(L"Key", [](TQzRegManager& x, V v) { x.SetKey(v.AsString()); })
      .Prop<TQzRegManager>(L"RootKey", [](TQzRegManager& x, V v) {
        x.SetRootKey(v.AsEnum<TQzRootKeys>({{L"HKeyClassesRoot", TQzRootKeys::HKeyClassesRoot},
                                             {L"HKeyCurrentUser", TQzRootKeys::HKeyCurrentUser},
                                             {L"HKeyLocalMachine", TQzRootKeys::HKeyLocalMachine},
                                             {L"HKeyUsers", TQzRootKeys::HKeyUsers},
                                             {L"HKeyPerformanceData", TQzRootKeys::HKeyPerformanceData},
                                             {L"HKeyCurrentConfig", TQzRootKeys::HKeyCurrentConfig},
                                             {L"HKeyDynData", TQzRootKeys::HKeyDynData}}));
      });
}

}  // namespace qrl
