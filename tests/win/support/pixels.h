// Counting pixels of a painted bitmap within a rectangle.
#pragma once

#include <windows.h>

#include "ui/gdi/bitmap.h"
#include "ui/gdi/color.h"

namespace qrl::testing {

// How many pixels of `r` have colour `c`.
inline int CountColour(const ui::Bitmap& b, RECT r, Color c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += b.GetPixel(x, y) == c;
  return n;
}

// True when some pixel of `r` is not `background`.
inline bool AnyPixelDiffers(const ui::Bitmap& b, RECT r, Color background) {
  const long width = r.right > r.left ? r.right - r.left : 0;
  const long height = r.bottom > r.top ? r.bottom - r.top : 0;
  return CountColour(b, r, background) < width * height;
}

}  // namespace qrl::testing
