// Painters that keep the control's own drawing and change its edges: the flat
// frame of edits, list boxes and combo boxes, the drop-down button of combo
// boxes, the frame and caption of group boxes and the frame of progress bars.
#pragma once

namespace qrl {

class THookWindowProc;

void PaintEditFrame(THookWindowProc& hook);
void PaintComboBox(THookWindowProc& hook);
void PaintGroupBox(THookWindowProc& hook);
// Uses the control's Tag as a counter of consecutive paints (0 to 2).
void PaintProgressBar(THookWindowProc& hook);

}  // namespace qrl
