// Forms left to the application are destroyed with it at program exit; the
// program must still end cleanly (the screen and the timers are still there).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace qrl::ui::test {
namespace {

// Run only as the child process of the test below.
TEST(ExitTime, DISABLED_FormsLeftToTheApplication) {
  for (int i = 0; i < 3; ++i) {
    auto* f = new Form(&GetApplication());
    new Timer(f);
    auto* b = new Button(f);
    b->SetParent(f);
    f->Show();
  }
  GetApplication().ProcessMessages();
}

TEST(ExitTime, ProgramEndsCleanlyWithFormsLeftToTheApplication) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(self) +
                     L"\" --gtest_filter=ExitTime.DISABLED_FormsLeftToTheApplication --gtest_also_run_disabled_tests";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // A crash in the child ends it at once instead of waiting for a debugger.
  const UINT old_mode = ::SetErrorMode(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  const BOOL started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &si, &pi);
  ::SetErrorMode(old_mode);
  ASSERT_TRUE(started);
  DWORD wait = ::WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0xDEAD;
  ::GetExitCodeProcess(pi.hProcess, &code);
  if (wait != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(wait, WAIT_OBJECT_0);
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace qrl::ui::test
