/*
 * Scales sizes and rectangles between DPI values in integer arithmetic, with 64-bit intermediates
 * so that the product cannot overflow.
 */
#include "core/dpi_scale.h"

#include <cstdint>

namespace qrl {

int ScaleDpi(int value, int to, int from) {
  if (from == 0 || to == from) return value;
  std::int64_t n = static_cast<std::int64_t>(value) * to;
  std::int64_t d = from;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // Halves away from zero.
  const std::int64_t q = (n >= 0 ? n + d / 2 : n - d / 2) / d;
  return static_cast<int>(q);
}

Rect ScaleDpi(const Rect& r, int to, int from) {
  return {ScaleDpi(r.Left, to, from), ScaleDpi(r.Top, to, from), ScaleDpi(r.Right, to, from),
          ScaleDpi(r.Bottom, to, from)};
}

int SaneDpi(int reported) { return reported >= 48 && reported <= 960 ? reported : kDesignDpi; }

}  // namespace qrl
