/*
 * Draws the client area of push buttons, bit buttons and check boxes on a canvas opened from the
 * control's window, so a repaint can follow other messages as well as WM_PAINT.
 * THookWindowProc::PaintControl chooses the painter once the window exists; the painter reads the
 * mouse and key flags from the hook and the rest from the control. StateOf turns these into one
 * state and ByState picks the colour for it. Both button painters lay down the shared face before
 * adding their own content.
 */
#include "skin/button_painters.h"

#include "core/skin_colors.h"
#include "skin/control_canvas.h"
#include "skin/hook_window_proc.h"
#include "skin/primitives.h"
#include "ui/controls/bit_btn.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/gdi/bitmap.h"

namespace qrl {

namespace {

enum class ButtonState { Disabled, Pressed, Hot, Normal };

// The order of the tests sets the priority: disabled wins over pressed, and pressed over hot. A
// held mouse button counts as pressed only while the pointer is over the control, so dragging away
// gives Normal, whereas a held space bar gives Pressed wherever the pointer is.
ButtonState StateOf(const THookWindowProc& hook) {
  if (!hook.FControl->Enabled()) return ButtonState::Disabled;
  if (hook.IsPressed()) return ButtonState::Pressed;
  if (hook.IsHot()) return ButtonState::Hot;
  return ButtonState::Normal;
}

template <class T>
T ByState(ButtonState s, T disabled, T pressed, T hot, T normal) {
  switch (s) {
    case ButtonState::Disabled: return disabled;
    case ButtonState::Pressed: return pressed;
    case ButtonState::Hot: return hot;
    default: return normal;
  }
}

// Face, frame, default ring, focus rectangle and font of both button
// painters; returns the canvas ready for the caption or glyph.
void PaintButtonFace(ui::Canvas& canvas, THookWindowProc& hook, ui::WinControl& control, bool isDefault) {
  const TQzButtonColors& c = CurrentSkinColors().Button;
  const ButtonState s = StateOf(hook);
  const SkinScale px(control);
  RECT r = control.ClientRect();
  if (s == ButtonState::Disabled)
    PaintGradient(canvas, r, gsVertical, c.FaceDisable, c.FaceDisable);
  else
    PaintGradient(canvas, r, gsSplit, ByState(s, c.Light, c.LightPress, c.LightOn, c.Light),
                  ByState(s, c.Face, c.FacePress, c.FaceOn, c.Face));
  canvas.GetPen().SetColor(ByState(s, c.BorderDisable, c.BorderPress, c.BorderOn, c.Border));
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  // Frame returns the rectangle inside the border, so the default ring nests within it. The ring's
  // own result is dropped, and the focus rectangle steps in by px(1) to clear it: at 96 DPI the
  // border lies at offset 0, the ring at 1 and the focus rectangle at 2.
  r = px.Frame(canvas, r);
  if (isDefault && control.Enabled()) {
    canvas.GetPen().SetColor(c.DefaultBorder);
    px.Frame(canvas, r);
  }
  if (control.Focused() && !hook.FLButtonDown && !hook.FPressed) {
    r = Deflated(r, px(1));
    canvas.GetBrush().SetStyle(ui::BrushStyle::Solid);
    canvas.DrawFocusRect(r);
  }
  canvas.GetFont().Assign(control.GetFont());
  canvas.GetFont().SetColor(ByState(s, c.TextDisable, c.TextPress, c.TextOn, c.Text));
}

}  // namespace

void PaintButton(THookWindowProc& hook) {
  auto& control = dynamic_cast<ui::WinControl&>(*hook.FControl);
  const auto* button = dynamic_cast<const ui::Button*>(&control);
  ui::Canvas canvas;
  OpenClientCanvas(canvas, control);
  PaintButtonFace(canvas, hook, control, button && button->Default());
  const SkinScale px(control);
  RECT r = control.ClientRect();
  r.left += px(3);
  r.right -= px(3);
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  canvas.DrawText(control.Text(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void PaintBitBtn(THookWindowProc& hook) {
  auto& button = dynamic_cast<ui::BitBtn&>(*hook.FControl);
  ui::Canvas canvas;
  OpenClientCanvas(canvas, button);
  PaintButtonFace(canvas, hook, button, button.Default());
  // The cell of the glyph that fits the state.
  const int cells = button.NumGlyphs();
  ui::Bitmap& glyph = button.Glyph();
  // The cells lie side by side: a bitmap 64 wide with 2 cells gives w = 32, and the disabled cell
  // is copied from x = 32 to 64. A cell count of zero gives w = 0 instead of a division by zero,
  // and work then stays empty.
  const int w = cells > 0 ? glyph.GetWidth() / cells : 0;
  const int h = glyph.GetHeight();
  int index = 0;
  if (!button.Enabled() && cells > 1)
    index = 1;
  else if (hook.FLButtonDown && cells > 2)
    index = 2;
  ui::Bitmap work;
  if (w > 0 && h > 0) {
    work.SetSize(w, h);
    RECT dest{0, 0, w, h};
    RECT src{index * w, 0, (index + 1) * w, h};
    work.GetCanvas().CopyRect(dest, glyph.GetCanvas(), src);
  }
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  DrawGlyphAndText(canvas, button.ClientRect(), work, button.Text(), button.Spacing(),
                   static_cast<int>(button.Layout()), hook.FLButtonDown || hook.FPressed, true);
}

void PaintCheckBox(THookWindowProc& hook) {
  auto& box = dynamic_cast<ui::CheckBox&>(*hook.FControl);
  const TQzCheckColors& c = CurrentSkinColors().Check;
  const ButtonState s = StateOf(hook);
  ui::Canvas canvas;
  OpenClientCanvas(canvas, box);
  const SkinScale px(box);
  const int boxSize = px(13);
  const RECT r = box.ClientRect();
  const bool captionRight = box.Alignment() == ui::Alignment::RightJustify;
  RECT x = captionRight ? RECT{r.left + px(16), r.top, r.right, r.bottom} : RECT{r.left, r.top, r.right - px(16), r.bottom};
  RECT b = captionRight ? RECT{r.left, r.top, r.left + boxSize, r.bottom} : RECT{r.right - boxSize, r.top, r.right, r.bottom};
  canvas.GetBrush().SetColor(box.GetColor());
  canvas.FillRect(r);

  // Centres the box vertically, then lifts it by px(1), as the caption is lifted further down. In
  // a control 17 high at 96 DPI, t is 2 and the box runs from 1 to 14.
  const int t = b.top + (b.bottom - b.top - boxSize) / 2;
  b.top = t - px(1);
  b.bottom = b.top + boxSize;
  canvas.GetPen().SetColor(ByState(s, c.BorderDisable, c.BorderPress, c.BorderOn, c.Border));
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  b = px.Frame(canvas, b);
  canvas.GetPen().SetColor(ByState(s, c.FaceDisable, c.LightPress, c.LightOn, c.Light));
  b = px.Frame(canvas, b);
  if (s == ButtonState::Disabled)
    PaintGradient(canvas, b, gsVertical, c.FaceDisable, c.FaceDisable);
  else
    PaintGradient(canvas, b, gsDiagonal, ByState(s, c.Face, c.FacePress, c.FaceOn, c.Face),
                  ByState(s, c.Light, c.LightPress, c.LightOn, c.Light));

  if (box.State() == ui::CheckState::Grayed) {
    b = Deflated(b, px(2));
    canvas.GetBrush().SetColor(hook.IsHot() ? c.Mark : c.MarkDisable);
    canvas.FillRect(b);
  } else if (box.Checked()) {
    canvas.GetPen().SetColor(box.Enabled() ? c.Mark : c.MarkDisable);
    // The negative amount enlarges the rectangle, from 9 to 11 pixels at 96 DPI, so the mark may
    // reach into the inner frame.
    DrawCheckMark(canvas, Deflated(b, -px(1)), px.Dpi());
  }

  canvas.GetFont().Assign(box.GetFont());
  canvas.GetFont().SetColor(ByState(s, c.TextDisable, c.TextPress, c.TextOn, c.Text));
  const UINT flags = box.WordWrap() ? (DT_WORDBREAK | DT_END_ELLIPSIS) : (DT_SINGLELINE | DT_END_ELLIPSIS);
  const std::wstring caption = box.Text();
  RECT measured = x;
  // DT_CALCRECT measures without drawing and changes the rectangle it is given, hence the copy: x
  // must keep the full area for the centring.
  canvas.DrawText(caption, measured, flags | DT_CALCRECT);
  const int h = measured.bottom - measured.top;
  const int w = measured.right - measured.left;
  x.top = (x.top + x.bottom - h) / 2 - px(1);
  x.bottom = x.top + h;
  // Narrowed to the measured text, so that the focus rectangle encloses the caption and not the
  // rest of the control.
  x.right = x.left + w;
  if (!captionRight) ::OffsetRect(&x, px(1), 0);
  canvas.GetBrush().SetColor(box.GetColor());
  canvas.DrawText(caption, x, flags);
  if (box.Focused()) {
    RECT focus{x.left - 2, x.top - 1, x.right + 2, x.bottom + 1};
    ::IntersectRect(&focus, &focus, &r);
    canvas.DrawFocusRect(focus);
  }
}

}  // namespace qrl
