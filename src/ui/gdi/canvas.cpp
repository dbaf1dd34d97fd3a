/*
 * Draws on a Windows DC with its own pen, brush and font, which are selected only when a drawing
 * call needs them. The first object found in the DC is remembered for each kind and put back when
 * the handle is released. Changing a property runs a hook that takes the old GDI object out and
 * clears its selected flag, so the next drawing call selects a fresh one. Without a DC the drawing
 * calls do nothing.
 */
#include "ui/gdi/canvas.h"

#include "ui/gdi/bitmap.h"
#include "ui/handles.h"

#include <vector>

namespace qrl::ui {

// The hooks capture this, so a canvas has to stay at one address while they are set.
Canvas::Canvas() {
  // When a property changes, its handle is deleted: take it out of the DC first.
  pen_.on_handle_release_ = [this] {
    if (pen_selected_ && dc_) ::SelectObject(dc_, original_pen_);
    pen_selected_ = false;
  };
  brush_.on_handle_release_ = [this] {
    if (brush_selected_ && dc_) ::SelectObject(dc_, original_brush_);
    brush_selected_ = false;
  };
  font_.on_handle_release_ = [this] {
    if (font_selected_ && dc_) ::SelectObject(dc_, original_font_);
    font_selected_ = false;
  };
}

Canvas::Canvas(HDC dc) : Canvas() { SetHandle(dc); }

// The hooks are cleared after the release, so that the pen, brush and font, which are destroyed
// afterwards, can't call back into a canvas that is going away.
Canvas::~Canvas() {
  ReleaseHandle();
  pen_.on_handle_release_ = nullptr;
  brush_.on_handle_release_ = nullptr;
  font_.on_handle_release_ = nullptr;
}

void Canvas::SetOwnedHandle(HDC dc, std::function<void(HDC)> release) {
  // For the same DC only the release function is exchanged; the old one is not called, as the DC
  // stays in use.
  if (dc == dc_) {
    release_ = std::move(release);
    return;
  }
  // Must come before the assignments, because it still needs the old DC and its release function.
  ReleaseHandle();
  dc_ = dc;
  release_ = std::move(release);
}

void Canvas::ReleaseHandle() {
  if (!dc_) return;
  RestoreObjects();
  HDC dc = dc_;
  // Both members are cleared before the callback runs, so a nested call to ReleaseHandle returns
  // at once and the DC is not released twice.
  dc_ = nullptr;
  if (release_) {
    auto release = std::move(release_);
    release_ = nullptr;
    release(dc);
  }
}

void Canvas::RestoreObjects() {
  if (pen_selected_) ::SelectObject(dc_, original_pen_);
  if (brush_selected_) ::SelectObject(dc_, original_brush_);
  if (font_selected_) ::SelectObject(dc_, original_font_);
  pen_selected_ = brush_selected_ = font_selected_ = false;
  // Cleared so that the next DC has its own objects recorded, not those of this one.
  original_pen_ = original_brush_ = original_font_ = nullptr;
}

void Canvas::RequirePen() {
  if (!pen_selected_) {
    HGDIOBJ old = ::SelectObject(dc_, pen_.Handle());
    // Only the first object is kept. Later selections, after a property change, must not replace
    // it.
    if (!original_pen_) original_pen_ = old;
    pen_selected_ = true;
  }
  ::SetROP2(dc_, pen_.Rop2());
}

// Works like RequirePen, as does RequireFont, but with no drawing mode to set.
void Canvas::RequireBrush() {
  if (!brush_selected_) {
    HGDIOBJ old = ::SelectObject(dc_, brush_.Handle());
    if (!original_brush_) original_brush_ = old;
    brush_selected_ = true;
  }
}

void Canvas::RequireFont() {
  if (!font_selected_) {
    HGDIOBJ old = ::SelectObject(dc_, font_.Handle());
    if (!original_font_) original_font_ = old;
    font_selected_ = true;
  }
}

// Colours and background mode are set for each text call, as a font or brush colour may have
// changed in between. A clear brush lets the background show through; a solid one paints its
// colour behind the text.
void Canvas::PrepareText() {
  RequireFont();
  ::SetTextColor(dc_, ColorToRGB(font_.GetColor()));
  if (brush_.IsClear()) {
    ::SetBkMode(dc_, TRANSPARENT);
  } else {
    ::SetBkMode(dc_, OPAQUE);
    ::SetBkColor(dc_, ColorToRGB(brush_.GetColor()));
  }
}

void Canvas::FillRect(const RECT& r) {
  // The brush is passed straight to GDI, so it needn't be selected; a clear one has nothing to
  // fill with.
  if (!dc_ || brush_.IsClear()) return;
  ::FillRect(dc_, &r, brush_.Handle());
}

// Outlines with the pen and fills with the brush. GDI leaves out the right and bottom edges: 0, 0,
// 10, 10 covers pixels 0 to 9 each way.
void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::Rectangle(dc_, left, top, right, bottom);
}

