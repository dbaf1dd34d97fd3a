// A test of the setup's forms: the framework's test set-up, the setup's form
// classes registered, and the shared setup state fresh before and after each
// test.
#pragma once

#include "session/setup_state.h"
#include "setup/setup_classes.h"
#include "win/ui/test_support.h"

namespace qrl::test {

class SetupFormsTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterSetupClasses();
    GetSetupState() = SetupState{};
  }
  void TearDown() override {
    GetSetupState() = SetupState{};
    UiTest::TearDown();
  }
};

}  // namespace qrl::test
