// The installation record: what one installation changed on the machine, so
// that its uninstaller can undo exactly that, and how a reinstallation's
// changes merge into it (its file: core/install_record_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/registry_data.h"
#include "core/registry_root.h"

namespace qrl {

enum class ValueKind {
  Whole,  // the setup's data replaced whatever was there
  List,   // ";"-separated entries: the setup added some to the old text
};

struct RecordedValue {
  RegistryRoot root = RegistryRoot::CurrentUser;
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
  RegistryRoot root = RegistryRoot::CurrentUser;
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

}  // namespace qrl
