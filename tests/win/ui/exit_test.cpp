// Forms left to the application are destroyed with it at program exit; the
// program must still end cleanly (the screen and the timers are still there).
#include <gtest/gtest.h>
#include <windows.h>

#include "win/support/child_test.h"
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
  const auto end = ::qrl::testing::RunTestInChild(L"ExitTime.DISABLED_FormsLeftToTheApplication");
  ASSERT_TRUE(end.started);
  EXPECT_EQ(end.wait, WAIT_OBJECT_0);
  EXPECT_EQ(end.exitCode, 0u);
}

}  // namespace
}  // namespace qrl::ui::test
