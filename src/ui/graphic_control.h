// GraphicControl: a control without a window, painted by its parent after the
// parent painted itself (so it can be transparent over the parent's drawing).
// The parent hands it mouse messages in the control's own coordinates.
#pragma once

#include <memory>

#include "ui/control.h"

namespace qrl::ui {

class Canvas;

class GraphicControl : public Control {
 public:
  explicit GraphicControl(Component* owner);
  ~GraphicControl() override;
  std::wstring_view ClassName() const override { return L"TGraphicControl"; }

  // The canvas during Paint (drawing in the control's own coordinates).
  ui::Canvas& GetCanvas();

  void Invalidate() override;
  void Repaint() override;
  void WndProc(Message& msg) override;

  // Called by the parent with a DC whose origin is this control's top-left
  // and whose clip is this control's bounds.
  void PaintTo(HDC dc);

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<ui::Canvas> canvas_;
  bool mouse_down_ = false;
};

}  // namespace qrl::ui
