/*
 * Wraps the system EDIT control. Properties are kept in members, so they can be set before a
 * window exists and are applied again when one is created; with a live window the setters also
 * send the matching message. Text changes come back as a command notification that ends in
 * OnChange.
 */
#include "ui/controls/edit.h"

namespace qrl::ui {

Edit::Edit(Component* owner) : WinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(0xFF000005);  // window background
}

void Edit::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
  style.Style |= ES_AUTOHSCROLL | ES_LEFT;
  if (read_only_) style.Style |= ES_READONLY;
  if (border_ == EditBorder::Single) style.ExStyle |= WS_EX_CLIENTEDGE;
}

void Edit::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"EDIT";
  params.OwnClass = false;
}

void Edit::HandleCreated() {
  // A new window starts with the system's own limit, so a stored one is sent again.
  if (max_length_ > 0) ::SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(max_length_), 0);
}

void Edit::SetReadOnly(bool v) {
  if (v == read_only_) return;
  read_only_ = v;
  if (HandleAllocated()) ::SendMessageW(Handle(), EM_SETREADONLY, v, 0);
}

void Edit::SetMaxLength(int v) {
  if (v == max_length_) return;
  max_length_ = v;
  // Zero tells the control to go back to its default limit, so negative values are sent as zero.
  if (HandleAllocated()) ::SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(v > 0 ? v : 0), 0);
}

void Edit::SetBorderStyle(EditBorder v) {
  if (v == border_) return;
  border_ = v;
  // The border is set through the window style at creation, so the window is made anew.
  RecreateWnd();
}

void Edit::SelectAll() {
  if (HandleAllocated()) ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void Edit::Change() {
  if (OnChange) OnChange(this);
}

void Edit::WndProc(Message& msg) {
  if (msg.Msg == CN_COMMAND && HIWORD(msg.WParam) == EN_CHANGE) {
    Change();
    return;
  }
  WinControl::WndProc(msg);
}

}  // namespace qrl::ui
