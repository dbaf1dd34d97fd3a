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
#include "ui/controls/list_controls.h"
#include "ui/controls/page_control.h"
#include "ui/form.h"
#include "ui/win_control.h"

namespace qrl::testing {

struct ControlLayout {
  std::wstring name;
  ui::Control* control;
  RECT bounds;
  int fontHeight;
  SIZE parentClient;
};

struct FormLayout {
  SIZE client;
  int fontHeight;
  std::vector<ControlLayout> controls;
};

inline void CollectLayout(ui::WinControl& parent, std::vector<ControlLayout>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    ui::Control* c = parent.Controls(i);
    out.push_back({std::wstring(c->Name()), c, c->BoundsRect(), c->GetFont().GetHeight(),
                   {parent.ClientWidth(), parent.ClientHeight()}});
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
// height. Some sizes are the system's, not the form's, and are left out:
// - an auto-sized label's is its text's in its scaled font, which text
//   measures do not scale exactly (its place is compared);
// - a tab sheet's is the display area of the system's tab control, whose
//   frame is fixed pixels; what lies in it may differ from its scaled
//   value by as much as its parent's area does;
// - a combo box's height is its item height and the system's frame.
inline void ExpectScaledLayout(const FormLayout& base, const FormLayout& scaled, int dpi) {
  int slack = 1;
  const auto within = [dpi, &slack](int at96, int got) { return std::abs(ScaleDpi(at96, dpi) - got) <= slack; };
  EXPECT_PRED2(within, base.client.cx, scaled.client.cx) << "client width";
  EXPECT_PRED2(within, base.client.cy, scaled.client.cy) << "client height";
  EXPECT_PRED2(within, base.fontHeight, scaled.fontHeight) << "form font height";
  ASSERT_EQ(base.controls.size(), scaled.controls.size());
  for (size_t i = 0; i < base.controls.size(); ++i) {
    const ControlLayout& b = base.controls[i];
    const ControlLayout& s = scaled.controls[i];
    SCOPED_TRACE(Narrow(b.name));
    ASSERT_EQ(b.name, s.name);
    slack = 1;
    EXPECT_PRED2(within, b.fontHeight, s.fontHeight) << "font height";
    if (dynamic_cast<ui::TabSheet*>(s.control)) continue;
    const int dw = std::abs(s.parentClient.cx - ScaleDpi(b.parentClient.cx, dpi));
    const int dh = std::abs(s.parentClient.cy - ScaleDpi(b.parentClient.cy, dpi));
    slack = 1 + dw;
    EXPECT_PRED2(within, b.bounds.left, s.bounds.left) << "left";
    slack = 1 + dh;
    EXPECT_PRED2(within, b.bounds.top, s.bounds.top) << "top";
    if (auto* label = dynamic_cast<ui::Label*>(s.control); label && label->AutoSize()) continue;
    slack = 1 + dw;
    EXPECT_PRED2(within, b.bounds.right - b.bounds.left, s.bounds.right - s.bounds.left) << "width";
    if (dynamic_cast<ui::CustomComboBox*>(s.control)) continue;
    slack = 1 + dh;
    EXPECT_PRED2(within, b.bounds.bottom - b.bounds.top, s.bounds.bottom - s.bounds.top) << "height";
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
