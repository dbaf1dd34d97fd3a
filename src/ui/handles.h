// RAII owners for Win32 handles. Each owner is move-only and closes its handle
// with the matching release function.
#pragma once

#include <windows.h>

#include <utility>

namespace qrl::ui {

// Generic owner: Traits gives the handle type, the invalid value and Close.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept : h_(Traits::Invalid()) {}
  explicit UniqueHandle(Handle h) noexcept : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  // release() leaves the source holding the invalid value, so its destructor closes nothing and
  // the handle keeps a single owner.
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }

  Handle get() const noexcept { return h_; }
  bool valid() const noexcept { return h_ != Traits::Invalid(); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives up ownership without closing: the caller must now close the handle or pass it to another
  // owner.
  Handle release() noexcept { return std::exchange(h_, Traits::Invalid()); }
  void reset(Handle h = Traits::Invalid()) noexcept {
    // The new value is stored before the old one is closed. The handle passed in must not be the
    // one already held, or it would be closed while still stored here.
    Handle old = std::exchange(h_, h);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For APIs that return the handle through an out parameter.
  Handle* put() noexcept {
    // The API writes straight into h_, so a handle still held must be closed first or it would
    // leak. If the call then fails without writing, h_ still reads as invalid.
    reset();
    return &h_;
  }

 private:
  Handle h_;
};

struct FileHandleTraits {  // CreateFile: invalid is INVALID_HANDLE_VALUE
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::CloseHandle(h); }
};
// CloseHandle serves here as for files, but the failure value differs. INVALID_HANDLE_VALUE from
// CreateFile would count as valid in this owner, so the two must not be swapped.
struct KernelHandleTraits {  // processes, threads, events: invalid is null
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::CloseHandle(h); }
};
// Search handles from FindFirstFile need FindClose; CloseHandle is not the matching call.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::FindClose(h); }
};
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::RegCloseKey(h); }
};
// DeleteObject fails while the object is selected into a DC. Declare the owner before the
// ScopedSelect that uses it, so that the selection is undone first.
template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DeleteObject(h); }
};
// Only for DCs the program created. One obtained with GetDC must go back through ReleaseDC, which
// WindowDc does.
struct MemoryDcTraits {  // CreateCompatibleDC / CreateDC
  using Handle = HDC;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DeleteDC(h); }
};
// Only for icons the program owns, such as those from CreateIconIndirect; shared icons from
// LoadIcon must not be destroyed.
struct IconTraits {
  using Handle = HICON;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DestroyIcon(h); }
};
// FreeLibrary drops one reference, so the handle must come from LoadLibrary. GetModuleHandle adds
// no reference to give back.
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::FreeLibrary(h); }
};

using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueRegKey = UniqueHandle<RegKeyTraits>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueRegion = UniqueHandle<GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;

// A device context obtained with GetDC / GetWindowDC, released on scope exit.
class WindowDc {
 public:
  enum class Area { Client, Window };
  // A null window gives a DC for the whole screen. The window is kept because ReleaseDC needs the
  // same one, and the release must happen on the thread that got the DC.
  explicit WindowDc(HWND wnd, Area area = Area::Client) noexcept
      : wnd_(wnd), dc_(area == Area::Client ? ::GetDC(wnd) : ::GetWindowDC(wnd)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(wnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND wnd_;
  HDC dc_;
};

// BeginPaint / EndPaint.
class PaintDc {
 public:
  // For use while handling WM_PAINT: BeginPaint also validates the update region, and EndPaint
  // must follow with the same window and structure.
  explicit PaintDc(HWND wnd) noexcept : wnd_(wnd) { dc_ = ::BeginPaint(wnd, &ps_); }
  ~PaintDc() { ::EndPaint(wnd_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const noexcept { return dc_; }
  const PAINTSTRUCT& info() const noexcept { return ps_; }

 private:
  HWND wnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// Selects a GDI object into a device context and restores the previous one.
class ScopedSelect {
 public:
  // With a null object nothing is selected, old_ stays null and the destructor leaves the DC
  // alone. Regions do not fit here, because SelectObject returns a complexity code for them
  // instead of the previous object.
  ScopedSelect(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
  ~ScopedSelect() {
    if (old_) ::SelectObject(dc_, old_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// SaveDC / RestoreDC around a block that changes several DC settings.
class ScopedDcState {
 public:
  // SaveDC returns the saved level, or 0 on failure, in which case nothing is restored. Restoring
  // to that level also drops later saves, so scopes on one DC must end in reverse order.
  explicit ScopedDcState(HDC dc) noexcept : dc_(dc), saved_(::SaveDC(dc)) {}
  ~ScopedDcState() {
    if (saved_) ::RestoreDC(dc_, saved_);
  }
  ScopedDcState(const ScopedDcState&) = delete;
  ScopedDcState& operator=(const ScopedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace qrl::ui
