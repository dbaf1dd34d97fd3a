/*
 * Wraps the system BUTTON class and routes both mouse clicks and caption accelerators into the
 * virtual Click, so derived buttons override one method for either source.
 */
#include "ui/controls/button_control.h"

namespace qrl::ui {

ButtonControl::ButtonControl(Component* owner) : WinControl(owner) { SetTabStop(true); }

void ButtonControl::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
}

void ButtonControl::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"BUTTON";
  params.OwnClass = false;
}

void ButtonControl::WndProc(Message& msg) {
  switch (msg.Msg) {
    case CN_COMMAND:
      if (HIWORD(msg.WParam) == BN_CLICKED) {
        Click();
        return;
      }
      break;
    case CM_DIALOGCHAR:
      // A button that can't take the focus leaves the character unhandled, and Result stays
      // untouched for the base.
      if (IsAccel(static_cast<wchar_t>(msg.WParam), Caption()) && CanFocus()) {
        SetFocus();
        Click();
        msg.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  WinControl::WndProc(msg);
}

}  // namespace qrl::ui
