// Which controls the skin hooks and which painter serves each kind.
#pragma once

#include "ui/control.h"

namespace qrl {

enum class SkinPainter { None, EditFrame, BitBtn, Button, CheckBox, GroupBox, ProgressBar, PageControl, ComboBox };

// Edits, memos, rich edits, button controls, group boxes, list boxes, progress
// bars, page controls and combo boxes.
bool IsSkinnableControl(const ui::Control& control);
// The painter of a control, first match in the skin's fixed order.
SkinPainter PainterFor(const ui::Control& control);
// Painters that cover every pixel of the control's client area: whatever the
// control paints of its own is painted over at once.
bool PainterCoversClientArea(SkinPainter painter);
// Combo boxes proper (the hook pre-paints them on a button press).
bool IsComboBoxControl(const ui::Control& control);
bool IsPageControl(const ui::Control& control);

}  // namespace qrl
