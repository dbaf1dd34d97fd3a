/*
 * Holds a fill colour and style and creates the matching GDI brush when first asked for it.
 */
#include "ui/gdi/brush.h"

namespace qrl::ui {

void Brush::SetColor(Color c) {
  // The style is compared too, because setting the same colour must still turn a clear brush
  // solid.
  if (c == color_ && style_ == BrushStyle::Solid) return;
  color_ = c;
  style_ = BrushStyle::Solid;
  Changed();
}

void Brush::SetStyle(BrushStyle s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}

void Brush::Assign(const Brush& other) {
  if (&other == this) return;
  color_ = other.color_;
  style_ = other.style_;
  Changed();
}

HBRUSH Brush::Handle() {
  if (style_ == BrushStyle::Clear) return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  if (!brush_) {
    brush_.reset(::CreateSolidBrush(ColorToRGB(color_)));
  }
  return brush_.get();
}

}  // namespace qrl::ui
