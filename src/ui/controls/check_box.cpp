/*
 * Implements a check box whose state lives in state_ and is copied to the window with BM_SETCHECK.
 * BS_3STATE doesn't change its mark by itself, so a click goes through Toggle.
 */
#include "ui/controls/check_box.h"

namespace qrl::ui {

CheckBox::CheckBox(Component* owner) : ButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void CheckBox::MakeWindowStyle(WindowStyle& style) const {
  ButtonControl::MakeWindowStyle(style);
  // The state is ours; the window only shows it.
  style.Style |= BS_3STATE;
  if (alignment_ == ui::Alignment::LeftJustify) style.Style |= BS_LEFTTEXT;
  if (word_wrap_) style.Style |= BS_MULTILINE;
}

// A new window starts unchecked, so the stored state is sent again after each creation, including
// the ones RecreateWnd causes.
void CheckBox::HandleCreated() {
  ButtonControl::HandleCreated();
  ::SendMessageW(handle_, BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

CheckState CheckBox::NextState(CheckState s, bool allowGrayed) {
  switch (s) {
    case CheckState::Unchecked: return allowGrayed ? CheckState::Grayed : CheckState::Checked;
    case CheckState::Checked: return CheckState::Unchecked;
    case CheckState::Grayed: break;
  }
  return CheckState::Checked;
}

void CheckBox::SetState(CheckState v) {
  if (v == state_) return;
  state_ = v;
  if (HandleAllocated()) ::SendMessageW(Handle(), BM_SETCHECK, static_cast<WPARAM>(v), 0);
  Invalidate();
}

void CheckBox::SetAllowGrayed(bool v) {
  allow_grayed_ = v;
  // Grayed is no longer reachable by clicking, so it falls back to unchecked.
  if (!v && state_ == CheckState::Grayed) SetState(CheckState::Unchecked);
}

void CheckBox::SetAlignment(ui::Alignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  // Alignment is a style bit read in MakeWindowStyle, hence the new window.
  if (HandleAllocated()) RecreateWnd();
}

void CheckBox::SetWordWrap(bool v) {
  if (v == word_wrap_) return;
  word_wrap_ = v;
  if (HandleAllocated()) RecreateWnd();
}

void CheckBox::Toggle() {
  // The state changes before Click, so a click handler reads the new one.
  SetState(NextState(state_, allow_grayed_));
  Click();
}

void CheckBox::WndProc(Message& msg) {
  if (msg.Msg == CN_COMMAND && HIWORD(msg.WParam) == BN_CLICKED) {
    Toggle();
    return;
  }
  ButtonControl::WndProc(msg);
}

}  // namespace qrl::ui
