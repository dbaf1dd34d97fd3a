// One test of this very program run in a child process, for what only shows
// at the end of a process (objects destroyed at exit). The test is usually a
// DISABLED_ one, so that the ordinary run leaves it out.
#pragma once

#include <windows.h>

#include <string>

namespace qrl::testing {

struct ChildTestEnd {
  bool started = false;
  DWORD wait = WAIT_FAILED;  // WAIT_OBJECT_0 when the child ended in time
  DWORD exitCode = 0xDEAD;
};

// Runs `filter` (Suite.Test) of this program without a window and waits up
// to `limitMs`; a child still running then is ended.
inline ChildTestEnd RunTestInChild(const std::wstring& filter, DWORD limitMs = 60000) {
  ChildTestEnd end;
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter + L" --gtest_also_run_disabled_tests";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // A crash in the child ends it at once instead of waiting for a debugger.
  const UINT oldMode = ::SetErrorMode(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  end.started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &si, &pi) != FALSE;
  ::SetErrorMode(oldMode);
  if (!end.started) return end;
  end.wait = ::WaitForSingleObject(pi.hProcess, limitMs);
  ::GetExitCodeProcess(pi.hProcess, &end.exitCode);
  if (end.wait != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return end;
}

}  // namespace qrl::testing
