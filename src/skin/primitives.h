// The skin's shared drawing routines: gradient fill, arrow, arrow button,
// tick, glyph-and-caption layout, text width and the grey of disabled
// pictures. The geometry and colours come from the core arithmetic; these
// only draw them, with the canvas's current pen, brush and font where a
// routine says so.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "core/color.h"
#include "core/gradient_arithmetic.h"
#include "core/skin_arithmetic.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"

namespace qrl {

// Fills `rect` with a gradient from `startColor` to `endColor` (system colours
// allowed) in one of the TGradientStyle styles; any other style paints
// nothing. The canvas's pen, brush and font are left as they were.
void PaintGradient(ui::Canvas& canvas, const RECT& rect, int style, Color startColor, Color endColor);

// A filled triangle in the current pen, centred in `rect` (TArrowDirection),
// at the size it has at `dpi`.
void DrawArrow(ui::Canvas& canvas, const RECT& rect, int direction, std::uint8_t size, int dpi = 96);

// A skinned button face, frame and arrow in the colours of the current
// scheme's ArrowBtn group, lines and arrow at `dpi`. Leaves the pen in the
// arrow colour and the brush clear.
void PaintArrowButton(ui::Canvas& canvas, const RECT& rect, bool enabled, bool hot, bool pressed, int direction,
                      std::uint8_t size, int dpi = 96);

// The tick in the current pen, at the size it has at `dpi`.
void DrawCheckMark(ui::Canvas& canvas, const RECT& rect, int dpi = 96);

// The glyph (possibly empty) drawn transparently, leaving out its transparent
// colour, and the caption in the current font, centred in its place with an
// ellipsis when it does not fit. Callers set a clear brush first.
void DrawGlyphAndText(ui::Canvas& canvas, const RECT& rect, ui::Bitmap& glyph, std::wstring_view caption,
                      int spacing, int layout, bool pressed, bool centred);

// Width of `text` as DrawText measures it in the canvas's font.
int DrawTextWidth(ui::Canvas& canvas, std::wstring_view text);

// The grey of a colour (system colours resolved first); 246 at most.
Color GrayColor(Color color, int brightness);

// Every pixel of the bitmap replaced by its grey.
void GrayBitmap(ui::Bitmap& bitmap, int brightness);

}  // namespace qrl
