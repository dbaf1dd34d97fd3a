// Painters of push buttons, bit buttons and check boxes: they redraw the whole
// control over what it drew itself, in the scheme's Button and Check colours.
#pragma once

namespace qrl {

class THookWindowProc;

void PaintButton(THookWindowProc& hook);
void PaintBitBtn(THookWindowProc& hook);
void PaintCheckBox(THookWindowProc& hook);

}  // namespace qrl
