// Drawing of two-colour gradients computed elsewhere: straight bands filled
// as rectangles, and diagonal bands filled as polygons on an off-screen
// bitmap. The callers (the gradient panel, the skin) decide the bands and
// their colours; this only paints them.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "core/gradient_arithmetic.h"
#include "ui/gdi/color.h"
#include "ui/handles.h"

namespace qrl::ui {

class Bitmap;

// Fills rectangles and regions straight into a DC, so that a canvas's own
// brush stays as its user set it. Neighbouring bands often share a colour;
// one brush serves a whole run of them.
class BandFiller {
 public:
  explicit BandFiller(HDC dc) : dc_(dc) {}
  BandFiller(const BandFiller&) = delete;
  BandFiller& operator=(const BandFiller&) = delete;

  void Fill(const RECT& r, Color rgb);
  void Fill(HRGN region, Color rgb);

 private:
  HBRUSH BrushOf(Color rgb);

  HDC dc_;
  UniqueBrush brush_;
  Color color_ = 0;
};

// Fills every band (RGB colours) into dc.
void FillGradientBands(HDC dc, const std::vector<GradientBand>& bands);

// The 256 diagonal bands of a width-by-height area (DiagonalBandCorners), band
// i in steps[i], composed off screen and copied to (left, top) in one
// operation so that nothing flickers. Nothing for an empty area.
void PaintDiagonalBands(HDC dc, int left, int top, int width, int height, const std::array<Color, 256>& steps);

// The same, keeping the composed bands between paintings: as long as the size
// and the colours stay, painting again is that one copy. For an owner that
// paints the same area over and over (a gradient panel).
class DiagonalBands {
 public:
  DiagonalBands();
  ~DiagonalBands();
  DiagonalBands(const DiagonalBands&) = delete;
  DiagonalBands& operator=(const DiagonalBands&) = delete;

  void Paint(HDC dc, int left, int top, int width, int height, const std::array<Color, 256>& steps);

 private:
  std::unique_ptr<Bitmap> composed_;
  std::array<Color, 256> steps_{};
};

// The 256 step colours (GradientStep) between two RGB colours.
std::array<Color, 256> GradientSteps(Color from, Color to);

}  // namespace qrl::ui
