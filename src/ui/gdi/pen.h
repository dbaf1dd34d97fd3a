// The pen a canvas draws lines and outlines with.
#pragma once

#include "ui/gdi/color.h"
#include "ui/gdi/graphics_object.h"
#include "ui/handles.h"

namespace qrl::ui {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// How the pen combines with what is already on the canvas (SetROP2).
enum class PenMode { Copy, Xor, NotXor, Not, MergePen, MaskPen };

class Pen : public GraphicsObject {
 public:
  Pen() = default;
  ~Pen() { ReleaseHandle(); }

  Color GetColor() const { return color_; }
  void SetColor(Color c);
  int GetWidth() const { return width_; }
  void SetWidth(int w);  // values below 1 become 1
  PenStyle GetStyle() const { return style_; }
  void SetStyle(PenStyle s);
  PenMode GetMode() const { return mode_; }
  void SetMode(PenMode m);  // applied by the canvas; does not recreate the handle

  void Assign(const Pen& other);

  // The GDI pen for the current settings, created on first use.
  HPEN Handle();
  int Rop2() const;

 private:
  void DropHandle() override { pen_.reset(); }

  Color color_ = clBlack;
  int width_ = 1;
  PenStyle style_ = PenStyle::Solid;
  PenMode mode_ = PenMode::Copy;
  UniquePen pen_;
};

}  // namespace qrl::ui
