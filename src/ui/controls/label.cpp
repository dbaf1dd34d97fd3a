/*
 * Draws a caption and, when auto-sizing, fits the control to it. Measuring and painting share the
 * same draw flags, so the measured size matches what is drawn. Changes to text, font, wrapping or
 * prefix handling measure again, while the other looks only repaint. A label can also pass its
 * accelerator key on to a linked control, which it tracks through free notifications.
 */
#include "ui/controls/label.h"

#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"
#include "ui/handles.h"
#include "ui/win_control.h"

namespace qrl::ui {

Label::Label(Component* owner) : GraphicControl(owner) { SetBounds(0, 0, 65, 17); }

UINT Label::DrawFlags() const {
  UINT f = DT_EXPANDTABS;
  f |= word_wrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  if (!show_accel_char_) f |= DT_NOPREFIX;
  f |= alignment_ == ui::Alignment::Center ? DT_CENTER
       : alignment_ == ui::Alignment::RightJustify ? DT_RIGHT
                                                   : DT_LEFT;
  return f;
}

void Label::Paint() {
  Canvas& c = GetCanvas();
  RECT r{0, 0, Width(), Height()};
  if (!transparent_) {
    c.GetBrush().SetStyle(BrushStyle::Solid);
    c.GetBrush().SetColor(GetColor());
    c.FillRect(r);
  }
  // A clear brush keeps the text from painting a box behind itself.
  c.GetBrush().SetStyle(BrushStyle::Clear);
  std::wstring text = Caption();
  if (text.empty()) return;
  UINT flags = DrawFlags();
  // The text height is measured first, then the rectangle is moved down: for a height of 40 and
  // text of 16, by 12 when centred and by 24 at the bottom.
  if (layout_ != TextLayout::Top) {
    RECT calc = r;
    c.DrawText(text, calc, flags | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    int offset = layout_ == TextLayout::Center ? (Height() - h) / 2 : Height() - h;
    ::OffsetRect(&r, 0, offset);
  }
  if (!Enabled()) {
    // The sunken look of disabled text.
    RECT shifted = r;
    ::OffsetRect(&shifted, 1, 1);
    c.GetFont().SetColor(clBtnHighlight);
    c.DrawText(text, shifted, flags);
    // The shadow text goes last, at the unshifted place, so it lies over the highlight.
    c.GetFont().SetColor(clBtnShadow);
  }
  c.DrawText(text, r, flags);
}

void Label::AdjustBounds() {
  // Does nothing while the control is loading; Loaded measures once at the end.
  if (!auto_size_ || adjusting_ || Loading()) return;
  // Measure on a screen DC with the label's font.
  WindowDc screen(nullptr);
  Canvas c(screen.get());
  c.GetFont().Assign(GetFont());
  std::wstring text = Caption();
  // A space stands in for empty text, so the label keeps the height of one line.
  if (text.empty()) text = L" ";
  // When wrapping, the width is fixed and only the height is measured; otherwise the width grows
  // with the text.
  RECT r{0, 0, word_wrap_ ? Width() : 0, 0};
  c.DrawText(text, r, DrawFlags() | DT_CALCRECT);
  c.ReleaseHandle();
  int w = word_wrap_ ? Width() : r.right - r.left;
  int h = r.bottom - r.top;
  int left = Left();
  // Keeps the right edge in place: shrinking from 65 to 40 moves the left edge by 25.
  if (!word_wrap_ && alignment_ == ui::Alignment::RightJustify) left += Width() - w;
  // Makes a nested call during SetBounds return at once.
  adjusting_ = true;
  SetBounds(left, Top(), w, h);
  adjusting_ = false;
}

void Label::SetAutoSize(bool v) {
  if (v == auto_size_) return;
  auto_size_ = v;
  AdjustBounds();
}
void Label::SetWordWrap(bool v) {
  if (v == word_wrap_) return;
  word_wrap_ = v;
  AdjustBounds();
  Invalidate();
}
void Label::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}
void Label::SetAlignment(ui::Alignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}
void Label::SetLayout(TextLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}
void Label::SetShowAccelChar(bool v) {
  if (v == show_accel_char_) return;
  show_accel_char_ = v;
  // Whether an ampersand is drawn or taken as a prefix alters the text's width.
  AdjustBounds();
  Invalidate();
}

void Label::TextChanged() {
  AdjustBounds();
  Invalidate();
}
void Label::FontChanged() {
  GraphicControl::FontChanged();
  AdjustBounds();
}
void Label::BoundsChanged() {}

void Label::Loaded() {
  GraphicControl::Loaded();
  AdjustBounds();
}

void Label::SetFocusControl(WinControl* c) {
  if (c == focus_control_) return;
  // The old link is dropped before the new one is made, so only the present control reports its
  // removal here.
  if (focus_control_) focus_control_->RemoveFreeNotification(this);
  focus_control_ = c;
  if (c) c->FreeNotification(this);
}

void Label::Notification(Component* component, Operation operation) {
  GraphicControl::Notification(component, operation);
  // Clears the pointer when the linked control goes away, so the accelerator never reaches a
  // destroyed object.
  if (operation == Operation::Remove && component == focus_control_) focus_control_ = nullptr;
}

void Label::WndProc(Message& msg) {
  // If any condition fails, the message goes on to the inherited handling; a result of 1 marks the
  // key as used.
  if (msg.Msg == CM_DIALOGCHAR && focus_control_ && show_accel_char_ && Enabled() &&
      IsAccel(static_cast<wchar_t>(msg.WParam), Caption()) && focus_control_->CanFocus()) {
    focus_control_->SetFocus();
    msg.Result = 1;
    return;
  }
  GraphicControl::WndProc(msg);
}

}  // namespace qrl::ui
