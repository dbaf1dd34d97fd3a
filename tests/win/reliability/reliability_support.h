// Fixtures of the reliability tests: a write-fault hook scoped to a test, the
// state of a folder's files, and the setup's work folders in the temporary
// folder.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "components/lib_functions.h"
#include "win/support/scratch_folder.h"
#include "ui/write_faults.h"

namespace qrl::reliability {

// Installs a hook for the life of the object and removes it after.
class ScopedWriteFault {
 public:
  explicit ScopedWriteFault(ui::WriteFaultHook hook) : previous_(ui::SetWriteFaultHook(std::move(hook))) {}
  ~ScopedWriteFault() { ui::SetWriteFaultHook(std::move(previous_)); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

 private:
  ui::WriteFaultHook previous_;
};

inline std::wstring Upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(::towupper(c));
  return text;
}

// True when `path` lies in `folder` (compared without regard to case).
inline bool InFolder(const std::wstring& path, const std::wstring& folder) {
  const std::wstring p = Upper(path), f = Upper(folder) + L"\\";
  return p.rfind(f, 0) == 0;
}

// Every file of a folder (not its sub-folders) with its bytes, by upper-cased name.
inline std::map<std::wstring, std::string> FolderContents(const std::wstring& folder) {
  std::map<std::wstring, std::string> files;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    files[Upper(found.cFileName)] = testing::ReadBytes(folder + L"\\" + found.cFileName);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return files;
}

// The qrl<N> folders of the temporary folder.
inline std::set<std::wstring> WorkFolders() {
  std::set<std::wstring> folders;
  const std::wstring temp = TempDir();
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((temp + L"qrl*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return folders;
  do {
    const std::wstring name = found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.size() < 4) continue;
    if (name.find_first_not_of(L"0123456789", 3) == std::wstring::npos) folders.insert(Upper(name));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return folders;
}

// A block of distinct bytes, so that a file cut or mixed at any point differs.
inline std::string Pattern(char tag, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(tag + (i * 7 + i / 251) % 61);
  return bytes;
}

}  // namespace qrl::reliability
