// Painter of page controls: a flat page frame, the tab strip in the parent's
// colour and every tab composed in a bitmap of its own.
#pragma once

namespace qrl {

class THookWindowProc;

void PaintPageControl(THookWindowProc& hook);

}  // namespace qrl
