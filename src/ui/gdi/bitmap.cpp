/*
 * Keeps a picture in a DIB section whose memory can be read directly and also painted through a
 * canvas. Each change of size or format goes through Recreate, which builds a new DIB and swaps it
 * in under the existing DC, so a Canvas reference stays usable. Loading copies a foreign bitmap
 * into the object's own DIB, and saving writes the rows out again. Since GDI may batch its
 * drawing, direct access to the pixels is preceded by GdiFlush.
 */
#include "ui/gdi/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace qrl::ui {

namespace {

int BitsOf(PixelFormat f) { return f == PixelFormat::Bits24 ? 24 : 32; }

// Bytes per row, rounded up to a multiple of four as DIBs require. At 24 bits a width of 3 gives
// (72 + 31) / 32 = 3, times 4 = 12 bytes: 9 of pixels and 3 of padding.
int StrideOf(int width, PixelFormat f) { return ((width * BitsOf(f) + 31) / 32) * 4; }

}  // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height, PixelFormat format) { Recreate(width, height, format, false); }

// The canvas lets go first, while the DC still exists, so its pen, brush and font are taken out.
// Then the DIB is swapped for the DC's first bitmap, because GDI does not delete a bitmap that is
// still selected.
Bitmap::~Bitmap() {
  if (canvas_) canvas_->ReleaseHandle();
  if (dc_ && dc_original_bitmap_) ::SelectObject(dc_.get(), dc_original_bitmap_);
}

void Bitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Recreate(width, height, format_, true);
}

void Bitmap::SetPixelFormat(PixelFormat format) {
  if (format == format_) return;
  Recreate(width_, height_, format, true);
}

// Builds the new DIB completely before touching any member, so a failed allocation throws and
// leaves the old picture as it was. Negative sizes become 0. If either side is 0 there is no DIB
// and bits_ is null, but the other side is still stored.
void Bitmap::Recreate(int width, int height, PixelFormat format, bool keep) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  UniqueBitmap dib;
  std::uint8_t* bits = nullptr;
  if (width > 0 && height > 0) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = static_cast<WORD>(BitsOf(format));
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    dib.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0));
    if (!dib) throw std::bad_alloc();
    bits = static_cast<std::uint8_t*>(p);
    std::memset(bits, 0, static_cast<size_t>(StrideOf(width, format)) * height);
    // A bitmap can be selected into only one DC at a time. If dc_ exists it already holds the old
    // DIB, so the copy reads from there; otherwise two temporary DCs are used.
    if (keep && dib_ && dc_) {
      ::GdiFlush();
      UniqueMemoryDc tmp(::CreateCompatibleDC(nullptr));
      ScopedSelect sel(tmp.get(), dib.get());
      ::BitBlt(tmp.get(), 0, 0, std::min(width, width_), std::min(height, height_), dc_.get(), 0, 0, SRCCOPY);
    } else if (keep && dib_) {
      UniqueMemoryDc from(::CreateCompatibleDC(nullptr));
      UniqueMemoryDc to(::CreateCompatibleDC(nullptr));
      ScopedSelect s1(from.get(), dib_.get());
      ScopedSelect s2(to.get(), dib.get());
      ::BitBlt(to.get(), 0, 0, std::min(width, width_), std::min(height, height_), from.get(), 0, 0, SRCCOPY);
    }
  }
  // Swap the new DIB in, keeping the canvas (and its pen, brush, font) alive.
  if (dc_) {
    ::GdiFlush();
    ::SelectObject(dc_.get(), dib ? static_cast<HGDIOBJ>(dib.get()) : dc_original_bitmap_);
  }
  // This drops the old DIB, so it must follow the SelectObject above that took it out of the DC.
  dib_ = std::move(dib);
  bits_ = bits;
  width_ = width;
  height_ = height;
  format_ = format;
}

void Bitmap::SelectIntoDc() {
  if (dib_) {
    HGDIOBJ old = ::SelectObject(dc_.get(), dib_.get());
    if (!dc_original_bitmap_) dc_original_bitmap_ = old;
  }
}

// Creates the canvas and DC on first use, and attaches the DC again if the canvas has since
// released it.
Canvas& Bitmap::GetCanvas() {
  if (!canvas_) canvas_ = std::make_unique<Canvas>();
  if (!dc_) {
    dc_.reset(::CreateCompatibleDC(nullptr));
    // Recorded before the DIB goes in, so that even an empty bitmap has something to select back
    // later.
    dc_original_bitmap_ = ::GetCurrentObject(dc_.get(), OBJ_BITMAP);
    SelectIntoDc();
  }
  if (!canvas_->HasHandle()) canvas_->SetHandle(dc_.get());
  return *canvas_;
}

int Bitmap::Stride() const { return StrideOf(width_, format_); }

