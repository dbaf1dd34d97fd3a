// Forms with menus left to the application end with it at program exit, after
// the program's static objects; the program must still end cleanly.
#include <gtest/gtest.h>
#include <windows.h>

#include "win/ui/menus/menu_fixture.h"
#include "win/support/child_test.h"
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
  const auto end = ::qrl::testing::RunTestInChild(L"MenuExitTime.DISABLED_FormsWithMenusLeftToTheApplication");
  ASSERT_TRUE(end.started);
  EXPECT_EQ(end.wait, WAIT_OBJECT_0);
  EXPECT_EQ(end.exitCode, 0u);
}

}  // namespace
}  // namespace qrl::test
