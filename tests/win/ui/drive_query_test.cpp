// Every form answers the end-to-end driver's question for the text of one of
// its windowless components, whatever layer the form belongs to.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/controls/label.h"
#include "ui/form.h"
#include "win/ui/test_support.h"

namespace qrl::ui::test {
namespace {

// The asking side, as the driver is: a window that takes the answer.
struct Asker {
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      tag = data->dwData;
      text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      return TRUE;
    }
    return ::DefWindowProcW(wnd, msg, wparam, lparam);
  }
  Asker() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QrlDriveQueryAsker";
    ::RegisterClassW(&wc);
    wnd = ::CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    tag = 0;
    text.clear();
  }
  ~Asker() { ::DestroyWindow(wnd); }
  // Asks `form` for the text of `name`; the form's answer.
  LRESULT Ask(Form& form, const wchar_t* name) const {
    const ATOM atom = ::GlobalAddAtomW(name);
    const LRESULT answer = ::SendMessageW(form.Handle(), ::RegisterWindowMessageW(L"QrlDriveQuery"),
                                          reinterpret_cast<WPARAM>(wnd), atom);
    ::GlobalDeleteAtom(atom);
    return answer;
  }
  HWND wnd = nullptr;
  static inline ULONG_PTR tag = 0;
  static inline std::wstring text;
};

class DriveQueryTest : public UiTest {};

TEST_F(DriveQueryTest, APlainFormSendsTheLabelsTextTaggedForTheDriver) {
  Form form(nullptr);
  auto* label = new Label(&form);
  label->SetParent(&form);
  label->SetName(L"LabAviso");
  label->SetCaption(L"Define a pasta de destino çã");
  Asker asker;
  ASSERT_NE(asker.wnd, nullptr);
  EXPECT_EQ(asker.Ask(form, L"LabAviso"), 1);
  EXPECT_EQ(Asker::tag, 0x51524C31u);  // "QRL1"
  EXPECT_EQ(Asker::text, L"Define a pasta de destino çã");
}

TEST_F(DriveQueryTest, AnUnknownNameIsAnsweredWithNothingSent) {
  Form form(nullptr);
  Asker asker;
  EXPECT_EQ(asker.Ask(form, L"LabNenhum"), 0);
  EXPECT_TRUE(Asker::text.empty());
  EXPECT_EQ(Asker::tag, 0u);
}

}  // namespace
}  // namespace qrl::ui::test
