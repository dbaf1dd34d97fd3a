#include "ide_test_support.h"

#include <fstream>
#include <iterator>

#include "core/text_functions.h"
#include "ui/handles.h"

namespace qrl::test {

std::wstring IdeToolsFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // build/win/tests/win_ide_tests.exe -> build/win/ide
  path = path.substr(0, path.find_last_of(L'\\'));
  path = path.substr(0, path.find_last_of(L'\\'));
  return JoinPath(path, L"ide");
}

std::wstring QrlideCommand() { return L"\"" + JoinPath(IdeToolsFolder(), L"qrlide.exe") + L"\""; }

ScratchFolder::ScratchFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  path_ = JoinPath(temp, name + L"-" + std::to_wstring(GetCurrentProcessId()));
  RemoveTree(path_);
  MakeFolder(path_);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::wstring ScratchFolder::operator/(const std::wstring& name) const {
  return JoinPath(path_, name);
}

void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  ui::UniqueFind find(FindFirstFileW(JoinPath(path, L"*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = JoinPath(path, name);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileW(full.c_str());
    } while (FindNextFileW(find.get(), &data));
  }
  find.reset();
  RemoveDirectoryW(path.c_str());
}

bool MakeFolder(const std::wstring& path) {
  if (Exists(path)) return true;
  const auto slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 2) MakeFolder(path.substr(0, slash));
  return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

void WriteText(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RunResult RunProgram(const std::wstring& commandLine, const std::wstring& folder,
              const std::vector<std::wstring>& extraEnv) {
  RunResult result;
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  wchar_t outName[MAX_PATH + 1];
  GetTempFileNameW(temp, L"run", 0, outName);

  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  {
    ui::UniqueFile out(CreateFileW(outName, GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return result;

    std::wstring env;
    if (!extraEnv.empty()) {
      wchar_t* block = GetEnvironmentStringsW();
      for (const wchar_t* p = block; *p; p += wcslen(p) + 1) env.append(p).push_back(L'\0');
      FreeEnvironmentStringsW(block);
      for (const auto& e : extraEnv) env.append(e).push_back(L'\0');
      env.push_back(L'\0');
    }

    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out.get();
    si.hStdError = out.get();
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                        env.empty() ? nullptr : env.data(), folder.c_str(), &si, &pi)) {
      DeleteFileW(outName);
      return result;
    }
    ui::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) TerminateProcess(process.get(), 99);
    GetExitCodeProcess(process.get(), &result.exitCode);
  }
  result.output = ReadBytes(outName);
  DeleteFileW(outName);
  return result;
}

}  // namespace qrl::test
