/*
 * Implements a control without a window of its own: it invalidates its rectangle in the parent's
 * window and paints into a DC passed to PaintTo. A click is a left button press followed by a
 * release inside the control.
 */
#include "ui/graphic_control.h"

#include "ui/gdi/canvas.h"
#include "ui/win_control.h"

namespace qrl::ui {

GraphicControl::GraphicControl(Component* owner)
    : Control(owner), canvas_(std::make_unique<ui::Canvas>()) {}

GraphicControl::~GraphicControl() = default;

ui::Canvas& GraphicControl::GetCanvas() { return *canvas_; }

void GraphicControl::Invalidate() {
  if (parent_ && parent_->HandleAllocated()) {
    RECT r = BoundsRect();
    ::InvalidateRect(parent_->Handle(), &r, TRUE);
  }
}

void GraphicControl::Repaint() {
  Invalidate();
  if (parent_ && parent_->HandleAllocated()) ::UpdateWindow(parent_->Handle());
}

void GraphicControl::PaintTo(HDC dc) {
  canvas_->SetHandle(dc);
  canvas_->GetFont().Assign(GetFont());
  // The destructor gives the borrowed DC back even if Paint throws.
  struct Release {
    ui::Canvas& c;
    ~Release() { c.ReleaseHandle(); }
  } release{*canvas_};
  Paint();
}

void GraphicControl::WndProc(Message& msg) {
  switch (msg.Msg) {
    case WM_LBUTTONDOWN:
      mouse_down_ = true;
      break;
    case WM_LBUTTONUP: {
      bool was_down = mouse_down_;
      mouse_down_ = false;
      // The casts to short keep the sign: 0xFFFF is -1, left of or above the control, and so no
      // click.
      POINT p{static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))};
      RECT r{0, 0, Width(), Height()};
      Control::WndProc(msg);
      if (was_down && ::PtInRect(&r, p)) Click();
      return;
    }
    default:
      break;
  }
  Control::WndProc(msg);
}

}  // namespace qrl::ui
