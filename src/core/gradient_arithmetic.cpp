/*
 * Works out the rectangles, corners and colours of gradients with integers alone and draws
 * nothing. StraightGradientBands is the base: the skin and panel functions pick its direction and
 * band count, or cut the rectangle in two and append the upper part's bands before the lower's.
 * Diagonal fills take their shapes from DiagonalBandCorners instead.
 */
#include "core/gradient_arithmetic.h"

#include <algorithm>
#include <cstdint>

namespace qrl {

namespace {

// Integer division truncates toward zero in C++, as the gradients require.
int StepComponent(int c0, int c1, int step) { return c0 + ((c1 - c0) * step) / 255; }

// Truncation leans toward c0 whichever way the colour moves: 25 percent from 10 to 0 is 10 + (-250
// / 100) = 8.
int PercentComponent(int c0, int c1, int percent) { return c0 + ((c1 - c0) * percent) / 100; }

int BandEdge(int start, int extent, int index) {
  return start + static_cast<int>((static_cast<std::int64_t>(extent) * index) / 255);
}

void AppendPart(std::vector<GradientBand>& bands, const GradientPart& part, int bandCount) {
  auto more = StraightGradientBands(part.rect, true, part.from, part.to, bandCount);
  bands.insert(bands.end(), more.begin(), more.end());
}

}  // namespace

Color GradientStep(Color from, Color to, int step) {
  return MakeRgb(StepComponent(RedOf(from), RedOf(to), step),
                 StepComponent(GreenOf(from), GreenOf(to), step),
                 StepComponent(BlueOf(from), BlueOf(to), step));
}

Color BlendPercent(Color from, Color to, int percent) {
  return MakeRgb(PercentComponent(RedOf(from), RedOf(to), percent),
                 PercentComponent(GreenOf(from), GreenOf(to), percent),
                 PercentComponent(BlueOf(from), BlueOf(to), percent));
}

std::vector<GradientBand> StraightGradientBands(const Rect& rect, bool vertical, Color from, Color to,
                                                int bandCount) {
  std::vector<GradientBand> bands;
  const int lo = vertical ? rect.Top : rect.Left;
  const int hi = vertical ? rect.Bottom : rect.Right;
  const int extent = hi - lo;
  if (extent <= 0) return bands;
  // Edges are divided by 255 whatever bandCount is, so band 255 of 256 would start at hi and is
  // dropped below; the last colour used is that of step 254.
  for (int i = 0; i < bandCount; ++i) {
    const int a = std::max(BandEdge(lo, extent, i), lo);
    const int b = std::min(BandEdge(lo, extent, i + 1), hi);
    // With an extent of 10, bands 0 to 24 are empty and band 25 covers the first row or column
    // (250 / 255 = 0, 260 / 255 = 1), in the colour of step 25.
    if (b <= a) continue;
    Rect r = rect;
    if (vertical) {
      r.Top = a;
      r.Bottom = b;
    } else {
      r.Left = a;
      r.Right = b;
    }
    bands.push_back({r, GradientStep(from, to, i)});
  }
  return bands;
}

SplitGradient SkinSplitParts(const Rect& rect, Color start, Color end) {
  // From black to white, the upper part runs from 0 toward 63, then the lower one jumps to 255 and
  // falls back toward 140.
  const int mid = rect.Bottom - rect.Height() / 2;
  return {{{rect.Left, rect.Top, rect.Right, mid}, start, BlendPercent(start, end, 25)},
          {{rect.Left, mid, rect.Right, rect.Bottom}, end, BlendPercent(start, end, 55)}};
}

std::vector<GradientBand> SkinGradientBands(const Rect& rect, int style, Color start, Color end) {
  switch (style) {
    case gsVertical:
      return StraightGradientBands(rect, true, start, end, 256);
    case gsHorizontal:
      return StraightGradientBands(rect, false, start, end, 256);
    case gsSplit: {
      const SplitGradient parts = SkinSplitParts(rect, start, end);
      std::vector<GradientBand> bands;
      AppendPart(bands, parts.upper, 256);
      AppendPart(bands, parts.lower, 256);
      return bands;
    }
    default:
      return {};
  }
}

std::array<Point, 4> DiagonalBandCorners(int band, int width, int height) {
  const auto scale = [](int extent, int i) {
    return static_cast<int>((static_cast<std::int64_t>(extent) * i) / 128);
  };
  if (band < 128) {
    // The corners go round the outline, so the polygon does not cross itself. On 256 by 128, band
    // 1 is (0,1), (0,2), (4,0), (2,0); in band 0 two corners meet at the origin.
    return {{{0, scale(height, band)},
             {0, scale(height, band + 1)},
             {scale(width, band + 1), 0},
             {scale(width, band), 0}}};
  }
  // Band 128 starts on the diagonal where band 127 ended, from (0, height) to (width, 0).
  const int j = band - 128;
  return {{{scale(width, j), height},
           {scale(width, j + 1), height},
           {width, scale(height, j + 1)},
           {width, scale(height, j)}}};
}

SplitGradient PanelButtonizedParts(const Rect& rect, Color from, Color to) {
  const int half = rect.Height() / 2;
  const int mid = rect.Bottom - half;
  return {{{rect.Left, rect.Top, rect.Right, mid}, from, BlendPercent(from, to, 45)},
          {{rect.Left, mid, rect.Right, rect.Bottom}, to, BlendPercent(from, to, 15)}};
}

std::vector<GradientBand> PanelGradientBands(const Rect& rect, int direction, Color from, Color to) {
  switch (direction) {
    case dgHorizontal:
      return StraightGradientBands(rect, false, from, to, 255);
    case dgVertical:
      return StraightGradientBands(rect, true, from, to, 255);
    case dgButtonized: {
      const SplitGradient parts = PanelButtonizedParts(rect, from, to);
      std::vector<GradientBand> bands;
      AppendPart(bands, parts.upper, 255);
      AppendPart(bands, parts.lower, 255);
      return bands;
    }
    default:
      return {};
  }
}

}  // namespace qrl
