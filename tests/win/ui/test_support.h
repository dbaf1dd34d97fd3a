// Shared helpers of the framework tests: message pumping with a bound, and a
// fixture that records error boxes instead of showing them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/application.h"

namespace qrl::ui::test {

// Handles messages until done() holds or about two seconds passed.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms = 2000) {
  ULONGLONG end = ::GetTickCount64() + limit_ms;
  while (!done()) {
    if (::GetTickCount64() > end) return false;
    GetApplication().ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetApplication().ResetTerminated();
    GetApplication().ShowErrorBox = [this](const std::wstring& text, const std::wstring& title) {
      errors.push_back(text);
      error_titles.push_back(title);
    };
  }
  void TearDown() override {
    GetApplication().ShowErrorBox = nullptr;
    GetApplication().ResetTerminated();
  }
  std::vector<std::wstring> errors;
  std::vector<std::wstring> error_titles;
};

}  // namespace qrl::ui::test
