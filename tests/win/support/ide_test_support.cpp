/*
 * Runs a command line for the tests and returns its exit code with everything it printed. Output
 * goes to a temporary file rather than a pipe, so the child cannot block on a full pipe while the
 * caller only waits. Tool paths are worked out from the running executable, not the current
 * folder.
 */
#include "win/support/ide_test_support.h"

#include "core/text_functions.h"
#include "ui/handles.h"

namespace qrl::test {

std::wstring IdeToolsFolder() {
  std::wstring path(32768, L'\0');
  // Cuts the buffer to the length returned; leftover zeros would otherwise stay in the string.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // build/win/tests/win_ide_tests.exe -> build/win/ide
  path = path.substr(0, path.find_last_of(L'\\'));
  path = path.substr(0, path.find_last_of(L'\\'));
  return JoinPath(path, L"ide");
}

std::wstring QrlideCommand() { return L"\"" + JoinPath(IdeToolsFolder(), L"qrlide.exe") + L"\""; }

RunResult RunProgram(const std::wstring& commandLine, const std::wstring& folder,
              const std::vector<std::wstring>& extraEnv) {
  RunResult result;
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  wchar_t outName[MAX_PATH + 1];
  GetTempFileNameW(temp, L"run", 0, outName);

  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  {
    // Closed at the end of this block, before the file is read back by name.
    ui::UniqueFile out(CreateFileW(outName, GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return result;

    // Left empty, the child inherits our environment; a block replaces it whole, so the current
    // variables are copied first.
    std::wstring env;
    if (!extraEnv.empty()) {
      wchar_t* block = GetEnvironmentStringsW();
      for (const wchar_t* p = block; *p; p += wcslen(p) + 1) env.append(p).push_back(L'\0');
      FreeEnvironmentStringsW(block);
      for (const auto& e : extraEnv) env.append(e).push_back(L'\0');
      // An empty entry ends the block: A=1\0B=2\0\0.
      env.push_back(L'\0');
    }

    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out.get();
    si.hStdError = out.get();
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write to its command line, hence the copy.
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
