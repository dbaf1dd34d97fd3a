#include "session/earlier_install.h"

#include "components/reg_manager.h"
#include "core/ide_versions.h"
#include "core/registration.h"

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

}  // namespace qrl
