/*
 * Implements the push button's reactions to clicks and dialog keys. Enter and Esc arrive as
 * CM_DIALOGKEY and end in the same Click as the mouse.
 */
#include "ui/controls/button.h"

#include "ui/form.h"

namespace qrl::ui {

Button::Button(Component* owner) : ButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void Button::MakeWindowStyle(WindowStyle& style) const {
  ButtonControl::MakeWindowStyle(style);
  style.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void Button::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  // Without a window the stored flag is enough, since MakeWindowStyle reads it at creation.
  if (HandleAllocated())
    ::SendMessageW(Handle(), BM_SETSTYLE, v ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::Click() {
  // The form's result is set first, so OnClick may still change it.
  if (modal_result_ != mrNone)
    if (Form* f = ParentForm()) f->SetModalResult(modal_result_);
  ButtonControl::Click();
}

void Button::WndProc(Message& msg) {
  if (msg.Msg == CM_DIALOGKEY) {
    // A focused button answers Enter even when it isn't the default one.
    bool hit = (msg.WParam == VK_RETURN && (default_ || Focused())) || (msg.WParam == VK_ESCAPE && cancel_);
    if (hit && CanFocus()) {
      Click();
      msg.Result = 1;
      return;
    }
  }
  ButtonControl::WndProc(msg);
}

}  // namespace qrl::ui
