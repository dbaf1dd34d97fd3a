// Page control: sheets from a form file, the active page, page changes by
// the user's tab selection, hidden tabs and sheet placement.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "win/ui/controls/controls_support.h"
#include "ui/controls/edit.h"
#include "ui/controls/page_control.h"

namespace qrl::ui::test {
namespace {

// Checks how the sheets of a page control relate to the tabs of its native window. A hidden sheet
// keeps its place among the pages but has no tab, so the two numberings drift apart after it, and
// much of the checking is about that difference. Pages are changed by a mouse click on a tab, by
// SelectNextPage, by hiding a tab and by Ctrl+Tab; after each the active sheet is checked, and
// usually the count of change events too.
class PageControlTest : public UiTest {};

// ActivePage names TabB before that sheet appears in the text, so the reference can be settled
// only once the sheets have been read. TabC is hidden and stands before TabD, which gives TabD
// page index 3 but tab index 2.
const wchar_t kForm[] = LR"(object F: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Pages: TPageControl
    Left = 10
    Top = 10
    Width = 300
    Height = 200
    ActivePage = TabB
    OnChange = PagesChange
    object TabA: TTabSheet
      Caption = 'Primeira'
    end
    object TabB: TTabSheet
      Caption = 'Segunda'
      ImageIndex = 3
    end
    object TabC: TTabSheet
      Caption = 'Oculta'
      TabVisible = False
    end
    object TabD: TTabSheet
      Caption = 'Quarta'
    end
  end
end
)";

struct PagesForm {
  std::unique_ptr<Form> form;
  int changes = 0;
};

PagesForm MakeForm() {
  PagesForm p;
  p.form = std::make_unique<Form>(nullptr);
  int* counter = &p.changes;
  p.form->RegisterHandler(L"PagesChange", NotifyEvent([counter](Component*) { ++*counter; }));
  p.form->LoadFormText(kForm);
  p.form->Show();
  PumpFor(50);
  return p;
}

TEST_F(PageControlTest, SheetsTabsAndActivePage) {
  PagesForm p = MakeForm();
  Form& f = *p.form;
  auto& pc = Find<PageControl>(f, L"Pages");
  auto& a = Find<TabSheet>(f, L"TabA");
  auto& b = Find<TabSheet>(f, L"TabB");
  auto& c = Find<TabSheet>(f, L"TabC");
  auto& d = Find<TabSheet>(f, L"TabD");
  ASSERT_EQ(pc.PageCount(), 4);
  EXPECT_EQ(pc.Pages(2), &c);
  EXPECT_EQ(pc.ActivePage(), &b);
  EXPECT_EQ(pc.ActivePageIndex(), 1);
  EXPECT_EQ(TabCtrl_GetItemCount(pc.Handle()), 3) << "the hidden sheet has no tab";
  EXPECT_EQ(c.TabIndex(), -1);
  EXPECT_EQ(d.TabIndex(), 2);
  EXPECT_EQ(d.PageIndex(), 3);
  EXPECT_EQ(TabCtrl_GetCurSel(pc.Handle()), 1);
  wchar_t text[32];
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  // The window copies the text into the caller's buffer, and this is the limit that keeps it
  // within the array.
  item.cchTextMax = 32;
  // The window counts tabs, not pages: tab 2 is TabD, although page 2 is the hidden TabC.
  TabCtrl_GetItem(pc.Handle(), 2, &item);
  EXPECT_STREQ(text, L"Quarta");
  TabCtrl_GetItem(pc.Handle(), 1, &item);
  EXPECT_EQ(item.iImage, 3);
  // Only the active sheet shows, and it fills the display rectangle.
  EXPECT_TRUE(::IsWindowVisible(b.Handle()));
  EXPECT_FALSE(::IsWindowVisible(a.Handle()));
  RECT display;
  ::GetClientRect(pc.Handle(), &display);
  // With FALSE the macro turns the control's whole area into the part left for the sheets, which
  // is what the active sheet has to match.
  TabCtrl_AdjustRect(pc.Handle(), FALSE, &display);
  EXPECT_EQ(b.Left(), display.left);
  EXPECT_EQ(b.Top(), display.top);
  EXPECT_EQ(b.Width(), display.right - display.left);
  EXPECT_EQ(b.Height(), display.bottom - display.top);
  EXPECT_GT(b.Top(), 10) << "below the tabs";
  EXPECT_EQ(p.changes, 0) << "setting a page in code raises no event";
}

TEST_F(PageControlTest, UserTabChangeSwitchesSheets) {
  PagesForm p = MakeForm();
  Form& f = *p.form;
  auto& pc = Find<PageControl>(f, L"Pages");
  auto& d = Find<TabSheet>(f, L"TabD");
  // A click on the third tab, as the user makes it.
  RECT r;
  // Tab 2 belongs to TabD because the hidden TabC takes no number.
  TabCtrl_GetItemRect(pc.Handle(), 2, &r);
  LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::SendMessageW(pc.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(pc.Handle(), WM_LBUTTONUP, 0, at);
  PumpFor(20);
  EXPECT_EQ(pc.ActivePage(), &d);
  EXPECT_EQ(p.changes, 1);
  EXPECT_TRUE(::IsWindowVisible(d.Handle()));
  EXPECT_FALSE(::IsWindowVisible(Find<TabSheet>(f, L"TabB").Handle()));
  // Next page skips the hidden sheet and wraps round.
  pc.SelectNextPage(true);
  EXPECT_EQ(pc.ActivePage(), &Find<TabSheet>(f, L"TabA"));
  // Going backwards from TabA wraps to TabD, and the second call passes the hidden TabC to reach
  // TabB.
  pc.SelectNextPage(false);
  pc.SelectNextPage(false);
  EXPECT_EQ(pc.ActivePage(), &Find<TabSheet>(f, L"TabB"));
  // One change from the click and three from SelectNextPage, which raises the event although it is
  // called from code, unlike the page set while loading.
  EXPECT_EQ(p.changes, 4);
  // Hiding the active sheet's tab moves on to the next visible one.
  Find<TabSheet>(f, L"TabB").SetTabVisible(false);
  // TabC comes directly after TabB but is hidden too, so TabD is the next candidate. With only
  // TabA and TabD left, its tab number drops from 2 to 1.
  EXPECT_EQ(pc.ActivePage(), &d);
  EXPECT_EQ(TabCtrl_GetItemCount(pc.Handle()), 2);
  EXPECT_EQ(TabCtrl_GetCurSel(pc.Handle()), 1);
  // A renamed sheet renames its tab.
  d.SetCaption(L"Nova");
  wchar_t text[32];
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 32;
  TabCtrl_GetItem(pc.Handle(), 1, &item);
  EXPECT_STREQ(text, L"Nova");
}

// Holds an edit outside the page control and one on each visible sheet, so the focus can be put on
// either side. The hidden sheet lies between the visible ones, so turning pages either way has to
// pass over it.
const wchar_t kFocusForm[] = LR"(object F: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Outside: TEdit
    Left = 320
    Top = 10
  end
  object Pages: TPageControl
    Left = 10
    Top = 10
    Width = 300
    Height = 200
    ActivePage = TabA
    object TabA: TTabSheet
      Caption = 'Primeira'
      object EditA: TEdit
        Left = 8
        Top = 8
      end
    end
    object TabB: TTabSheet
      Caption = 'Oculta'
      TabVisible = False
    end
    object TabC: TTabSheet
      Caption = 'Terceira'
      object EditC: TEdit
        Left = 8
        Top = 8
      end
    end
  end
end
)";

// As the platform's page control does, Ctrl+Tab turns the pages (Shift:
// backwards, past hidden tabs) while the focus is inside the page control,
// and does nothing elsewhere on the form.
TEST_F(PageControlTest, CtrlTabTurnsThePagesWhileTheFocusIsInside) {
  auto f = std::make_unique<Form>(nullptr);
  f->LoadFormText(kFocusForm);
  f->Show();
  PumpFor(50);
  auto& pc = Find<PageControl>(*f, L"Pages");
  auto& a = Find<TabSheet>(*f, L"TabA");
  auto& c = Find<TabSheet>(*f, L"TabC");
  int changes = 0;
  pc.OnChange = [&changes](Component*) { ++changes; };
  // Uses injected input because a posted key message leaves the thread's key state alone, and
  // GetKeyState would then not report Ctrl or Shift as held.
  const auto hold = [](WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof input);
    PumpFor(100);  // the thread's key state follows its input
  };
  // Tab pressed in the focused window, as the queue delivers it.
  const auto tab = [] {
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
    PumpFor(50);
  };
  Find<Edit>(*f, L"EditA").SetFocus();
  hold(VK_CONTROL, true);
  // The high bit means the key is down. The answer is only stored here, as skipping at this point
  // would leave the test with Ctrl still held.
  const bool ctrlSeen = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  tab();
  // Results are kept and compared after the keys have been released, so no check runs while a key
  // is held down.
  const TabSheet* afterCtrlTab = pc.ActivePage();
  hold(VK_SHIFT, true);
  tab();
  const TabSheet* afterCtrlShiftTab = pc.ActivePage();
  hold(VK_SHIFT, false);
  // Shift is up but Ctrl is still down, so the next Tab is again Ctrl+Tab, this time with the
  // focus outside.
  Find<Edit>(*f, L"Outside").SetFocus();
  tab();
  const TabSheet* outside = pc.ActivePage();
  hold(VK_CONTROL, false);
  // GTEST_SKIP returns from the test at once, which is why Ctrl is released before it.
  if (!ctrlSeen) GTEST_SKIP() << "the display gives this thread no key state";
  EXPECT_EQ(afterCtrlTab, &c) << "the hidden tab is passed over";
  EXPECT_EQ(afterCtrlShiftTab, &a);
  EXPECT_EQ(outside, &a) << "the focus outside the page control";
  // One turn from TabA to TabC and one back; the Tab pressed outside adds none.
  EXPECT_EQ(changes, 2);
}

