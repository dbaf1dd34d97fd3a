// Helpers of the control tests: a form read from form-file text, typed look-up
// of its components, and a picture of a control as it paints itself.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "win/ui/test_support.h"

namespace qrl::ui::test {

// A shown form read from text, freed at the end of the test.
inline std::unique_ptr<Form> FormFromText(std::wstring_view text, bool show = true) {
  auto f = std::make_unique<Form>(nullptr);
  f->LoadFormText(text);
  if (show) {
    f->Show();
    PumpFor(50);
  }
  return f;
}

template <class T>
T& Find(Form& form, const wchar_t* name) {
  auto* c = dynamic_cast<T*>(form.FindComponent(name));
  if (!c) throw std::runtime_error("component missing or of another class");
  return *c;
}

// The control's client area as it paints itself into a memory DC.
inline void Snapshot(WinControl& control, Bitmap& out) {
  RECT r;
  ::GetClientRect(control.Handle(), &r);
  out.SetSize(r.right, r.bottom);
  RECT all{0, 0, r.right, r.bottom};
  out.GetCanvas().GetBrush().SetColor(0x123456);
  out.GetCanvas().FillRect(all);
  ::SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(out.GetCanvas().GetHandle()),
                 PRF_CLIENT | PRF_ERASEBKGND);
}

}  // namespace qrl::ui::test