// Row 0 is the top one. The pointer is good only until the next change of size or format, which
// replaces the memory; an out-of-range row gives null.
std::uint8_t* Bitmap::ScanLine(int y) {
  if (!bits_ || y < 0 || y >= height_) return nullptr;
  ::GdiFlush();
  return bits_ + static_cast<size_t>(y) * Stride();
}

Color Bitmap::GetPixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
  ::GdiFlush();
  // Pixels are stored blue, green, red. At 24 bits and width 3, pixel (1, 2) starts at 2 * 12 + 1
  // * 3 = 27.
  const std::uint8_t* p = bits_ + static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * (BitsOf(format_) / 8);
  return MakeRgb(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Color c) {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ::GdiFlush();
  COLORREF rgb = ColorToRGB(c);
  std::uint8_t* p = bits_ + static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * (BitsOf(format_) / 8);
  p[0] = static_cast<std::uint8_t>(BlueOf(rgb));
  p[1] = static_cast<std::uint8_t>(GreenOf(rgb));
  p[2] = static_cast<std::uint8_t>(RedOf(rgb));
  // Only 32-bit pixels have a fourth byte; at 24 bits this would hit the next pixel or the
  // padding.
  if (format_ == PixelFormat::Bits32) p[3] = 0;
}

Color Bitmap::GetTransparentColor() const {
  if (fixed_transparent_) return transparent_color_;
  if (Empty()) return clNone;
  // Rows run top-down, so the last row is the bottom one.
  return GetPixel(0, height_ - 1);
}

void Bitmap::SetTransparentColor(Color c) {
  transparent_color_ = c;
  fixed_transparent_ = true;
}

void Bitmap::Assign(const Bitmap& other) {
  if (&other == this) return;
  Recreate(other.width_, other.height_, other.format_, false);
  // Recreate has just given both the same size and format, hence equal strides, and one block copy
  // is enough.
  if (bits_ && other.bits_) {
    ::GdiFlush();
    std::memcpy(bits_, other.bits_, static_cast<size_t>(Stride()) * height_);
  }
  transparent_ = other.transparent_;
  fixed_transparent_ = other.fixed_transparent_;
  transparent_color_ = other.transparent_color_;
}

// Keeps this bitmap's pixel format and lets BitBlt convert. The source must not be selected into
// another DC, since it is selected here.
bool Bitmap::AssignHandle(HBITMAP source) {
  BITMAP info{};
  if (!source || ::GetObjectW(source, sizeof(info), &info) == 0) return false;
  Recreate(info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight, format_, false);
  if (Empty()) return true;
  UniqueMemoryDc from(::CreateCompatibleDC(nullptr));
  ScopedSelect sel(from.get(), source);
  ::BitBlt(GetCanvas().GetHandle(), 0, 0, width_, height_, from.get(), 0, 0, SRCCOPY);
  ::GdiFlush();
  return true;
}

bool Bitmap::LoadFromResource(HINSTANCE instance, const wchar_t* name) {
  // Without a module LoadImageW would look for a system image, so null is replaced by the
  // program's own.
  if (!instance) instance = ::GetModuleHandleW(nullptr);
  UniqueBitmap loaded(static_cast<HBITMAP>(::LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  return loaded && AssignHandle(loaded.get());
}

bool Bitmap::LoadFromFile(const std::wstring& path) {
  UniqueBitmap loaded(static_cast<HBITMAP>(
      ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
  return loaded && AssignHandle(loaded.get());
}

bool Bitmap::SaveToFile(const std::wstring& path) const {
  if (Empty()) return false;
  ::GdiFlush();
  const int stride = Stride();
  const DWORD image_size = static_cast<DWORD>(stride) * height_;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;  // "BM"
  // The pixels follow the 14 and 40 byte headers, at offset 54. A 3 by 2 picture at 24 bits has 2
  // * 12 = 24 bytes of them, 78 in all.
  fh.bfOffBits = sizeof(fh) + sizeof(ih);
  fh.bfSize = fh.bfOffBits + image_size;
  ih.biSize = sizeof(ih);
  ih.biWidth = width_;
  ih.biHeight = height_;  // bottom-up, the form every reader accepts
  ih.biPlanes = 1;
  ih.biBitCount = static_cast<WORD>(BitsOf(format_));
  ih.biCompression = BI_RGB;
  ih.biSizeImage = image_size;
  std::vector<std::uint8_t> data(fh.bfSize);
  std::memcpy(data.data(), &fh, sizeof(fh));
  std::memcpy(data.data() + sizeof(fh), &ih, sizeof(ih));
  // Turns the rows over: the top row in memory goes last in the file.
  for (int y = 0; y < height_; ++y)
    std::memcpy(data.data() + fh.bfOffBits + static_cast<size_t>(height_ - 1 - y) * stride,
                bits_ + static_cast<size_t>(y) * stride, stride);
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // A partial write counts as failure.
  return ::WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
         written == data.size();
}

}  // namespace qrl::ui
