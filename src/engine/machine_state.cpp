#include "engine/machine_state.h"

#include <windows.h>

#include <memory>

#include "components/reg_manager.h"
#include "core/sha256.h"
#include "ui/file_io.h"
#include "ui/handles.h"
#include "ui/registry.h"

namespace qrl {

namespace {

// The path and each of its parents, outermost first, for a separator-joined path.
std::vector<std::wstring> PathsDownTo(const std::wstring& path, std::size_t rootLength) {
  std::vector<std::wstring> paths;
  std::size_t at = rootLength;
  while (at < path.size()) {
    std::size_t next = path.find(L'\\', at);
    if (next == std::wstring::npos) next = path.size();
    if (next > at) paths.push_back(path.substr(0, next));
    at = next + 1;
  }
  return paths;
}

}  // namespace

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
  for (const std::wstring& path : PathsDownTo(key, 0))
    if (!missing.empty() || !RegKeyExists(root, path)) missing.push_back(path);
  return missing;
}

bool DeleteEmptyRegKey(RegistryRoot root, const std::wstring& key) {
  ui::Registry reg(RootKeyHandle(root), KEY_READ);
  return reg.DeleteEmptyKey(L"\\" + key);
}

std::optional<std::uint64_t> FileSizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool DeleteFileWhenFree(const std::wstring& path, unsigned long* error) {
  for (int attempt = 0;; ++attempt) {
    if (::DeleteFileW(path.c_str())) return true;
    const DWORD code = ::GetLastError();
    if (code != ERROR_SHARING_VIOLATION || attempt == 20) {
      if (error) *error = code;
      return false;
    }
    ::Sleep(100);
  }
}

std::string FileDigest(const std::wstring& path) {
  ui::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  Sha256 hash;
  const auto buffer = std::make_unique_for_overwrite<char[]>(ui::kCopyBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer.get(), static_cast<DWORD>(ui::kCopyBlockSize), &got, nullptr)) return {};
    if (got == 0) return hash.FinishHex();
    hash.Update(buffer.get(), got);
  }
}

void BroadcastEnvironmentChange() {
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
}

std::vector<std::wstring> MissingFolders(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  // Below the drive ("C:\") or the share ("\\server\share\").
  std::size_t root = 0;
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    root = 3;
  } else if (path.rfind(L"\\\\", 0) == 0) {
    const std::size_t server = path.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? std::wstring::npos : path.find(L'\\', server + 1);
    root = share == std::wstring::npos ? path.size() : share + 1;
  } else {
    return {};
  }
  std::vector<std::wstring> missing;
  for (const std::wstring& p : PathsDownTo(path, root))
    if (!missing.empty() || !ui::FolderExists(p)) missing.push_back(p);
  return missing;
}

}  // namespace qrl
