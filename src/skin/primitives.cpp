/*
 * Draws on a canvas what the core arithmetic computes: gradient bands, arrow and tick lines, and
 * the places of a glyph and its caption. Rectangles are converted to the core's type on the way in
 * and back for drawing, and colours are resolved to plain RGB before they are mixed.
 * PaintArrowButton is built from PaintGradient and DrawArrow, while GrayBitmap gets its greys from
 * GrayColor.
 */
#include "skin/primitives.h"

#include <cstdint>
#include <vector>

#include "core/dpi_scale.h"
#include "core/skin_colors.h"
#include "ui/gdi/color.h"
#include "ui/gdi/gradient_fill.h"
#include "ui/handles.h"

namespace qrl {

namespace {

Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRECT(const Rect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// A system colour is an index, not channel values, so it must be resolved before gradient or grey
// arithmetic splits it into red, green and blue.
Color Resolve(Color c) { return static_cast<Color>(ui::ColorToRGB(c)); }

void PaintDiagonal(ui::Canvas& canvas, const RECT& rect, Color start, Color end) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty or inverted rectangle paints nothing (its sizes would wrap to
  // huge 16-bit values); larger sizes are taken as 16-bit values.
  if (width <= 0 || height <= 0) return;
  // A width of 70000 becomes 70000 - 65536 = 4464 here.
  const int w = static_cast<std::uint16_t>(width);
  const int h = static_cast<std::uint16_t>(height);
  ui::PaintDiagonalBands(canvas.GetHandle(), rect.left, rect.top, w, h, ui::GradientSteps(start, end));
}

}  // namespace

void PaintGradient(ui::Canvas& canvas, const RECT& rect, int style, Color startColor, Color endColor) {
  if (!canvas.HasHandle()) return;
  const Color start = Resolve(startColor);
  const Color end = Resolve(endColor);
  if (style == gsDiagonal) {
    PaintDiagonal(canvas, rect, start, end);
    return;
  }
  ui::FillGradientBands(canvas.GetHandle(), SkinGradientBands(ToRect(rect), style, start, end));
}

void DrawArrow(ui::Canvas& canvas, const RECT& rect, int direction, std::uint8_t size, int dpi) {
  for (const auto& line : ArrowLines(ToRect(rect), direction, size, dpi)) {
    canvas.MoveTo(line.from.X, line.from.Y);
    canvas.LineTo(line.to.X, line.to.Y);
  }
}

void PaintArrowButton(ui::Canvas& canvas, const RECT& rect, bool enabled, bool hot, bool pressed, int direction,
                      std::uint8_t size, int dpi) {
  const TQzArrowBtnColors& c = CurrentSkinColors().ArrowBtn;
  if (!enabled) {
    // Equal start and end colours give a flat face.
    PaintGradient(canvas, rect, gsVertical, c.FaceDisable, c.FaceDisable);
  } else if (pressed) {
    PaintGradient(canvas, rect, gsSplit, c.LightPress, c.FacePress);
  } else if (hot) {
    PaintGradient(canvas, rect, gsSplit, c.LightOn, c.FaceOn);
  } else {
    PaintGradient(canvas, rect, gsSplit, c.Light, c.Face);
  }
  canvas.GetPen().SetColor(!enabled ? c.BorderDisable : pressed ? c.BorderPress : hot ? c.BorderOn : c.Border);
  // Rectangle fills with the current brush, so it must be clear here or the frame would cover the
  // gradient.
  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  RECT frame = rect;
  // One-pixel frames are nested inwards to get a thicker line: with ScaleDpi giving 2, a rect of
  // 0,0,20,20 is framed at 0,0,20,20 and then at 1,1,19,19.
  for (int k = ScaleDpi(1, dpi); k > 0; --k) {
    canvas.Rectangle(frame);
    frame = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  }
  canvas.GetPen().SetColor(enabled ? c.Mark : c.MarkDisable);
  DrawArrow(canvas, rect, direction, size, dpi);
}

void DrawCheckMark(ui::Canvas& canvas, const RECT& rect, int dpi) {
  for (const auto& line : CheckMarkPolylines(ToRect(rect), dpi)) {
    POINT points[3];
    for (int k = 0; k < 3; ++k) points[k] = {line[k].X, line[k].Y};
    canvas.Polyline(points);
  }
}

void DrawGlyphAndText(ui::Canvas& canvas, const RECT& rect, ui::Bitmap& glyph, std::wstring_view caption,
                      int spacing, int layout, bool pressed, bool centred) {
  GlyphTextInput in;
  in.rect = ToRect(rect);
  in.glyphWidth = glyph.GetWidth();
  in.glyphHeight = glyph.GetHeight();
  in.captionEmpty = caption.empty();
  // The font must already be set, because the layout rests on these measurements; an empty caption
  // counts as 0 wide.
  in.captionWidth = caption.empty() ? 0 : DrawTextWidth(canvas, caption);
  in.captionHeight = canvas.TextHeight(caption);
  in.spacing = spacing;
  in.layout = layout;
  in.pressed = pressed;
  in.centred = centred;
  const GlyphTextPlacement place = LayoutGlyphAndText(in);

  if (!glyph.Empty()) {
    canvas.BrushCopy(ToRECT(place.glyph), glyph, RECT{0, 0, glyph.GetWidth(), glyph.GetHeight()},
                     glyph.GetTransparentColor());
  }
  RECT captionRect = ToRECT(place.caption);
  canvas.DrawText(caption, captionRect, DT_CENTER | DT_END_ELLIPSIS);
}

int DrawTextWidth(ui::Canvas& canvas, std::wstring_view text) {
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only extends r to the text's size; as left is 0, right is the
  // width.
  canvas.DrawText(text, r, DT_CALCRECT);
  return r.right;
}

Color GrayColor(Color color, int brightness) { return GrayOfRgb(Resolve(color), brightness); }

void GrayBitmap(ui::Bitmap& bitmap, int brightness) {
  bool cached = false;
  Color lastSource = 0;
  Color lastGrey = 0;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      const Color source = bitmap.GetPixel(x, y);
      // Runs of one colour are computed once. The cached flag is needed because lastSource starts
      // as 0, which is black: without it, a black first pixel would take the initial lastGrey
      // instead of its own grey.
      if (!cached || source != lastSource) {
        lastSource = source;
        lastGrey = GrayColor(source, brightness);
        cached = true;
      }
      bitmap.SetPixel(x, y, lastGrey);
    }
  }
}

}  // namespace qrl
