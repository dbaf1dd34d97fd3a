// The installation record: what one installation changed on the machine, so
// that its uninstaller can undo exactly that. It lives in the installation
// folder as a versioned UTF-8 text (docs/install-record.md); a reinstallation
// reads it back and adds its own changes to it, so one record describes every
// installation into that folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

inline constexpr int kInstallRecordFormat = 1;
// File names beside the library in the installation folder.
inline constexpr const wchar_t* kInstallRecordFile = L"Desinstalar.rec";
inline constexpr const wchar_t* kUninstallerFile = L"Desinstalar.exe";

enum class RegRoot { CurrentUser, LocalMachine };

// Registry data as the registry holds it: its type and its bytes.
struct RegData {
  std::uint32_t type = 0;
  std::string bytes;
  bool operator==(const RegData&) const = default;
};
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegDword = 4;

// A string value as the registry stores it: UTF-16LE and one terminating NUL.
RegData StringData(std::wstring_view text, std::uint32_t type = kRegSz);
// The text of string data (REG_SZ or REG_EXPAND_SZ) whose bytes are exactly
// UTF-16LE code units and one terminating NUL; nothing for anything else.
std::optional<std::wstring> TextOf(const RegData& data);

enum class ValueKind {
  Whole,  // the setup's data replaced whatever was there
  List,   // ";"-separated entries: the setup added some to the old text
};

struct RecordedValue {
  RegRoot root = RegRoot::CurrentUser;
  std::wstring key;  // below the root, without a leading backslash
  std::wstring name;
  ValueKind kind = ValueKind::Whole;
  std::optional<RegData> before;  // nothing: the value did not exist
  RegData after;                  // what the setup wrote last
  // List values: the entries the setup added (as written, without ";").
  std::vector<std::wstring> entries;
  bool operator==(const RecordedValue&) const = default;
};

struct RecordedFile {
  std::wstring path;
  std::uint64_t size = 0;
  std::string sha256;  // of the bytes the setup wrote, lower-case hexadecimal
  // A file of that name was there before the setup first wrote it.
  bool existedBefore = false;
  bool operator==(const RecordedFile&) const = default;
};

struct RecordedKey {
  RegRoot root = RegRoot::CurrentUser;
  std::wstring path;
  bool operator==(const RecordedKey&) const = default;
};

struct InstallRecord {
  int ideVersion = 0;
  std::wstring installDir;
  std::wstring entryKey;  // the installed-programs entry, below ...\Uninstall
  // Made by the setup, in the order they were made (parents first).
  std::vector<std::wstring> folders;
  std::vector<RecordedKey> keys;
  std::vector<RecordedFile> files;
  std::vector<RecordedValue> values;

  // Each Add merges with what the record already holds for the same folder,
  // key, file or value (names compared without regard to case):
  // - a folder or key is kept once;
  // - a file keeps whether it existed before the first installation and
  //   takes the size and digest of the latest write;
  // - a value takes the latest data written; its old data stays the first
  //   installation's when nobody changed the value in between (the new old
  //   data is what the setup wrote last time), otherwise it becomes the data
  //   found now, less the setup's own entries for a list. A list's entries
  //   are those of every installation.
  void AddFolder(const std::wstring& path);
  void AddKey(const RecordedKey& key);
  void AddFile(const RecordedFile& file);
  // For a list, the entries are worked out from the old and new text.
  void AddValue(RecordedValue value);
  bool operator==(const InstallRecord&) const = default;
  bool Empty() const { return folders.empty() && keys.empty() && files.empty() && values.empty(); }
};

// The entries of `after` that `before` does not hold: what the setup added to
// a ";"-separated list (empty entries and entries already there do not count;
// compared without regard to case or surrounding blanks).
std::vector<std::wstring> AddedListEntries(std::wstring_view before, std::wstring_view after);

// `text` without the first occurrence of each of `entries` (without regard
// to case), the rest and its separators kept as they are. `removed` counts
// the entries found.
std::wstring RemoveListEntries(std::wstring_view text, const std::vector<std::wstring>& entries,
                               int* removed = nullptr);

// The record as its file holds it.
std::string FormatInstallRecord(const InstallRecord& record);

// Reads a record file. Refuses, with the reason in Portuguese for the log,
// anything that is not a whole record of a known format: a record cut short,
// a line of no known kind or with a wrong field, a path that is not a full
// path or that climbs with "..", a registry key outside the current user or
// the local machine.
struct InstallRecordRead {
  std::optional<InstallRecord> record;
  std::wstring error;
};
InstallRecordRead ReadInstallRecord(std::string_view bytes);

// The IDE version a destination's record file belongs to, when it is a
// sound record of another version than `version`: that installation's
// compiled units, package sources, record and uninstaller are there, and an
// installation for `version` would overwrite them. Nothing for a record of
// the same version, a damaged one (a new record is begun over it) or none.
std::optional<int> OtherVersionRecorded(std::string_view recordBytes, int version);

// Whether a path is a full path ("C:\..." or "\\server\share\...") below its
// root, with no empty, "." or ".." part and no "/", "?" or "*".
bool IsPlainFullPath(std::wstring_view path);
// The same for a destination folder in any of its forms: also a drive's
// root ("D:\") and a folder with a trailing backslash ("D:\QRL\"), as
// earlier setups wrote them.
bool IsPlainFullFolder(std::wstring_view path);

}  // namespace qrl
