// A canvas over a skinned control's own window: its client area or the
// whole window, the device context released when the canvas goes.
#pragma once

#include <windows.h>

#include "ui/gdi/canvas.h"
#include "ui/win_control.h"

namespace qrl {

inline void OpenClientCanvas(ui::Canvas& canvas, ui::WinControl& control) {
  HWND wnd = control.Handle();
  canvas.SetOwnedHandle(::GetDC(wnd), [wnd](HDC dc) { ::ReleaseDC(wnd, dc); });
}

inline void OpenWindowCanvas(ui::Canvas& canvas, ui::WinControl& control) {
  HWND wnd = control.Handle();
  canvas.SetOwnedHandle(::GetWindowDC(wnd), [wnd](HDC dc) { ::ReleaseDC(wnd, dc); });
}

inline RECT Deflated(RECT r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace qrl