TEST_F(PageControlTest, StylesAndPositions) {
  PagesForm p = MakeForm();
  auto& pc = Find<PageControl>(*p.form, L"Pages");
  pc.SetStyle(TabStyle::FlatButtons);
  LONG style = ::GetWindowLongW(pc.Handle(), GWL_STYLE);
  // Both bits are needed, since TCS_FLATBUTTONS has an effect only together with TCS_BUTTONS.
  EXPECT_TRUE(style & TCS_BUTTONS);
  EXPECT_TRUE(style & TCS_FLATBUTTONS);
  pc.SetTabPosition(TabPosition::Bottom);
  // The handle is asked for again because the change of position makes a new window; its tabs and
  // the active page must come through unchanged.
  EXPECT_TRUE(::GetWindowLongW(pc.Handle(), GWL_STYLE) & TCS_BOTTOM);
  EXPECT_EQ(TabCtrl_GetItemCount(pc.Handle()), 3) << "tabs rebuilt in the new window";
  EXPECT_EQ(pc.ActivePage(), &Find<TabSheet>(*p.form, L"TabB"));
  EXPECT_LT(Find<TabSheet>(*p.form, L"TabB").Top(), 8) << "tabs at the bottom: the sheet starts near the top edge";
}

}  // namespace
}  // namespace qrl::ui::test
