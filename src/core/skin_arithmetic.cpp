#include "core/skin_arithmetic.h"

#include <algorithm>

namespace qrl {

std::vector<LineSegment> ArrowLines(const Rect& rect, int direction, int size) {
  size &= 0xFF;
  const int cx = rect.Left + rect.Width() / 2;
  const int cy = rect.Top + rect.Height() / 2;
  std::vector<LineSegment> lines;
  lines.reserve(size + 4);
  for (int k = 0; k < size + 4; ++k) {
    switch (direction) {
      case adDown: {
        const int y = cy + size - k + 2;
        lines.push_back({{cx - k, y}, {cx + k + 1, y}});
        break;
      }
      case adUp: {
        const int y = cy + k - size - 1;
        lines.push_back({{cx - k, y}, {cx + k + 1, y}});
        break;
      }
      case adRight: {
        const int x = cx + size - k + 2;
        lines.push_back({{x, cy - k}, {x, cy + k + 1}});
        break;
      }
      default: {
        const int x = cx + k - size - 2;
        lines.push_back({{x, cy - k}, {x, cy + k + 1}});
        break;
      }
    }
  }
  return lines;
}

std::array<std::array<Point, 3>, 3> CheckMarkPolylines(const Rect& rect) {
  std::array<std::array<Point, 3>, 3> lines{};
  for (int i = 1; i <= 3; ++i) {
    lines[i - 1] = {{{rect.Left + 2, rect.Top + 3 + i},
                     {rect.Left + 4, rect.Top + 5 + i},
                     {rect.Left + 9, rect.Top + i}}};
  }
  return lines;
}

GlyphTextPlacement LayoutGlyphAndText(const GlyphTextInput& in) {
  const int gw = in.glyphWidth;
  const int gh = in.glyphHeight;
  const int tw = in.captionEmpty ? 0 : in.captionWidth + 1;
  const int th = in.captionHeight;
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
