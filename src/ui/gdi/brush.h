// The brush a canvas fills with.
#pragma once

#include "ui/gdi/color.h"
#include "ui/gdi/graphics_object.h"
#include "ui/handles.h"

namespace qrl::ui {

enum class BrushStyle { Solid, Clear };

class Brush : public GraphicsObject {
 public:
  Brush() = default;
  ~Brush() { ReleaseHandle(); }

  Color GetColor() const { return color_; }
  void SetColor(Color c);  // also makes a clear brush solid again
  BrushStyle GetStyle() const { return style_; }
  void SetStyle(BrushStyle s);
  bool IsClear() const { return style_ == BrushStyle::Clear; }

  void Assign(const Brush& other);

  // The GDI brush; the stock hollow brush for the clear style (never deleted).
  HBRUSH Handle();

 private:
  void DropHandle() override { brush_.reset(); }

  Color color_ = clWhite;
  BrushStyle style_ = BrushStyle::Solid;
  UniqueBrush brush_;
};

}  // namespace qrl::ui
