#include "ui/processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "core/text_functions.h"
#include "ui/handles.h"

namespace qrl::ui {

namespace {

// The full path of the process's program; empty with `error` set when it
// cannot be read.
std::wstring ProgramPath(DWORD id, unsigned long& error) {
  // Limited query rights are granted for the user's own processes, elevated
  // ones included.
  UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) {
    error = ::GetLastError();
    return {};
  }
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
    error = ::GetLastError();
    return {};
  }
  path.resize(size);
  return path;
}

}  // namespace

std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName) {
  std::vector<ProcessImage> found;
  // A snapshot handle is closed like a file's (and is invalid in the same way).
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    if (!TextEquals(entry.szExeFile, exeName)) continue;
    ProcessImage image;
    image.id = entry.th32ProcessID;
    image.path = ProgramPath(entry.th32ProcessID, image.error);
    found.push_back(std::move(image));
  }
  return found;
}

}  // namespace qrl::ui
