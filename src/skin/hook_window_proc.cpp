#include "skin/hook_window_proc.h"

#include "skin/button_painters.h"
#include "skin/frame_painters.h"
#include "skin/page_control_painter.h"
#include "skin/skin_kinds.h"
#include "ui/win_control.h"

namespace qrl {

THookWindowProc::THookWindowProc(ui::Component* owner, ui::Control* control)
    : ui::Component(owner), FControl(control), FOrgWindowProc(control->WindowProc) {
  control->FreeNotification(this);
}

THookWindowProc::~THookWindowProc() { Unhook(); }

void THookWindowProc::Unhook() {
  if (FControl && FControl->WindowProc == Method()) FControl->WindowProc = FOrgWindowProc;
}

void THookWindowProc::Notification(ui::Component* component, ui::Operation operation) {
  ui::Component::Notification(component, operation);
  if (operation != ui::Operation::Remove || component != FControl || !FControl) return;
  // The control is going: its last messages reach its own method, and the
  // hook goes first.
  Unhook();
  FControl = nullptr;
  Release();  // nothing of this object may be touched after this
}

bool THookWindowProc::IsHooked(const ui::Control& control) {
  return control.WindowProc.Code == &ui::WndMethod::Invoke<THookWindowProc, &THookWindowProc::HookWndProc>;
}

bool THookWindowProc::IsSkinMessage(UINT msg) {
  switch (msg) {
    case WM_DESTROY:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_NCPAINT:
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case ui::CM_PARENTCOLORCHANGED:
    case ui::CM_ENABLEDCHANGED:
    case ui::CM_TEXTCHANGED:
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
    case ui::CM_EXIT:
      return true;
    default:
      return false;
  }
}

void THookWindowProc::HookWndProc(ui::Message& msg) {
  if (!IsSkinMessage(msg.Msg)) {
    FOrgWindowProc(msg);
    return;
  }
  try {
    HandleMessage(msg);
  } catch (...) {
    // A skinned control must behave as an unskinned one would have, apart
    // from its look: whatever failed is dropped here on purpose.
  }
}

void THookWindowProc::HandleMessage(ui::Message& msg) {
  if (msg.Msg == WM_PAINT && msg.WParam == 0 && PainterCoversClientArea(PainterFor(*FControl))) {
    // The control's own painting would be hidden entirely: the update region
    // is only validated, and the skin paints the whole client area.
    if (auto* wc = dynamic_cast<ui::WinControl*>(FControl); wc && wc->HandleAllocated()) {
      PAINTSTRUCT ps;
      ::BeginPaint(wc->Handle(), &ps);
      ::EndPaint(wc->Handle(), &ps);
    }
    msg.Result = 0;
    FMsg = msg.Msg;
    PaintControl();
    return;
  }
  if (msg.Msg == WM_LBUTTONDOWN && IsComboBoxControl(*FControl)) {
    // Show the drop-down button pressed before the list opens.
    FLButtonDown = true;
    PaintComboBox(*this);
  }
  FOrgWindowProc(msg);
  FMsg = msg.Msg;
  switch (msg.Msg) {
    case WM_DESTROY:
      // A window recreated under the hook keeps it; a control that goes
      // releases its hook before its window goes (see Notification).
      return;
    case BM_SETSTATE:
      if (FMouseOver || FPressed) PaintControl();
      return;
    case WM_KEYDOWN:
      if (msg.WParam == VK_SPACE && !FPressed) {
        FPressed = true;
        PaintControl();
      }
      return;
    case WM_KEYUP:
      if (msg.WParam == VK_SPACE) {
        FPressed = false;
        PaintControl();
      }
      return;
    case WM_MOUSEMOVE:
      if (FControl->Enabled() && (IsComboBoxControl(*FControl) || IsPageControl(*FControl))) PaintControl();
      return;
    case WM_LBUTTONDOWN:
      FLButtonDown = true;
      PaintControl();
      return;
    case WM_LBUTTONUP:
      FLButtonDown = false;
      PaintControl();
      return;
    case ui::CM_ENABLEDCHANGED:
      if (msg.WParam == 0) FMouseOver = false;
      PaintControl();
      return;
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
      if (FControl->Enabled()) {
        FMouseOver = msg.Msg == ui::CM_MOUSEENTER;
        PaintControl();
      }
      return;
    default:  // focus, paint, check state, parent colour, text, exit
      PaintControl();
      return;
  }
}

void THookWindowProc::PaintControl() {
  // Painters draw on the control's window; without one there is nothing to do.
  auto* wc = dynamic_cast<ui::WinControl*>(FControl);
  if (!wc || !wc->HandleAllocated()) return;
  switch (PainterFor(*FControl)) {
    case SkinPainter::EditFrame: PaintEditFrame(*this); break;
    case SkinPainter::BitBtn: PaintBitBtn(*this); break;
    case SkinPainter::Button: PaintButton(*this); break;
    case SkinPainter::CheckBox: PaintCheckBox(*this); break;
    case SkinPainter::GroupBox: PaintGroupBox(*this); break;
    case SkinPainter::ProgressBar: PaintProgressBar(*this); break;
    case SkinPainter::PageControl: PaintPageControl(*this); break;
    case SkinPainter::ComboBox: PaintComboBox(*this); break;
    case SkinPainter::None: break;
  }
}

}  // namespace qrl
