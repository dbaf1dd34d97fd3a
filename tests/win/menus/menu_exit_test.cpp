// Forms with menus left to the application end with it at program exit, after
// the program's static objects; the program must still end cleanly.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "menu_fixture.h"
#include "ui/application.h"

namespace qrl::test {
namespace {

// Run only as the child process of the test below.
TEST(MenuExitTime, DISABLED_FormsWithMenusLeftToTheApplication) {
  for (int i = 0; i < 3; ++i) {
    auto* f = new ui::Form(&ui::GetApplication());
    auto* parts = new MenuFormParts;  // its handlers live as long as the form
    parts->Load(*f);
    f->Show();
  }
  ui::GetApplication().ProcessMessages();
}

TEST(MenuExitTime, ProgramEndsCleanlyWithMenuFormsLeftToTheApplication) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(self) +
                     L"\" --gtest_filter=MenuExitTime.DISABLED_FormsWithMenusLeftToTheApplication"
                     L" --gtest_also_run_disabled_tests";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // A crash in the child ends it at once instead of waiting for a debugger.
  const UINT old_mode = ::SetErrorMode(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  const BOOL started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &si, &pi);
  ::SetErrorMode(old_mode);
  ASSERT_TRUE(started);
  const DWORD wait = ::WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0xDEAD;
  ::GetExitCodeProcess(pi.hProcess, &code);
  if (wait != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(wait, WAIT_OBJECT_0);
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace qrl::test
