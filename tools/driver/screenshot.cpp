/*
 * Copies a window's rectangle from the screen into a memory bitmap and writes it as an
 * uncompressed BMP file. SaveScreenshot works out the rectangle, raises the window and copies it;
 * WriteBmp then reads the pixels back and saves them. The small owner types release the GDI
 * objects on each return path.
 */
#include "screenshot.h"

#include <cstdint>
#include <vector>

namespace qrldrive {

namespace {

// Small owners, so every early return releases what was taken.
struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() { ReleaseDC(nullptr, dc); }
};
struct MemoryDc {
  HDC dc;
  explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  ~MemoryDc() { DeleteDC(dc); }
};
struct Bitmap {
  HBITMAP bmp;
  // The bitmap must be made like the screen DC, because a fresh memory DC would yield a monochrome
  // one.
  Bitmap(HDC like, int w, int h) : bmp(CreateCompatibleBitmap(like, w, h)) {}
  ~Bitmap() { DeleteObject(bmp); }
};

bool WriteBmp(const std::wstring& path, HDC dc, HBITMAP bmp, int w, int h, std::wstring* error) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up, as BMP files store it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * h);
  // The call returns the number of rows read, so anything but the full height is a failure.
  if (GetDIBits(dc, bmp, 0, h, pixels.data(), &info, DIB_RGB_COLORS) != h) {
    *error = L"the pixels could not be read";
    return false;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  info.bmiHeader.biSizeImage = static_cast<DWORD>(pixels.size());
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    *error = L"cannot create " + path;
    return false;
  }
  DWORD done = 0;
  bool ok = WriteFile(out, &file, sizeof(file), &done, nullptr) && done == sizeof(file);
  // Each write runs only if the one before it succeeded, and a short write counts as failure too.
  ok = ok && WriteFile(out, &info.bmiHeader, sizeof(BITMAPINFOHEADER), &done, nullptr) &&
       done == sizeof(BITMAPINFOHEADER);
  ok = ok && WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &done, nullptr) &&
       done == pixels.size();
  CloseHandle(out);
  if (!ok) *error = L"cannot write " + path;
  return ok;
}

}  // namespace

bool SaveScreenshot(HWND hwnd, const std::wstring& path, bool client_only, std::wstring* error) {
  RECT r{};
  if (client_only) {
    GetClientRect(hwnd, &r);
    // The client rectangle starts at 0,0, so both corners are mapped to screen coordinates, where
    // the copy is made.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    GetWindowRect(hwnd, &r);
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) {
    *error = L"the window has no area";
    return false;
  }
  ScreenDc screen;
  MemoryDc mem(screen.dc);
  Bitmap bmp(screen.dc, w, h);
  if (mem.dc == nullptr || bmp.bmp == nullptr) {
    *error = L"no memory for the picture";
    return false;
  }
  HGDIOBJ old = SelectObject(mem.dc, bmp.bmp);
  // Asynchronous, so that a target busy outside its message loop cannot hold
  // the driver; the bounded WM_NULL lets it catch up when it can.
  HWND root = GetAncestor(hwnd, GA_ROOT);
  // The copy takes whatever the screen shows, so a covering window would end up in the picture.
  // SWP_NOACTIVATE leaves the activation alone.
  SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(root, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
  const bool ok = BitBlt(mem.dc, 0, 0, w, h, screen.dc, r.left, r.top, SRCCOPY) != FALSE;
  // GetDIBits needs a bitmap that is not selected into a DC, so this must come before WriteBmp,
  // and before the owners delete the objects.
  SelectObject(mem.dc, old);
  if (!ok) {
    *error = L"the window could not be copied";
    return false;
  }
  return WriteBmp(path, mem.dc, bmp.bmp, w, h, error);
}

}  // namespace qrldrive
