/*
 * Builds on the system BUTTON class with the group box style and paints the whole client area in
 * the control's own colour when asked to erase.
 */
#include "ui/controls/group_box.h"

namespace qrl::ui {

GroupBox::GroupBox(Component* owner) : WinControl(owner) { SetParentColor(true); }

void GroupBox::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style |= BS_GROUPBOX;
}

void GroupBox::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"BUTTON";
  params.OwnClass = false;
}

void GroupBox::WndProc(Message& msg) {
  if (msg.Msg == WM_ERASEBKGND) {
    RECT r;
    ::GetClientRect(Handle(), &r);
    ::FillRect(reinterpret_cast<HDC>(msg.WParam), &r, ColorBrush());
    // Nonzero tells the system that the background is done, so it does not erase again.
    msg.Result = 1;
    return;
  }
  WinControl::WndProc(msg);
}

}  // namespace qrl::ui