// The border is drawn with the brush and not the pen, so a clear brush draws none.
void Canvas::FrameRect(const RECT& r) {
  if (!dc_ || brush_.IsClear()) return;
  ::FrameRect(dc_, &r, brush_.Handle());
}

void Canvas::Ellipse(const RECT& r) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

void Canvas::RoundRect(const RECT& r, int corner_width, int corner_height) {
  if (!dc_) return;
  RequirePen();
  RequireBrush();
  ::RoundRect(dc_, r.left, r.top, r.right, r.bottom, corner_width, corner_height);
}

void Canvas::MoveTo(int x, int y) {
  if (dc_) ::MoveToEx(dc_, x, y, nullptr);
}

// Starts at the current position and moves it to the end point, which itself isn't painted: from
// (0, 0) to (5, 0) it covers x 0 to 4.
void Canvas::LineTo(int x, int y) {
  if (!dc_) return;
  RequirePen();
  ::LineTo(dc_, x, y);
}

POINT Canvas::GetPenPos() const {
  POINT p{};
  if (dc_) ::GetCurrentPositionEx(dc_, &p);
  return p;
}

void Canvas::Polyline(std::span<const POINT> points) {
  if (!dc_ || points.empty()) return;
  RequirePen();
  ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
}

void Canvas::Polygon(std::span<const POINT> points) {
  if (!dc_ || points.empty()) return;
  RequirePen();
  RequireBrush();
  ::SetPolyFillMode(dc_, ALTERNATE);
  ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

// GDI draws this by XOR, so a second call with the same rectangle removes it.
void Canvas::DrawFocusRect(const RECT& r) {
  if (dc_) ::DrawFocusRect(dc_, &r);
}

void Canvas::TextOut(int x, int y, std::wstring_view text) {
  if (!dc_) return;
  PrepareText();
  ::ExtTextOutW(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void Canvas::TextRect(const RECT& r, int x, int y, std::wstring_view text) {
  if (!dc_) return;
  PrepareText();
  // With a solid brush the whole rectangle is filled, not just the area behind the letters.
  UINT options = ETO_CLIPPED | (brush_.IsClear() ? 0 : ETO_OPAQUE);
  ::ExtTextOutW(dc_, x, y, options, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}

// The rectangle is in and out: with DT_CALCRECT it receives the measured size. The length is
// passed along, so the text needs no terminating null.
int Canvas::DrawText(std::wstring_view text, RECT& r, UINT flags) {
  if (!dc_) return 0;
  PrepareText();
  // DrawTextW may write into the buffer with DT_MODIFYSTRING; never let it.
  flags &= ~static_cast<UINT>(DT_MODIFYSTRING);
  return ::DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &r, flags);
}

SIZE Canvas::TextExtent(std::wstring_view text) {
  SIZE s{};
  if (!dc_) return s;
  // Measuring depends on the font alone, so the colours are left as they are.
  RequireFont();
  ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &s);
  return s;
}

void Canvas::Draw(int x, int y, Bitmap& bitmap) {
  if (!dc_ || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0) return;
  RECT dest{x, y, x + bitmap.GetWidth(), y + bitmap.GetHeight()};
  StretchDraw(dest, bitmap);
}

void Canvas::StretchDraw(const RECT& dest, Bitmap& bitmap) {
  if (!dc_ || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0) return;
  // GetCanvas may create the bitmap's DC here, which is why the bitmap is not const.
  HDC src = bitmap.GetCanvas().GetHandle();
  int w = dest.right - dest.left;
  int h = dest.bottom - dest.top;
  // Three ways: a transparent bitmap skips its key colour and ignores copy_mode_, an equal size is
  // copied plainly, and other sizes are stretched. A 16 by 16 bitmap into a 32 by 32 rectangle
  // takes the last one.
  if (bitmap.IsTransparent()) {
    // gdi32's own export, which msimg32's TransparentBlt only forwards to:
    // msimg32.dll, which Windows would look for beside the program, is
    // never loaded.
    ::GdiTransparentBlt(dc_, dest.left, dest.top, w, h, src, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(),
                     ColorToRGB(bitmap.GetTransparentColor()));
  } else if (w == bitmap.GetWidth() && h == bitmap.GetHeight()) {
    ::BitBlt(dc_, dest.left, dest.top, w, h, src, 0, 0, copy_mode_);
  } else {
    ::SetStretchBltMode(dc_, COLORONCOLOR);
    ::StretchBlt(dc_, dest.left, dest.top, w, h, src, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(), copy_mode_);
  }
}

void Canvas::StretchDrawSmooth(const RECT& dest, Bitmap& bitmap) {
  if (!dc_ || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0) return;
  const int w = dest.right - dest.left, h = dest.bottom - dest.top;
  // Transparent bitmaps need the key colour handled, and equal sizes need no smoothing, so both go
  // to StretchDraw.
  if (bitmap.IsTransparent() || (w == bitmap.GetWidth() && h == bitmap.GetHeight())) {
    StretchDraw(dest, bitmap);
    return;
  }
  const int mode = ::SetStretchBltMode(dc_, HALFTONE);
  // HALFTONE needs the brush origin set again after the mode (Windows'
  // documented order); it is kept as it was.
  POINT origin{};
  ::SetBrushOrgEx(dc_, 0, 0, &origin);
  ::StretchBlt(dc_, dest.left, dest.top, w, h, bitmap.GetCanvas().GetHandle(), 0, 0, bitmap.GetWidth(),
               bitmap.GetHeight(), copy_mode_);
  ::SetBrushOrgEx(dc_, origin.x, origin.y, nullptr);
  ::SetStretchBltMode(dc_, mode);
}

void Canvas::BrushCopy(const RECT& dest, Bitmap& bitmap, const RECT& src, Color transparent) {
  if (!dc_) return;
  int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  int sw = src.right - src.left, sh = src.bottom - src.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  HDC src_dc = bitmap.GetCanvas().GetHandle();
  COLORREF key = ColorToRGB(transparent);
  // With a clear brush the key-coloured pixels simply leave the target as it is.
  if (brush_.IsClear()) {
    ::GdiTransparentBlt(dc_, dest.left, dest.top, dw, dh, src_dc, src.left, src.top, sw, sh, key);
    return;
  }
  // Compose off screen: brush first, then the picture without its key colour.
  Bitmap work;
  // The size comes first, so that the fill has pixels to land on. The target then receives the
  // finished picture in one copy.
  work.SetSize(dw, dh);
  RECT all{0, 0, dw, dh};
  work.GetCanvas().GetBrush().Assign(brush_);
  work.GetCanvas().FillRect(all);
  ::GdiTransparentBlt(work.GetCanvas().GetHandle(), 0, 0, dw, dh, src_dc, src.left, src.top, sw, sh, key);
  ::BitBlt(dc_, dest.left, dest.top, dw, dh, work.GetCanvas().GetHandle(), 0, 0, SRCCOPY);
}

// Copies between two canvases, stretching when the rectangles differ in size. Both need a DC.
void Canvas::CopyRect(const RECT& dest, Canvas& source, const RECT& src) {
  if (!dc_ || !source.dc_) return;
  ::SetStretchBltMode(dc_, COLORONCOLOR);
  ::StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.dc_, src.left,
               src.top, src.right - src.left, src.bottom - src.top, copy_mode_);
}

Color Canvas::GetPixel(int x, int y) const {
  if (!dc_) return clNone;
  COLORREF c = ::GetPixel(dc_, x, y);
  // GDI reports CLR_INVALID for a point outside the clipping region.
  return c == CLR_INVALID ? clNone : static_cast<Color>(c);
}

void Canvas::SetPixel(int x, int y, Color c) {
  if (dc_) ::SetPixelV(dc_, x, y, ColorToRGB(c));
}

}  // namespace qrl::ui
