#include "skin/frame_painters.h"

#include "core/skin_colors.h"
#include "skin/control_canvas.h"
#include "skin/hook_window_proc.h"
#include "skin/primitives.h"
#include "skin/skin_kinds.h"

namespace qrl {

void PaintEditFrame(THookWindowProc& hook) {
  auto& control = dynamic_cast<ui::WinControl&>(*hook.FControl);
  const bool clientEdge = (::GetWindowLongPtrW(control.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
  if (!IsComboBoxControl(control) && !clientEdge) return;
  const TQzEditColors& c = CurrentSkinColors().Edit;
  ui::Canvas canvas;
  OpenWindowCanvas(canvas, control);
  RECT r{0, 0, control.Width(), control.Height()};
  canvas.GetPen().SetColor(control.Enabled() ? c.Border : c.BorderDisable);
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  canvas.Rectangle(r);
  r = Deflated(r, 1);
  canvas.GetPen().SetColor(control.GetColor());
  canvas.Rectangle(r);
}

}  // namespace qrl
