// An off-screen picture: a top-down DIB section of 24 or 32 bits per pixel
// with its own canvas, so it can be painted with GDI and read pixel by pixel.
#pragma once

#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"
#include "ui/handles.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qrl::ui {

enum class PixelFormat { Bits24, Bits32 };

class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Bits32);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  PixelFormat GetPixelFormat() const { return format_; }
  // Resizing keeps the pixels that still fit; new area is black.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetPixelFormat(PixelFormat format);

  // A canvas on the bitmap (a memory DC with the DIB selected), made on demand.
  Canvas& GetCanvas();
  HBITMAP GetHandle() const { return dib_.get(); }

  // Direct pixel access through the DIB's memory (GDI drawing is flushed
  // first). Out-of-range reads give clNone, writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  std::uint8_t* ScanLine(int y);
  int Stride() const;

  // Colour left out when the bitmap is drawn transparently: the bottom-left
  // pixel unless set explicitly.
  Color GetTransparentColor() const;
  void SetTransparentColor(Color c);
  void ResetTransparentColor() { fixed_transparent_ = false; }
  bool IsTransparent() const { return transparent_; }
  void SetTransparent(bool t) { transparent_ = t; }

  // Copies size and pixels of another bitmap or of any HBITMAP.
  void Assign(const Bitmap& other);
  bool AssignHandle(HBITMAP source);
  // A BITMAP resource of `instance` (nullptr: the program); false if missing.
  bool LoadFromResource(HINSTANCE instance, const wchar_t* name);
  bool LoadFromFile(const std::wstring& path);
  // Writes a bottom-up BMP file in the bitmap's own pixel format.
  bool SaveToFile(const std::wstring& path) const;

 private:
  void Recreate(int width, int height, PixelFormat format, bool keep);
  void SelectIntoDc();

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Bits32;
  UniqueBitmap dib_;
  std::uint8_t* bits_ = nullptr;
  UniqueMemoryDc dc_;
  HGDIOBJ dc_original_bitmap_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  bool transparent_ = false;
  bool fixed_transparent_ = false;
  Color transparent_color_ = clNone;
};

}  // namespace qrl::ui
