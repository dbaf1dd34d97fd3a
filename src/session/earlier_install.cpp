#include "session/earlier_install.h"

#include "components/reg_manager.h"
#include "core/ide_versions.h"
#include "core/install_record.h"
#include "core/install_record_file.h"
#include "core/registration.h"
#include "core/text_functions.h"
#include "ui/file_io.h"

namespace qrl {

std::wstring ReadEarlierInstallDir(TQzRegManager& reg, int version) {
  if (!HasRow(version)) return {};  // no IDE key to read
  const std::wstring key = IdeKeyPath(version);
  reg.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  reg.SetKey(key);
  std::wstring folder = reg.ReadString(L"", kPathQrlValue, L"");
  reg.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  reg.SetKey(key);
  if (folder.empty()) folder = reg.ReadString(L"", kPathQrlValue, L"");
  return folder;
}

std::optional<int> OtherVersionInstalledIn(const std::wstring& folder, int version) {
  // A record is a few hundred kilobytes at most.
  constexpr std::size_t kMaxRecordBytes = 64u << 20;
  const std::wstring path = JoinPath(folder, kInstallRecordFile);
  if (!ui::FileExists(path)) return std::nullopt;
  try {
    return OtherVersionRecorded(ui::ReadFileBytes(path, kMaxRecordBytes), version);
  } catch (const ui::FileError&) {
    return std::nullopt;  // unreadable: the copy stage meets it, or begins a new record
  }
}

}  // namespace qrl
