// The display's scale. Form files, and every size the program gives in code,
// are at 96 dots per inch; a window on a display of another DPI shows them
// multiplied by dpi/96, rounded to the nearest pixel (halves away from zero,
// as MulDiv rounds).
#pragma once

#include "core/geometry.h"

namespace qrl {

inline constexpr int kDesignDpi = 96;

// value * to / from, rounded as MulDiv rounds; value itself when from is 0.
int ScaleDpi(int value, int to, int from = kDesignDpi);
// A rectangle's edges scaled, each on its own: neighbours that touch at 96 DPI
// still touch.
Rect ScaleDpi(const Rect& r, int to, int from = kDesignDpi);

// The DPI to take from a value the system reports: 96 for none or a value out
// of any display's range.
int SaneDpi(int reported);

}  // namespace qrl
