/*
 * Computes coordinates and greys for the skin's drawing without touching a canvas. Design measures
 * pass through ScaleDpi first and are then offset from the rectangle's centre or corner, so a
 * shape scales while its place follows the rectangle. The glyph and caption layout works in
 * coordinates relative to the area and adds the area's origin at the end.
 */
#include "core/skin_arithmetic.h"

#include <algorithm>

#include "core/dpi_scale.h"

namespace qrl {

std::vector<LineSegment> ArrowLines(const Rect& rect, int direction, int size, int dpi) {
  size &= 0xFF;
  const int cx = rect.Left + rect.Width() / 2;
  const int cy = rect.Top + rect.Height() / 2;
  // Line k lies k pixels from the tip and reaches k pixels to either side. With size 0 at 96 DPI,
  // the down arrow runs from cy + 2 up to cy - 1, with widths 1, 3, 5 and 7.
  const int rows = ScaleDpi(size + 4, dpi);
  const int tip = ScaleDpi(size + 2, dpi);      // down, right and left
  // One less than the other tips, so that at 96 DPI an up arrow fills the same rows as a down
  // arrow: cy - 1 to cy + 2 for size 0.
  const int upTip = ScaleDpi(size + 1, dpi);    // up
  std::vector<LineSegment> lines;
  lines.reserve(rows);
  for (int k = 0; k < rows; ++k) {
    switch (direction) {
      case adDown: {
        const int y = cy + tip - k;
        lines.push_back({{cx - k, y}, {cx + k + 1, y}});
        break;
      }
      case adUp: {
        const int y = cy + k - upTip;
        lines.push_back({{cx - k, y}, {cx + k + 1, y}});
        break;
      }
      case adRight: {
        const int x = cx + tip - k;
        lines.push_back({{x, cy - k}, {x, cy + k + 1}});
        break;
      }
      default: {
        const int x = cx + k - tip;
        lines.push_back({{x, cy - k}, {x, cy + k + 1}});
        break;
      }
    }
  }
  return lines;
}

std::array<std::array<Point, 3>, 3> CheckMarkPolylines(const Rect& rect) {
  const auto scaled = CheckMarkPolylines(rect, kDesignDpi);
  std::array<std::array<Point, 3>, 3> lines{};
  // std::copy does not check the destination, so the scaled stroke must not exceed three polylines
  // at kDesignDpi.
  std::copy(scaled.begin(), scaled.end(), lines.begin());
  return lines;
}

std::vector<std::array<Point, 3>> CheckMarkPolylines(const Rect& rect, int dpi) {
  // The first 96-DPI polyline, (2, 4) (4, 6) (9, 1) from the corner, scaled;
  // the others one pixel lower each.
  const auto at = [&](int x, int y) { return Point{rect.Left + ScaleDpi(x, dpi), rect.Top + ScaleDpi(y, dpi)}; };
  const std::array<Point, 3> first = {at(2, 4), at(4, 6), at(9, 1)};
  std::vector<std::array<Point, 3>> lines;
  const int thickness = ScaleDpi(3, dpi);
  for (int j = 0; j < thickness; ++j) {
    std::array<Point, 3> line = first;
    for (Point& p : line) p.Y += j;
    lines.push_back(line);
  }
  return lines;
}

GlyphTextPlacement LayoutGlyphAndText(const GlyphTextInput& in) {
  const int gw = in.glyphWidth;
  const int gh = in.glyphHeight;
  const int tw = in.captionEmpty ? 0 : in.captionWidth + 1;
  const int th = in.captionHeight;
  // A gap is needed only between two things; without a glyph or caption it would push the other
  // off centre.
  const int spacing = (in.captionEmpty || gw == 0) ? 0 : in.spacing;
  const int a = in.rect.Width();
  const int d = in.rect.Height();

  int gx = 0, gy = 0, tx = 0, ty = 0;
  switch (in.layout) {
    case 1:
      tx = (a - gw - tw - spacing) / 2;
      gx = tx + tw + spacing;
      gy = (d - gh) / 2;
      ty = (d - th) / 2;
      break;
    case 2:
      gx = (a - gw) / 2;
      gy = (d - gh - th - spacing) / 2;
      // The remainder keeps the dividend's sign: an odd positive rest moves
      // the caption one pixel right.
      tx = (a - tw) / 2 + (a - tw) % 2;
      ty = gy + gh + spacing;
      break;
    case 3:
      gx = (a - gw) / 2;
      ty = (d - gh - th - spacing) / 2;
      gy = ty + th + spacing;
      tx = (a - tw) / 2;
      break;
    default:
      // Centred, with a width of 100, glyph 16, tw 41 and spacing 4, gx is 39 / 2 = 19 and tx is
      // 39.
      gx = in.centred ? (a - gw - tw - spacing) / 2 : 5;
      gy = (d - gh) / 2;
      tx = gx + gw + spacing;
      ty = (d - th) / 2;
      break;
  }
  const int shift = in.pressed ? 1 : 0;
  const int left = in.rect.Left + shift;
  const int top = in.rect.Top + shift;
  GlyphTextPlacement out;
  out.glyph = {left + gx, top + gy, left + gx + gw, top + gy + gh};
  out.caption = {left + tx, top + ty, left + tx + tw, top + ty + th};
  // The limits come after the pressed shift and move single edges, so a long caption is narrowed,
  // not displaced.
  out.caption.Left = std::max(out.caption.Left, 3);
  out.caption.Right = std::min(out.caption.Right, in.rect.Right - 3);
  return out;
}

Color GrayOfRgb(Color rgb, int brightness) {
  int v = (RedOf(rgb) + GreenOf(rgb) + BlueOf(rgb)) / 3 + brightness;
  if (v >= 246) v = 246;
  return MakeRgb(v, v, v);
}

}  // namespace qrl
