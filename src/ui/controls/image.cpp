#include "ui/controls/image.h"

#include <stdexcept>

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
  if (!picture_->LoadFromResource(::GetModuleHandleW(nullptr), name.c_str()))
    throw std::runtime_error("bitmap resource not found: " + TextToUtf8(name));
  if (auto_size_) SetBounds(Left(), Top(), picture_->GetWidth(), picture_->GetHeight());
  Invalidate();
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
  if (v && !picture_->Empty()) SetBounds(Left(), Top(), picture_->GetWidth(), picture_->GetHeight());
}

void Image::Paint() {
  if (picture_->Empty()) return;
  Canvas& c = GetCanvas();
  picture_->SetTransparent(transparent_);
  const int pw = picture_->GetWidth(), ph = picture_->GetHeight();
  if (stretch_) {
    RECT r{0, 0, Width(), Height()};
    c.StretchDraw(r, *picture_);
    return;
  }
  int x = center_ ? (Width() - pw) / 2 : 0;
  int y = center_ ? (Height() - ph) / 2 : 0;
  c.Draw(x, y, *picture_);
}

}  // namespace qrl::ui
