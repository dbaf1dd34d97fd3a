/*
 * Answers DPI questions from the system's per-window and per-DPI functions where they exist, else
 * from the screen's value, which is read once and kept. A DPI forced for tests goes before both;
 * it is atomic, so one thread may set it while another reads.
 */
#include "ui/dpi.h"

#include <atomic>

#include "core/dpi_scale.h"
#include "ui/system_exports.h"

namespace qrl::ui {

namespace {

std::atomic<int> dpiForTests{0};

// What the display driver says: the DPI GetSystemMetrics and the system's
// own drawing are at.
int SystemDpi() {
  static const int dpi = [] {
    HDC screen = ::GetDC(nullptr);
    const int reported = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return SaneDpi(reported);
  }();
  return dpi;
}

}  // namespace

int ScreenDpi() {
  if (const int forced = dpiForTests.load()) return forced;
  return SystemDpi();
}

int WindowDpi(HWND window) {
  if (const int forced = dpiForTests.load()) return forced;
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow && window) {
    // A result of 0 means the call failed, so the system's DPI is used.
    if (const UINT dpi = getDpiForWindow(window)) return SaneDpi(static_cast<int>(dpi));
  }
  return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = SystemFunction<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
  if (forDpi && !dpiForTests.load()) return forDpi(index, static_cast<UINT>(dpi));
  // Scaled from the real system DPI, not a forced one, because GetSystemMetrics does not know of
  // the latter: 16 at 96 DPI becomes 24 for 144.
  return ScaleDpi(::GetSystemMetrics(index), dpi, SystemDpi());
}

void SetDpiForTests(int dpi) { dpiForTests.store(dpi); }

}  // namespace qrl::ui
