// A form's layout as the tests compare it across display scales: the form's
// client size and, for every control below it (depth first, by name), its
// rectangle, font height and the DPI of its font.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/dpi_scale.h"
#include "ui/control.h"
#include "ui/controls/label.h"
#include "ui/form.h"
#include "ui/win_control.h"

namespace qrl::testing {

struct ControlLayout {
  std::wstring name;
  ui::Control* control;
  RECT bounds;
  int fontHeight;
};

struct FormLayout {
  SIZE client;
  int fontHeight;
  std::vector<ControlLayout> controls;
};

inline void CollectLayout(ui::WinControl& parent, std::vector<ControlLayout>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    ui::Control* c = parent.Controls(i);
    out.push_back({std::wstring(c->Name()), c, c->BoundsRect(), c->GetFont().GetHeight()});
    if (auto* wc = dynamic_cast<ui::WinControl*>(c)) CollectLayout(*wc, out);
  }
}

inline FormLayout TakeLayout(ui::Form& form) {
  FormLayout layout{{form.ClientWidth(), form.ClientHeight()}, form.GetFont().GetHeight(), {}};
  CollectLayout(form, layout.controls);
  return layout;
}

inline std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Every value of `scaled` is that of `base` (taken at 96 DPI) times dpi/96,
// within a pixel: the client size, each control's place, size and font
// height. An auto-sized label's size is its text's in its scaled font,
// which text measures do not scale exactly: only its place is compared.
inline void ExpectScaledLayout(const FormLayout& base, const FormLayout& scaled, int dpi) {
  const auto within = [dpi](int at96, int got) { return std::abs(ScaleDpi(at96, dpi) - got) <= 1; };
  EXPECT_PRED2(within, base.client.cx, scaled.client.cx) << "client width";
  EXPECT_PRED2(within, base.client.cy, scaled.client.cy) << "client height";
  EXPECT_PRED2(within, base.fontHeight, scaled.fontHeight) << "form font height";
  ASSERT_EQ(base.controls.size(), scaled.controls.size());
  for (size_t i = 0; i < base.controls.size(); ++i) {
    const ControlLayout& b = base.controls[i];
    const ControlLayout& s = scaled.controls[i];
    SCOPED_TRACE(Narrow(b.name));
    ASSERT_EQ(b.name, s.name);
    EXPECT_PRED2(within, b.bounds.left, s.bounds.left) << "left";
    EXPECT_PRED2(within, b.bounds.top, s.bounds.top) << "top";
    if (auto* label = dynamic_cast<ui::Label*>(s.control); label && label->AutoSize()) continue;
    EXPECT_PRED2(within, b.bounds.right - b.bounds.left, s.bounds.right - s.bounds.left) << "width";
    EXPECT_PRED2(within, b.bounds.bottom - b.bounds.top, s.bounds.bottom - s.bounds.top) << "height";
    EXPECT_PRED2(within, b.fontHeight, s.fontHeight) << "font height";
  }
}

// The width of a one-line text in a control's own font, as DrawText
// measures it ("&" prefixes left out).
inline int CaptionWidth(ui::Control& control, const std::wstring& text) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, control.GetFont().Handle());
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return r.right - r.left;
}

}  // namespace qrl::testing
