/*
 * Reads and changes registry values and keys named by a root and a path without a leading
 * backslash, which each function adds itself. Each call opens its own ui::Registry with only the
 * access it asks for, so no state is shared between calls. Only WriteRegData creates keys.
 */
#include "engine/machine_state.h"

#include <windows.h>

#include "components/reg_manager.h"
#include "core/text_functions.h"
#include "ui/registry.h"

namespace qrl {

std::wstring RootName(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
}

std::optional<RegData> ReadRegData(RegistryRoot root, const std::wstring& key, const std::wstring& name) {
  ui::Registry reg(RootKeyHandle(root), KEY_READ);
  if (!reg.OpenKey(L"\\" + key, false)) return std::nullopt;
  return reg.ReadData(name);
}

void WriteRegData(RegistryRoot root, const std::wstring& key, const std::wstring& name, const RegData& data) {
  ui::Registry reg(RootKeyHandle(root), KEY_SET_VALUE);
  // OpenKey gives no error code, so every failure to open is reported as access denied.
  if (!reg.OpenKey(L"\\" + key, true))
    throw ui::RegistryError("Cannot open key", static_cast<long>(ERROR_ACCESS_DENIED));
  reg.WriteData(name, data);
}

bool DeleteRegValue(RegistryRoot root, const std::wstring& key, const std::wstring& name) {
  ui::Registry reg(RootKeyHandle(root), KEY_SET_VALUE);
  return reg.OpenKey(L"\\" + key, false) && reg.DeleteValue(name);
}

bool RegKeyExists(RegistryRoot root, const std::wstring& key) {
  ui::Registry reg(RootKeyHandle(root), KEY_READ);
  return reg.KeyExists(L"\\" + key);
}

std::vector<std::wstring> MissingKeys(RegistryRoot root, const std::wstring& key) {
  std::vector<std::wstring> missing;
  // Once one key is missing, those below it are added without asking the registry. With only A
  // present, A\B\C gives A\B, then A\B\C.
  for (const std::wstring& path : PathsDownTo(key, 0))
    if (!missing.empty() || !RegKeyExists(root, path)) missing.push_back(path);
  return missing;
}

bool DeleteEmptyRegKey(RegistryRoot root, const std::wstring& key) {
  ui::Registry reg(RootKeyHandle(root), KEY_READ);
  return reg.DeleteEmptyKey(L"\\" + key);
}

void BroadcastEnvironmentChange() {
  // The 5000 ms limit applies to each window, not to the whole broadcast.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
}

}  // namespace qrl
