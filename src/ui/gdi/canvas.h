// A drawing surface over a device context. The canvas selects its pen, brush
// and font into the DC only when an operation needs them and puts the DC's
// original objects back when it lets the DC go, so a borrowed DC (a paint DC,
// a DC handed over by WM_CTLCOLOR or owner drawing) is returned unchanged.
//
// Pixel semantics are GDI's: a rectangle (L, T, R, B) covers columns L..R-1
// and rows T..B-1, an outline covers its outermost ring, and a line leaves its
// end point out.
#pragma once

#include "ui/gdi/brush.h"
#include "ui/gdi/color.h"
#include "ui/gdi/font.h"
#include "ui/gdi/pen.h"

#include <windows.h>

#include <functional>
#include <span>
#include <string_view>

namespace qrl::ui {

class Bitmap;

class Canvas {
 public:
  Canvas();
  explicit Canvas(HDC dc);  // borrowed
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC GetHandle() const { return dc_; }
  bool HasHandle() const { return dc_ != nullptr; }
  // Borrows `dc`; the caller keeps it alive and releases it.
  void SetHandle(HDC dc) { SetOwnedHandle(dc, {}); }
  // Takes `dc`; `release` (DeleteDC, ReleaseDC...) runs when the canvas lets it go.
  void SetOwnedHandle(HDC dc, std::function<void(HDC)> release);
  // Restores the DC's own objects and releases it if owned.
  void ReleaseHandle();

  Pen& GetPen() { return pen_; }
  Brush& GetBrush() { return brush_; }
  Font& GetFont() { return font_; }

  // Raster operation of Draw, StretchDraw and CopyRect (SRCCOPY by default).
  DWORD GetCopyMode() const { return copy_mode_; }
  void SetCopyMode(DWORD rop) { copy_mode_ = rop; }

  // Fills with the brush, no outline (nothing for a clear brush).
  void FillRect(const RECT& r);
  // Outline with the pen, inside filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  // One-pixel border in the brush colour.
  void FrameRect(const RECT& r);
  void Ellipse(const RECT& r);
  void RoundRect(const RECT& r, int corner_width, int corner_height);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  POINT GetPenPos() const;
  void Polyline(std::span<const POINT> points);
  // Filled with the brush, alternate fill mode, outlined with the pen.
  void Polygon(std::span<const POINT> points);
  void DrawFocusRect(const RECT& r);

  // Text in the font and font colour; the background is the brush colour, or
  // left alone with a clear brush.
  void TextOut(int x, int y, std::wstring_view text);
  // As TextOut, clipped to `r` (whose area is filled first with a solid brush).
  void TextRect(const RECT& r, int x, int y, std::wstring_view text);
  // DrawTextW with `flags` (DT_*); returns the text height. With DT_CALCRECT
  // `r` receives the measured rectangle and nothing is drawn.
  int DrawText(std::wstring_view text, RECT& r, UINT flags);
  SIZE TextExtent(std::wstring_view text);
  int TextWidth(std::wstring_view text) { return TextExtent(text).cx; }
  int TextHeight(std::wstring_view text) { return TextExtent(text).cy; }

  // The bitmap at (x, y), at its size; transparently if the bitmap is marked
  // transparent.
  void Draw(int x, int y, Bitmap& bitmap);
  void StretchDraw(const RECT& dest, Bitmap& bitmap);
  // The same, averaging the source pixels each destination pixel covers
  // (HALFTONE), for pictures shown larger or smaller than they are drawn.
  void StretchDrawSmooth(const RECT& dest, Bitmap& bitmap);
  // Copies `src` of the bitmap into `dest`, replacing the pixels of colour
  // `transparent` with the brush; with a clear brush they are left out.
  void BrushCopy(const RECT& dest, Bitmap& bitmap, const RECT& src, Color transparent);
  void CopyRect(const RECT& dest, Canvas& source, const RECT& src);

  // clNone outside the surface or clipping region.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

 private:
  void RequirePen();
  void RequireBrush();
  void RequireFont();
  void PrepareText();
  void RestoreObjects();

  HDC dc_ = nullptr;
  std::function<void(HDC)> release_;
  Pen pen_;
  Brush brush_;
  Font font_;
  DWORD copy_mode_ = SRCCOPY;
  HGDIOBJ original_pen_ = nullptr;
  HGDIOBJ original_brush_ = nullptr;
  HGDIOBJ original_font_ = nullptr;
  bool pen_selected_ = false;
  bool brush_selected_ = false;
  bool font_selected_ = false;
};

}  // namespace qrl::ui
