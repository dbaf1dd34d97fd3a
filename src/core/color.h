// Colour values as the forms store them: 32-bit, red in the low byte, green
// in the second, blue in the third. A high byte of 0xFF names a system colour
// (resolved to RGB by the drawing layer before any arithmetic).
#pragma once

#include <cstdint>

namespace qrl {

using Color = std::uint32_t;

// "No colour": a property holding it leaves the painted item alone.
inline constexpr Color clNone = 0x1FFFFFFF;

constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Each component is taken modulo 256, as the gradients expect.
constexpr Color MakeRgb(int r, int g, int b) {
  return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
         (static_cast<Color>(b & 0xFF) << 16);
}

constexpr bool IsSystemColor(Color c) { return (c >> 24) == 0xFF; }

}  // namespace qrl
