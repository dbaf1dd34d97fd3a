// Geometry and colours of the skin's small drawing routines: the arrow, the
// tick, the glyph-and-caption layout and the grey of disabled images. The
// drawing layer draws exactly what these return.
#pragma once

#include <array>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"

namespace qrl {

// Direction of DrawArrow; any value above adRight draws left.
enum TArrowDirection : int { adDown = 0, adUp = 1, adRight = 2, adLeft = 3 };

// A line drawn with the pen from `from` to `to`, the end point left out.
struct LineSegment {
  Point from;
  Point to;
  friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

// The Size + 4 lines of a filled triangle centred in `rect`; line k is 2k + 1
// pixels long. `size` is a byte (0..255), as the painters pass it. At another
// DPI than 96 the triangle keeps its shape with Size + 4 scaled lines, its
// tip as far from the centre as the 96-DPI tip, scaled.
std::vector<LineSegment> ArrowLines(const Rect& rect, int direction, int size, int dpi = 96);

// The tick: three polylines of three points each (the last point left out, as
// with any line), one pixel apart vertically, giving a stroke three pixels
// thick.
std::array<std::array<Point, 3>, 3> CheckMarkPolylines(const Rect& rect);
// The same at a DPI: the points scaled from the rectangle's corner, and as
// many polylines as the scaled stroke is thick.
std::vector<std::array<Point, 3>> CheckMarkPolylines(const Rect& rect, int dpi);

// Where DrawGlyphAndText puts the glyph and the caption.
struct GlyphTextPlacement {
  Rect glyph;
  Rect caption;
  friend bool operator==(const GlyphTextPlacement&, const GlyphTextPlacement&) = default;
};

struct GlyphTextInput {
  Rect rect;               // the area laid out
  int glyphWidth = 0;      // 0 when there is no picture
  int glyphHeight = 0;
  int captionWidth = 0;    // the caption as DrawTextWidth measures it (0 if empty)
  int captionHeight = 0;   // the canvas's text height of the caption
  bool captionEmpty = true;
  int spacing = 0;         // between glyph and caption
  int layout = 0;          // 0 glyph left, 1 right, 2 above, 3 below; others as 0
  bool pressed = false;    // moves both one pixel right and down
  bool centred = false;    // layout 0 only: centre the pair, else glyph at 5
};

// The caption rectangle is kept at least 3 pixels inside: its left edge at
// least 3 (absolute) and its right edge at most rect.Right - 3.
GlyphTextPlacement LayoutGlyphAndText(const GlyphTextInput& in);

// Grey of a plain RGB colour (GrayColor of the skin resolves system colours
// first): V = (R + G + B) div 3 + brightness, capped at 246;
// R = G = B = the low byte of V.
Color GrayOfRgb(Color rgb, int brightness);

}  // namespace qrl
