/*
 * Paints gradients from colours already worked out, either as rectangles straight into the target
 * DC or as 256 polygons on an off-screen bitmap that is then copied over. Both ways fill through
 * BandFiller, which holds one brush and replaces it when the colour changes. DiagonalBands
 * compares size and colours with its kept bitmap before composing again, while PaintDiagonalBands
 * uses a temporary object and so composes on every call.
 */
#include "ui/gdi/gradient_fill.h"

#include "ui/gdi/bitmap.h"

namespace qrl::ui {

HBRUSH BandFiller::BrushOf(Color rgb) {
  // color_ starts as 0, which is also black, so the null test is what gets a brush made for a
  // black first band.
  if (!brush_ || rgb != color_) {
    brush_.reset(::CreateSolidBrush(static_cast<COLORREF>(rgb)));
    color_ = rgb;
  }
  return brush_.get();
}

void BandFiller::Fill(const RECT& r, Color rgb) { ::FillRect(dc_, &r, BrushOf(rgb)); }

void BandFiller::Fill(HRGN region, Color rgb) { ::FillRgn(dc_, region, BrushOf(rgb)); }

void FillGradientBands(HDC dc, const std::vector<GradientBand>& bands) {
  BandFiller filler(dc);
  for (const auto& band : bands)
    filler.Fill(RECT{band.rect.Left, band.rect.Top, band.rect.Right, band.rect.Bottom}, band.color);
}

namespace {

void ComposeDiagonalBands(Bitmap& work, const std::array<Color, 256>& steps) {
  BandFiller filler(work.GetCanvas().GetHandle());
  for (int i = 0; i < 256; ++i) {
    const auto corners = DiagonalBandCorners(i, work.GetWidth(), work.GetHeight());
    POINT points[4];
    for (int k = 0; k < 4; ++k) points[k] = {corners[k].X, corners[k].Y};
    UniqueRegion region(::CreatePolygonRgn(points, 4, ALTERNATE));
    if (region) filler.Fill(region.get(), steps[i]);
  }
}

}  // namespace

void PaintDiagonalBands(HDC dc, int left, int top, int width, int height, const std::array<Color, 256>& steps) {
  DiagonalBands().Paint(dc, left, top, width, height, steps);
}

// Defined here because unique_ptr needs the complete Bitmap type to delete it, and the header only
// declares that class.
DiagonalBands::DiagonalBands() = default;
DiagonalBands::~DiagonalBands() = default;

void DiagonalBands::Paint(HDC dc, int left, int top, int width, int height, const std::array<Color, 256>& steps) {
  if (width <= 0 || height <= 0) return;
  if (!composed_ || composed_->GetWidth() != width || composed_->GetHeight() != height || steps_ != steps) {
    composed_ = std::make_unique<Bitmap>(width, height);
    ComposeDiagonalBands(*composed_, steps);
    steps_ = steps;
  }
  ::BitBlt(dc, left, top, width, height, composed_->GetCanvas().GetHandle(), 0, 0, SRCCOPY);
}

std::array<Color, 256> GradientSteps(Color from, Color to) {
  std::array<Color, 256> steps{};
  for (int i = 0; i < 256; ++i) steps[i] = GradientStep(from, to, i);
  return steps;
}

}  // namespace qrl::ui
