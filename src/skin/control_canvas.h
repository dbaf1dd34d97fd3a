// A canvas over a skinned control's own window: its client area or the
// whole window, the device context released when the canvas goes; and the
// scale the painters draw at, their form's.
#pragma once

#include <windows.h>

#include "core/dpi_scale.h"
#include "ui/form.h"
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

// The painters' lengths are 96-DPI pixels, scaled to the DPI of the control's
// form: a one-pixel line is two pixels at 144 DPI, as the form's sizes are
// half as large again.
class SkinScale {
 public:
  explicit SkinScale(const ui::Control& control) {
    const ui::Form* form = control.ParentForm();
    dpi_ = form ? form->PixelsPerInch() : kDesignDpi;
  }
  int Dpi() const { return dpi_; }
  int operator()(int length) const { return ScaleDpi(length, dpi_); }
  // The outline of r in the current pen, one 96-DPI pixel thick (as many
  // nested outlines as that is wide); returns the rectangle inside it.
  RECT Frame(ui::Canvas& canvas, RECT r) const {
    for (int k = (*this)(1); k > 0; --k) {
      canvas.Rectangle(r);
      r = Deflated(r, 1);
    }
    return r;
  }

 private:
  int dpi_;
};

}  // namespace qrl
