/*
 * Paints a static bevel as pairs of one-pixel lines in the button highlight and shadow colours.
 * The shape picks where the lines go and the style picks which colour comes first. Setters store a
 * changed value and invalidate, so Paint works from the stored fields alone.
 */
#include "ui/controls/bevel.h"

#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"

namespace qrl::ui {

Bevel::Bevel(Component* owner) : GraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void Bevel::SetShape(BevelShape v) {
  if (v == shape_) return;
  shape_ = v;
  Invalidate();
}

void Bevel::SetStyle(BevelStyle v) {
  if (v == style_) return;
  style_ = v;
  Invalidate();
}

void Bevel::Paint() {
  Canvas& c = GetCanvas();
  // Lowered: shadow above and left, highlight below and right; raised the reverse.
  Color first = style_ == BevelStyle::Lowered ? clBtnShadow : clBtnHighlight;
  Color second = style_ == BevelStyle::Lowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  auto line = [&](Color col, int x1, int y1, int x2, int y2) {
    c.GetPen().SetColor(col);
    c.GetPen().SetWidth(1);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  // LineTo leaves out its end pixel, so each side stops where the next one starts, and the last
  // runs to l - 1 to include column l. The top-right and bottom-left corners therefore take the br
  // colour.
  auto box = [&](int l, int t, int r, int b, Color tl, Color br) {
    line(tl, l, b - 1, l, t);
    line(tl, l, t, r - 1, t);
    line(br, r - 1, t, r - 1, b - 1);
    line(br, r - 1, b - 1, l - 1, b - 1);
  };
  switch (shape_) {
    case BevelShape::Box:
      box(0, 0, w, h, first, second);
      break;
    case BevelShape::Frame:
      // Two outlines one pixel apart make the groove; the second overwrites the first where they
      // cross.
      box(0, 0, w - 1, h - 1, first, first);
      box(1, 1, w, h, second, second);
      break;
    case BevelShape::TopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case BevelShape::BottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case BevelShape::LeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case BevelShape::RightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case BevelShape::Spacer:
      break;
  }
}

}  // namespace qrl::ui
