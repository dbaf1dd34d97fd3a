// A message dialog component, the boxes it builds, and a driver that acts on
// a shown box from a timer, so no test waits for a person.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/qz_msg_dlg.h"
#include "ui/application.h"
#include "ui/controls/bit_btn.h"
#include "ui/controls/panel.h"
#include "ui/controls/rich_edit.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "ui/timer.h"

namespace qrl::test {

inline bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms) {
  ULONGLONG end = ::GetTickCount64() + limit_ms;
  while (!done()) {
    if (::GetTickCount64() > end) return false;
    ui::GetApplication().ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

class MsgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::GetApplication().ResetTerminated();
    dlg = std::make_unique<TQzMsgDlg>(nullptr);
  }
  void TearDown() override {
    // The boxes built are the application's; each ends through its release.
    for (ui::Form* box : built) box->Release();
    built.clear();
    ui::GetApplication().ProcessMessages();
    ui::GetApplication().ResetTerminated();
  }

  // Builds a box from the component's properties; it goes when the test ends.
  ui::Form* Build() {
    ui::Form* box = dlg->CreateDialogForm();
    built.push_back(box);
    return box;
  }

  template <class T>
  static T* Find(ui::Form& box, const wchar_t* name) {
    return dynamic_cast<T*>(box.FindComponent(name));
  }
  static std::vector<ui::BitBtn*> ButtonsLeftToRight(ui::Form& box) {
    std::vector<ui::BitBtn*> list;
    for (int i = 0; i < box.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<ui::BitBtn*>(box.Components(i))) list.push_back(b);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->Left() < b->Left(); });
    return list;
  }

  // Runs `call` (which shows a modal box); once the box shows, `act` runs on
  // it from a timer. A box still open after three seconds is closed with 99.
  int Drive(const std::function<int()>& call, const std::function<void(ui::Form&)>& act) {
    ui::Form* box = nullptr;
    dlg->OnShow = [&](ui::Component* sender) { box = dynamic_cast<ui::Form*>(sender); };
    ui::Timer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(100);
    timer.OnTimer = [&](ui::Component*) {
      if (!box) return;
      if (++ticks == 2) act(*box);
      if (ticks == 30) box->SetModalResult(99);
    };
    timer.SetEnabled(true);
    int result = call();
    timer.SetEnabled(false);
    dlg->OnShow = nullptr;
    return result;
  }

  static void PostKey(ui::Form& box, UINT vk, wchar_t ch) {
    HWND target = ::GetFocus();
    if (!target) target = box.Handle();
    if (vk) ::PostMessageW(target, WM_KEYDOWN, vk, 1);
    if (ch) ::PostMessageW(target, WM_CHAR, ch, 1);
  }

  std::unique_ptr<TQzMsgDlg> dlg;
  std::vector<ui::Form*> built;
};

}  // namespace qrl::test
