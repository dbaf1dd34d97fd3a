// Shared fixture of the skin tests: a skin manager owned by the application,
// a shown test form, and pixels read back from the painted windows.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "core/skin_colors.h"
#include "skin/hook_window_proc.h"
#include "skin/skin_plus.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "win/ui/test_support.h"

namespace qrl::test {

using ui::test::PumpFor;
using ui::test::PumpUntil;

class SkinTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    skin = new TQzSkinPlus(&ui::GetApplication());
    skin->Loaded();
    form = new ui::Form(&ui::GetApplication());
    form->SetBounds(40, 40, 360, 260);
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    delete skin;
    skin = nullptr;
    UiTest::TearDown();
  }

  // Shows the form, sets up its controls as the skin does when the form
  // becomes active, and lets every paint happen.
  void ShowSkinned() {
    form->Show();
    skin->InitForm(form);
    skin->InitControls(form);
    Settle();
  }
  static void Settle() { PumpFor(150); }

  static THookWindowProc* HookOf(ui::Control& c) {
    if (!THookWindowProc::IsHooked(c)) return nullptr;
    return static_cast<THookWindowProc*>(c.WindowProc.Data);
  }
  int HookCount() const {
    int n = 0;
    for (int i = 0; i < skin->ComponentCount(); ++i) n += dynamic_cast<THookWindowProc*>(skin->Components(i)) != nullptr;
    return n;
  }

  // A pixel of the control's window as it is on screen (window coordinates).
  static Color WindowPixel(ui::WinControl& c, int x, int y) {
    HDC dc = ::GetWindowDC(c.Handle());
    COLORREF p = ::GetPixel(dc, x, y);
    ::ReleaseDC(c.Handle(), dc);
    return static_cast<Color>(p);
  }
  static Color ClientPixel(ui::WinControl& c, int x, int y) {
    HDC dc = ::GetDC(c.Handle());
    COLORREF p = ::GetPixel(dc, x, y);
    ::ReleaseDC(c.Handle(), dc);
    return static_cast<Color>(p);
  }
  // The distinct colours of client row y between x0 and x1 (exclusive).
  static std::set<Color> RowColours(ui::WinControl& c, int y, int x0, int x1) {
    std::set<Color> s;
    for (int x = x0; x < x1; ++x) s.insert(ClientPixel(c, x, y));
    return s;
  }
  // Saves the whole form as it is on screen under build/.
  void SaveScreenshot(const std::wstring& name) {
    HWND wnd = form->Handle();
    RECT r;
    ::GetWindowRect(wnd, &r);
    ui::Bitmap bmp(r.right - r.left, r.bottom - r.top);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(bmp.GetCanvas().GetHandle(), 0, 0, bmp.GetWidth(), bmp.GetHeight(), screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    wchar_t module[MAX_PATH];
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring dir = module;
    dir = dir.substr(0, dir.find_last_of(L"\\/"));
    bmp.SaveToFile(dir + L"\\" + name + L".bmp");
  }

  const TQzSkinColors& colors() const { return CurrentSkinColors(); }

  TQzSkinPlus* skin = nullptr;
  ui::Form* form = nullptr;
};

}  // namespace qrl::test
