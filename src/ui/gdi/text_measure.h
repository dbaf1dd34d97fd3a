// The width of texts in a font as the screen draws them: the measure that
// path shortening takes for a label or a memo.
#pragma once

#include "core/path_shortening.h"
#include "ui/gdi/font.h"

namespace qrl::ui {

// Measures in `font` as it is at each call (it must outlive the measure).
TextMeasure FontTextMeasure(Font& font);

}  // namespace qrl::ui
