#include "ui/processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "core/ordinal_case.h"
#include "ui/handles.h"
#include "ui/system_exports.h"

namespace qrl::ui {

namespace {

using QueryImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);

QueryImageNameFn QueryImageName() {
  static const auto query = SystemFunction<QueryImageNameFn>(L"kernel32.dll", "QueryFullProcessImageNameW");
  return query;
}

// Before Windows Vista: the path of the process's first module, its
// program, from a snapshot of its modules.
std::wstring FirstModulePath(DWORD id, unsigned long& error) {
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id));
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  if (!snapshot || !::Module32FirstW(snapshot.get(), &module)) {
    error = ::GetLastError();
    return {};
  }
  return module.szExePath;
}

// The full path of the process's program; empty with `error` set when it
// cannot be read.
std::wstring ProgramPath(DWORD id, ImagePathWay way, unsigned long& error) {
  const QueryImageNameFn queryImageName = QueryImageName();
  if (way == ImagePathWay::ModuleSnapshot || !queryImageName) return FirstModulePath(id, error);
  // Limited query rights are granted for the user's own processes, elevated
  // ones included.
  UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) {
    error = ::GetLastError();
    return {};
  }
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!queryImageName(process.get(), 0, path.data(), &size)) {
    error = ::GetLastError();
    return {};
  }
  path.resize(size);
  return path;
}

}  // namespace

std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName) {
  return ProcessesNamed(exeName, QueryImageName() ? ImagePathWay::Query : ImagePathWay::ModuleSnapshot);
}

std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName, ImagePathWay way) {
  std::vector<ProcessImage> found;
  // A snapshot handle is closed like a file's (and is invalid in the same way).
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    if (!EqualsOrdinalNoCase(entry.szExeFile, exeName)) continue;
    ProcessImage image;
    image.id = entry.th32ProcessID;
    image.path = ProgramPath(entry.th32ProcessID, way, image.error);
    found.push_back(std::move(image));
  }
  return found;
}

}  // namespace qrl::ui
