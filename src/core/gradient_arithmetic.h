// Band arithmetic of the two-colour gradients: the skin's gradient fill (256
// steps, four styles) and the gradient panel's (255 bands for its straight
// directions, other split fractions). Both take plain RGB colours; the drawing
// layer resolves system colours first and fills exactly what these return.
#pragma once

#include <array>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"

namespace qrl {

// Style argument of the skin's gradient fill; other values paint nothing.
enum TGradientStyle : int { gsVertical = 1, gsDiagonal = 2, gsHorizontal = 3, gsSplit = 4 };

// Colour of step i (0..255) between two RGB colours: per component
// c0 + (dc * i) div 255, modulo 256. Step 0 is `from`, step 255 is `to`.
Color GradientStep(Color from, Color to, int step);

// One solid rectangle of a gradient.
struct GradientBand {
  Rect rect;
  Color color;
  friend bool operator==(const GradientBand&, const GradientBand&) = default;
};

// `bandCount` bands (i = 0 .. bandCount-1) across `rect`, top to bottom when
// `vertical`, else left to right: band i runs from start + (extent * i) div 255
// to start + (extent * (i + 1)) div 255 in the colour of step i. Bands are
// clipped to the rectangle and empty ones left out.
std::vector<GradientBand> StraightGradientBands(const Rect& rect, bool vertical, Color from, Color to,
                                                int bandCount);

// A two-part gradient: two straight vertical gradients on adjacent rectangles.
struct GradientPart {
  Rect rect;
  Color from;
  Color to;
  friend bool operator==(const GradientPart&, const GradientPart&) = default;
};
struct SplitGradient {
  GradientPart upper;
  GradientPart lower;
};

// The colour a fraction of the way from `from` to `to`, the fraction given in
// hundredths: per component c0 + trunc(dc * percent / 100), modulo 256.
Color BlendPercent(Color from, Color to, int percent);

// The skin's gsSplit: Mid = Bottom - (H halved), so the upper part is the larger
// one for odd heights. Upper: start to start + 25 %; lower: end to start + 55 %.
SplitGradient SkinSplitParts(const Rect& rect, Color start, Color end);

// The bands of the skin's gradient fill for the straight styles (gsVertical,
// gsHorizontal: 256 steps; gsSplit: both parts). Empty for gsDiagonal (see
// DiagonalBandCorners) and for unknown styles.
std::vector<GradientBand> SkinGradientBands(const Rect& rect, int style, Color start, Color end);

// Corners of diagonal band i (0..255) on a w-by-h bitmap, to be filled as a
// polygon in alternate mode with step colour i. Bands 0..127 cover the
// top-left triangle, 128..255 the bottom-right one.
std::array<Point, 4> DiagonalBandCorners(int band, int width, int height);

// The gradient panel's directions.
enum TQzGradientDirection : int { dgHorizontal = 0, dgVertical = 1, dgRadial = 2, dgButtonized = 3 };

// The panel's "buttonized" shading: Half = H div 2; upper part (Top, Bottom -
// Half) from `from` to `from` + 45 %, lower part from `to` to `from` + 15 %.
SplitGradient PanelButtonizedParts(const Rect& rect, Color from, Color to);

// The bands of the panel gradient for dgHorizontal, dgVertical (255 bands,
// the last edge in step 254) and dgButtonized (both parts). Empty for dgRadial
// (drawn with DiagonalBandCorners) and unknown directions.
std::vector<GradientBand> PanelGradientBands(const Rect& rect, int direction, Color from, Color to);

}  // namespace qrl
