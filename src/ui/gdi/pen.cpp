/*
 * Holds the settings of a pen and creates the GDI pen when Handle is first called. A new colour,
 * width or style drops that pen, so the next Handle call makes another. The drawing mode is not
 * part of an HPEN and is given separately by Rop2.
 */
#include "ui/gdi/pen.h"

namespace qrl::ui {

void Pen::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void Pen::SetWidth(int w) {
  // Clamped before the comparison, so setting 0 on a pen of width 1 changes nothing and notifies
  // nobody.
  if (w < 1) w = 1;
  if (w == width_) return;
  width_ = w;
  Changed();
}

void Pen::SetStyle(PenStyle s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}

void Pen::SetMode(PenMode m) {
  if (m == mode_) return;
  mode_ = m;
  Changed();
}

// Gives one notification for all four values, even when they equal the present ones.
void Pen::Assign(const Pen& other) {
  if (&other == this) return;
  color_ = other.color_;
  width_ = other.width_;
  style_ = other.style_;
  mode_ = other.mode_;
  Changed();
}

HPEN Pen::Handle() {
  if (!pen_) {
    int gdi_style = PS_SOLID;
    switch (style_) {
      case PenStyle::Solid: gdi_style = PS_SOLID; break;
      case PenStyle::Dash: gdi_style = PS_DASH; break;
      case PenStyle::Dot: gdi_style = PS_DOT; break;
      case PenStyle::DashDot: gdi_style = PS_DASHDOT; break;
      case PenStyle::DashDotDot: gdi_style = PS_DASHDOTDOT; break;
      case PenStyle::Clear: gdi_style = PS_NULL; break;
      case PenStyle::InsideFrame: gdi_style = PS_INSIDEFRAME; break;
    }
    // GDI draws the dash and dot styles as solid lines once the width is above 1.
    pen_.reset(::CreatePen(gdi_style, width_, ColorToRGB(color_)));
  }
  return pen_.get();
}

int Pen::Rop2() const {
  switch (mode_) {
    case PenMode::Copy: return R2_COPYPEN;
    case PenMode::Xor: return R2_XORPEN;
    case PenMode::NotXor: return R2_NOTXORPEN;
    case PenMode::Not: return R2_NOT;
    case PenMode::MergePen: return R2_MERGEPEN;
    case PenMode::MaskPen: return R2_MASKPEN;
  }
  return R2_COPYPEN;
}

}  // namespace qrl::ui
