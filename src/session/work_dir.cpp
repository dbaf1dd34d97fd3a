#include "session/work_dir.h"

#include <windows.h>

#include "components/lib_functions.h"
#include "core/text_functions.h"
#include "ui/handles.h"

namespace qrl {

namespace {

// Beyond this many numbers something else is wrong with the folder.
constexpr int kMaxWorkDirNumber = 100000;

// Creates every missing folder of `folder` (which ends in a backslash).
bool CreateParents(const std::wstring& folder) {
  // Skip the root: "C:\" or "\\server\share\".
  size_t from = 3;
  if (folder.size() > 2 && folder[0] == L'\\' && folder[1] == L'\\') {
    from = folder.find(L'\\', 2);
    if (from != std::wstring::npos) from = folder.find(L'\\', from + 1);
    if (from == std::wstring::npos) return false;
    ++from;
  }
  for (size_t end = folder.find(L'\\', from); end != std::wstring::npos;
       end = folder.find(L'\\', end + 1)) {
    const std::wstring part = folder.substr(0, end);
    if (!::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::wstring CreateWorkDir() {
  const std::wstring base = TempDir();
  // Without a temporary folder the name would land in the root of the
  // current drive.
  if (base.empty()) return {};
  bool parentsMade = false;
  for (int n = 0; n < kMaxWorkDirNumber;) {
    std::wstring candidate = JoinPath(base, L"qrl" + WideDecimal(n));
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
      ++n;  // taken, by a folder or a file of that name
    } else if (error == ERROR_PATH_NOT_FOUND && !parentsMade) {
      parentsMade = true;
      if (!CreateParents(base)) return {};
    } else {
      return {};
    }
  }
  return {};
}

bool DeleteFiles(const std::wstring& path, const std::wstring& mask) {
  std::wstring folder = path;
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  WIN32_FIND_DATAW found;
  ui::UniqueFind find(::FindFirstFileW((folder + mask).c_str(), &found));
  if (!find) return true;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (!::DeleteFileW((folder + found.cFileName).c_str())) return false;
  } while (::FindNextFileW(find.get(), &found));
  return true;
}

}  // namespace qrl
