// THookWindowProc: the object that sits in a skinned control's WindowProc.
// It lets the control handle each message first, then repaints the control
// with the painter of its kind after the messages that change its look, and
// keeps the mouse and keyboard state the painters need. It watches its
// control: when the control goes, the hook gives the window method back and
// releases itself; when the hook goes first (with the skin manager that owns
// it), it gives the method back too.
#pragma once

#include <windows.h>

#include "ui/component.h"
#include "ui/control.h"
#include "ui/messages.h"

namespace qrl {

class THookWindowProc : public ui::Component {
 public:
  // Owned by the skin manager; does not hook by itself (see TQzSkinPlus).
  THookWindowProc(ui::Component* owner, ui::Control* control);
  ~THookWindowProc() override;
  std::wstring_view ClassName() const override { return L"THookWindowProc"; }

  void Notification(ui::Component* component, ui::Operation operation) override;

  // The control's window method while hooked.
  void HookWndProc(ui::Message& msg);
  static bool IsSkinMessage(UINT msg);
  void HandleMessage(ui::Message& msg);
  // Paints the control with the painter of its kind (nothing for other kinds).
  void PaintControl();

  // This hook's window method, and whether a control is hooked by any hook
  // (only the code part is compared).
  ui::WndMethod Method() { return ui::WndMethod::Of<THookWindowProc, &THookWindowProc::HookWndProc>(this); }
  static bool IsHooked(const ui::Control& control);

  // Derived states the painters use.
  bool IsPressed() const { return (FLButtonDown && FMouseOver) || FPressed; }
  bool IsHot() const { return FMouseOver; }

  ui::Control* FControl = nullptr;
  bool FLButtonDown = false;
  bool FMouseOver = false;
  UINT FMsg = 0;
  ui::WndMethod FOrgWindowProc;
  bool FPressed = false;

 private:
  // Puts the control's own window method back, when this hook still holds it.
  void Unhook();
};

}  // namespace qrl
