// Shared helpers of the framework tests: message pumping with a bound, the
// texts of a form's multi-line edit windows, and a fixture that records error
// boxes instead of showing them.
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

struct MultiLineEdit {
  HWND window;
  std::wstring text;  // as the window holds it
};

// The multi-line EDIT windows below `form`, with the text each one holds.
inline std::vector<MultiLineEdit> MultiLineEdits(HWND form) {
  std::vector<MultiLineEdit> found;
  ::EnumChildWindows(
      form,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t cls[32] = {};
        ::GetClassNameW(child, cls, 32);
        if (::lstrcmpiW(cls, L"Edit") != 0 || !(::GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE)) return TRUE;
        const int length = ::GetWindowTextLengthW(child);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(child, text.data(), length + 1)));
        reinterpret_cast<std::vector<MultiLineEdit>*>(data)->push_back({child, text});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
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
