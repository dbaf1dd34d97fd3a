// Forms at other display scales: a form read from its 96-DPI form file is
// scaled, when its window is made, to its monitor's DPI (the test seam stands
// in for the monitor), controls, fonts and metrics alike; WM_DPICHANGED
// scales a shown form again, into the rectangle Windows proposes.
#include <gtest/gtest.h>

#include <memory>

#include "core/dpi_scale.h"
#include "win/support/form_layout.h"
#include "win/ui/test_support.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/panel.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "ui/gdi/font.h"

namespace qrl::ui::test {
namespace {

using qrl::testing::ExpectScaledLayout;
using qrl::testing::TakeLayout;

constexpr wchar_t kForm[] = LR"(object FrmScaled: TForm
  BorderStyle = bsDialog
  Caption = 'Escala'
  ClientWidth = 300
  ClientHeight = 200
  Font.Name = 'Tahoma'
  Font.Height = -11
  object PanTop: TPanel
    Align = alTop
    Height = 41
    BevelWidth = 2
    BorderWidth = 3
    object LabTitle: TLabel
      Left = 8
      Top = 6
      Caption = 'Título'
      Font.Style = [fsBold]
    end
  end
  object LstItems: TListBox
    Left = 10
    Top = 50
    Width = 150
    Height = 97
    ItemHeight = 16
  end
  object BtnOk: TButton
    Left = 207
    Top = 165
    Width = 85
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'OK'
  end
  object EdtName: TEdit
    Left = 170
    Top = 50
    Width = 121
    Height = 21
    Font.Height = -13
  end
end
)";

// A form read from kForm whose window exists, made while the display's DPI
// is `dpi`.
std::unique_ptr<Form> MakeForm(int dpi) {
  SetDpiForTests(dpi);
  auto form = std::make_unique<Form>(nullptr);
  form->LoadFormText(kForm);
  form->HandleNeeded();
  return form;
}

class DpiScalingTest : public UiTest {
 protected:
  void TearDown() override {
    SetDpiForTests(0);
    UiTest::TearDown();
  }
};

TEST_F(DpiScalingTest, AtNinetySixDpiTheFormKeepsItsFileValues) {
  auto form = MakeForm(96);
  EXPECT_EQ(form->PixelsPerInch(), 96);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  auto* btn = dynamic_cast<Control*>(form->FindComponent(L"BtnOk"));
  ASSERT_NE(btn, nullptr);
  const RECT b = btn->BoundsRect();
  EXPECT_EQ(b.left, 207);
  EXPECT_EQ(b.top, 165);
  EXPECT_EQ(b.right, 292);
  EXPECT_EQ(b.bottom, 190);
  EXPECT_EQ(form->GetFont().GetHeight(), -11);
}

TEST_F(DpiScalingTest, EveryPlaceSizeFontAndMetricScalesWithTheDisplay) {
  auto base = MakeForm(96);
  const auto at96 = TakeLayout(*base);
  auto* basePanel = dynamic_cast<Panel*>(base->FindComponent(L"PanTop"));
  auto* baseList = dynamic_cast<ListBox*>(base->FindComponent(L"LstItems"));
  ASSERT_NE(basePanel, nullptr);
  ASSERT_NE(baseList, nullptr);
  for (int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    auto form = MakeForm(dpi);
    EXPECT_EQ(form->PixelsPerInch(), dpi);
    ExpectScaledLayout(at96, TakeLayout(*form), dpi);
    // The window itself has the scaled client area.
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    EXPECT_NEAR(client.right, ScaleDpi(300, dpi), 1);
    EXPECT_NEAR(client.bottom, ScaleDpi(200, dpi), 1);
    // The fonts know their DPI, so their point sizes stay.
    EXPECT_EQ(form->GetFont().PixelsPerInch(), dpi);
    EXPECT_EQ(form->GetFont().GetSize(), base->GetFont().GetSize());
    auto* panel = dynamic_cast<Panel*>(form->FindComponent(L"PanTop"));
    auto* list = dynamic_cast<ListBox*>(form->FindComponent(L"LstItems"));
    EXPECT_EQ(panel->BevelWidth(), ScaleDpi(basePanel->BevelWidth(), dpi));
    EXPECT_EQ(panel->BorderWidth(), ScaleDpi(basePanel->BorderWidth(), dpi));
    EXPECT_EQ(list->ItemHeight(), ScaleDpi(baseList->ItemHeight(), dpi));
    // The anchored button still keeps its distance to the corner, scaled.
    auto* btn = dynamic_cast<Control*>(form->FindComponent(L"BtnOk"));
    EXPECT_NEAR(form->ClientWidth() - btn->BoundsRect().right, ScaleDpi(8, dpi), 1);
    EXPECT_NEAR(form->ClientHeight() - btn->BoundsRect().bottom, ScaleDpi(10, dpi), 1);
  }
}

TEST_F(DpiScalingTest, WindowsOfTheControlsHaveTheScaledPlaces) {
  auto form = MakeForm(144);
  auto* edit = dynamic_cast<WinControl*>(form->FindComponent(L"EdtName"));
  ASSERT_NE(edit, nullptr);
  RECT r;
  ::GetWindowRect(edit->Handle(), &r);
  ::MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 255);   // 170 * 1.5
  EXPECT_EQ(r.top, 75);     // 50 * 1.5
  EXPECT_EQ(r.right - r.left, 182);  // 291 * 1.5 = 436.5 -> 437, less 255
  // The window's font is the scaled one: -13 at 96 DPI is -20 (19.5) at 144.
  auto font = reinterpret_cast<HFONT>(::SendMessageW(edit->Handle(), WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  ASSERT_TRUE(::GetObjectW(font, sizeof(lf), &lf));
  EXPECT_EQ(lf.lfHeight, -20);
}

TEST_F(DpiScalingTest, DpiChangedRescalesAShownFormIntoTheProposedRectangle) {
  auto form = MakeForm(96);
  form->Show();
  const auto at96 = TakeLayout(*form);
  RECT window;
  ::GetWindowRect(form->Handle(), &window);
  // Windows proposes, on the new monitor, the window that holds the scaled
  // client area; the form takes exactly that rectangle.
  RECT proposed{0, 0, ScaleDpi(300, 144), ScaleDpi(200, 144)};
  ::AdjustWindowRectEx(&proposed, static_cast<DWORD>(::GetWindowLongW(form->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(form->Handle(), GWL_EXSTYLE)));
  ::OffsetRect(&proposed, window.left + 40 - proposed.left, window.top + 30 - proposed.top);
  ::SendMessageW(form->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(form->PixelsPerInch(), 144);
  RECT now;
  ::GetWindowRect(form->Handle(), &now);
  EXPECT_EQ(now.left, proposed.left);
  EXPECT_EQ(now.top, proposed.top);
  EXPECT_EQ(now.right, proposed.right);
  EXPECT_EQ(now.bottom, proposed.bottom);
  ExpectScaledLayout(at96, TakeLayout(*form), 144);
  // And back to 96: the 96-DPI layout again, within the pixel rounding takes.
  RECT back = window;
  ::SendMessageW(form->Handle(), 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(form->PixelsPerInch(), 96);
  ExpectScaledLayout(at96, TakeLayout(*form), 96);
  form->Hide();
}

TEST(FontScale, ScaleToKeepsThePointSizeAndAssignCarriesTheDpi) {
  Font f;
  f.SetSize(8);
  EXPECT_EQ(f.GetHeight(), -11);
  f.ScaleTo(144);
  EXPECT_EQ(f.GetHeight(), -17);  // -16.5, away from zero
  EXPECT_EQ(f.PixelsPerInch(), 144);
  EXPECT_EQ(f.GetSize(), 8);
  f.ScaleTo(144);  // already there: no second scaling
  EXPECT_EQ(f.GetHeight(), -17);
  f.SetSize(12);
  EXPECT_EQ(f.GetHeight(), -24);
  Font g;
  g.Assign(f);
  EXPECT_EQ(g.PixelsPerInch(), 144);
  EXPECT_EQ(g.GetSize(), 12);
}

TEST(DpiSeam, WindowAndScreenDpiFollowTheSeam) {
  SetDpiForTests(120);
  EXPECT_EQ(ScreenDpi(), 120);
  EXPECT_EQ(WindowDpi(nullptr), 120);
  SetDpiForTests(0);
  EXPECT_GE(ScreenDpi(), 48);
}

}  // namespace
}  // namespace qrl::ui::test
