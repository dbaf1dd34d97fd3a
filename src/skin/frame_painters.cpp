/*
 * Draws flat frames over controls that have already handled the message themselves, and adds the
 * arrow button of combo boxes and the caption of group boxes. Frames of edits and progress bars go
 * on a whole-window canvas, because they lie at the window's outer edge; the combo button and the
 * group box use client coordinates. The hook's FMsg decides whether group boxes and progress bars
 * are drawn at all.
 */
#include "skin/frame_painters.h"

#include "core/skin_colors.h"
#include "skin/control_canvas.h"
#include "skin/hook_window_proc.h"
#include "skin/primitives.h"
#include "skin/skin_kinds.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/progress_bar.h"
#include "ui/dpi.h"

namespace qrl {

void PaintEditFrame(THookWindowProc& hook) {
  auto& control = dynamic_cast<ui::WinControl&>(*hook.FControl);
  const bool clientEdge = (::GetWindowLongPtrW(control.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
  if (!IsComboBoxControl(control) && !clientEdge) return;
  const TQzEditColors& c = CurrentSkinColors().Edit;
  ui::Canvas canvas;
  OpenWindowCanvas(canvas, control);
  const SkinScale px(control);
  RECT r{0, 0, control.Width(), control.Height()};
  canvas.GetPen().SetColor(control.Enabled() ? c.Border : c.BorderDisable);
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  r = px.Frame(canvas, r);
  // The rest of the system's sunken edge, in the control's colour.
  canvas.GetPen().SetColor(control.GetColor());
  // Covers what px.Frame left of the edge: at 96 DPI SM_CXEDGE is 2 and px(1) is 1, so one more
  // outline is drawn.
  for (int k = ui::SystemMetricForDpi(SM_CXEDGE, px.Dpi()) - px(1); k > 0; --k) {
    canvas.Rectangle(r);
    r = Deflated(r, 1);
  }
}

void PaintComboBox(THookWindowProc& hook) {
  PaintEditFrame(hook);
  auto* combo = dynamic_cast<ui::CustomComboBox*>(hook.FControl);
  if (!combo || combo->Style() == ui::ComboStyle::Simple) return;
  ui::Canvas canvas;
  OpenClientCanvas(canvas, *combo);
  const SkinScale px(*combo);
  RECT button = Deflated(combo->ClientRect(), px(2));
  button.left = button.right - ui::SystemMetricForDpi(SM_CXHTHUMB, px.Dpi());
  POINT cursor{};
  ::GetCursorPos(&cursor);
  cursor = combo->ScreenToClient(cursor);
  // A drop-down list lights its button wherever the pointer is over the control; the other styles
  // need the pointer on the button itself, which is why the hook repaints combo boxes on each
  // mouse move while they are enabled.
  const bool hot = hook.FMouseOver && (::PtInRect(&button, cursor) || combo->Style() == ui::ComboStyle::DropDownList);
  PaintArrowButton(canvas, button, combo->Enabled(), hot, hook.FLButtonDown, adDown, 1, px.Dpi());
}

void PaintGroupBox(THookWindowProc& hook) {
  switch (hook.FMsg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
      return;
    default:
      break;
  }
  auto& group = dynamic_cast<ui::WinControl&>(*hook.FControl);
  const TQzGroupColors& c = CurrentSkinColors().Group;
  ui::Canvas canvas;
  OpenClientCanvas(canvas, group);
  const SkinScale px(group);
  canvas.GetFont().Assign(group.GetFont());
  const int h = canvas.TextHeight(L"H");
  RECT r = group.ClientRect();
  canvas.GetBrush().SetColor(group.GetColor());
  canvas.FillRect(RECT{r.left, r.top, r.right, r.top + h});
  // Puts the frame's top line through the middle of the caption: a text height of 13 gives an
  // offset of 5. The caption has to be drawn after the frame for this reason.
  r.top += h / 2 - 1;
  // Erase the control's own etched frame, then draw the skin's.
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  canvas.GetPen().SetColor(group.GetColor());
  canvas.Rectangle(r);
  r = Deflated(r, 1);
  canvas.Rectangle(r);
  canvas.GetPen().SetColor(group.Enabled() ? c.Border : c.BorderDisable);
  px.Frame(canvas, r);
  if (!group.Enabled())
    canvas.GetFont().SetColor(c.TextDisable);
  else if (c.Text != clNone)
    canvas.GetFont().SetColor(c.Text);
  canvas.GetBrush().SetColor(group.GetColor());
  RECT caption = group.ClientRect();
  caption.left += px(8);
  caption.right -= px(8);
  canvas.DrawText(group.Text(), caption, DT_SINGLELINE | DT_END_ELLIPSIS);
}

void PaintProgressBar(THookWindowProc& hook) {
  auto& bar = dynamic_cast<ui::WinControl&>(*hook.FControl);
  if (hook.FMsg == WM_PAINT) {
    // Counts paints up to 2, and another message sets the count back to 0. The first WM_PAINT
    // after a reset gives 1 and draws the frame; the second gives 2 and draws nothing, as do later
    // ones until the next reset. The Tag of a skinned bar therefore cannot hold other data.
    if (bar.Tag() < 2) bar.SetTag(bar.Tag() + 1);
  } else {
    bar.SetTag(0);
  }
  if (bar.Tag() >= 2) return;
  ui::Canvas canvas;
  OpenWindowCanvas(canvas, bar);
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  canvas.GetPen().SetColor(CurrentSkinColors().ProgressBar.Border);
  SkinScale(bar).Frame(canvas, RECT{0, 0, bar.Width(), bar.Height()});
}

}  // namespace qrl
