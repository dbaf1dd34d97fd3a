/*
 * Shows a bitmap at a size that follows the display's DPI. Loading picks one of two resources and
 * records the DPI it was drawn for; the shown size follows from that and the control's DPI, and
 * both auto-sizing and painting use it. A DPI change loads again by the remembered resource name.
 */
#include "ui/controls/image.h"

#include <stdexcept>

#include "core/dpi_scale.h"
#include "core/encoding.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"

namespace qrl::ui {

Image::Image(Component* owner) : GraphicControl(owner), picture_(std::make_unique<ui::Bitmap>()) {
  SetBounds(0, 0, 105, 105);
}

Image::~Image() = default;

ui::Bitmap& Image::Picture() { return *picture_; }

void Image::LoadPictureResource(const std::wstring& name) {
  resource_ = name;
  LoadSource();
}

void Image::LoadSource() {
  const HMODULE module = ::GetModuleHandleW(nullptr);
  const std::wstring large = resource_ + L"_192";
  // If the larger bitmap is absent or fails to load, the plain one is tried next.
  if (dpi_ > kDesignDpi && ::FindResourceW(module, large.c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */) &&
      picture_->LoadFromResource(module, large.c_str())) {
    picture_dpi_ = 192;
  } else if (picture_->LoadFromResource(module, resource_.c_str())) {
    picture_dpi_ = kDesignDpi;
  } else {
    throw std::runtime_error("bitmap resource not found: " + TextToUtf8(resource_));
  }
  if (auto_size_) {
    const SIZE s = ShownSize();
    SetBounds(Left(), Top(), s.cx, s.cy);
  }
  Invalidate();
}

// A 64 pixel wide picture drawn for 192 DPI shows 48 pixels wide at 144 DPI.
SIZE Image::ShownSize() const {
  return {ScaleDpi(picture_->GetWidth(), dpi_, picture_dpi_), ScaleDpi(picture_->GetHeight(), dpi_, picture_dpi_)};
}

void Image::ScaleMetrics(int from, int to) {
  GraphicControl::ScaleMetrics(from, to);
  // Must be set before LoadSource, which chooses the resource and the size by it.
  dpi_ = to;
  if (!resource_.empty()) LoadSource();
}

void Image::SetCenter(bool v) {
  if (v == center_) return;
  center_ = v;
  Invalidate();
}
void Image::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}
void Image::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}
void Image::SetAutoSize(bool v) {
  if (v == auto_size_) return;
  auto_size_ = v;
  // Without a picture the bounds stay as they are; a later LoadSource sets them.
  if (v && !picture_->Empty()) {
    const SIZE s = ShownSize();
    SetBounds(Left(), Top(), s.cx, s.cy);
  }
}

void Image::Paint() {
  if (picture_->Empty()) return;
  Canvas& c = GetCanvas();
  picture_->SetTransparent(transparent_);
  // Stretching fills the control and ignores both centring and the DPI size.
  if (stretch_) {
    RECT r{0, 0, Width(), Height()};
    c.StretchDraw(r, *picture_);
    return;
  }
  const SIZE s = ShownSize();
  const int x = center_ ? (Width() - s.cx) / 2 : 0;
  const int y = center_ ? (Height() - s.cy) / 2 : 0;
  // At its own size the bitmap is copied pixel for pixel; smoothing is used only when the size
  // differs.
  if (s.cx == picture_->GetWidth() && s.cy == picture_->GetHeight())
    c.Draw(x, y, *picture_);
  else
    c.StretchDrawSmooth(RECT{x, y, x + s.cx, y + s.cy}, *picture_);
}

}  // namespace qrl::ui
