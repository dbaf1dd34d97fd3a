// Menus of the framework: read from a form file, built into platform menus,
// chosen by command or by keyboard, measured and drawn by their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/ui/menus/menu_fixture.h"
#include "ui/gdi/canvas.h"

namespace qrl::test {
namespace {

using ui::test::PumpFor;

// Gives each test its own form, built from kMenuForm through MenuFormParts, so tests may change,
// free or re-parent items freely. The handlers Load registers capture the address of parts, so
// parts must stay in place and outlive the form.
class MenuFrameworkTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    // The base is set up before the form exists and torn down after it is gone, so the form lives
    // entirely inside UiTest's setup. With a null owner, only this fixture frees it.
    UiTest::SetUp();
    form = std::make_unique<ui::Form>(nullptr);
    parts.Load(*form);
  }
  void TearDown() override {
    // Members die in reverse order, so parts would otherwise go before form and leave its handlers
    // pointing at freed storage. The explicit reset frees the form first.
    form.reset();
    UiTest::TearDown();
  }
  // Reads the text Windows holds for an item, not the framework's caption. Up to 127 characters
  // fit; a failed read leaves the zeroed buffer and so gives an empty string.
  std::wstring NativeText(HMENU menu, UINT position) {
    wchar_t buf[128] = {};
    ::GetMenuStringW(menu, position, buf, 128, MF_BYPOSITION);
    return buf;
  }
  // Imitates a menu choice: the high word of wParam and the whole of lParam are zero, as Windows
  // sends them for menus. SendMessage returns only after the form has handled it, so callers can
  // check results on the next line.
  static void SendCommand(ui::Form& f, UINT command) {
    ::SendMessageW(f.Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  }

  std::unique_ptr<ui::Form> form;
  MenuFormParts parts;
};

TEST_F(MenuFrameworkTest, FormFileBuildsTheItemTree) {
  MenuFormParts& p = parts;
  ASSERT_NE(p.MnuMain, nullptr);
  ASSERT_NE(p.MniColar, nullptr);
  EXPECT_EQ(form->Menu(), p.MnuMain);

  EXPECT_EQ(p.MnuMain->Items()->Count(), 2);
  EXPECT_EQ(p.MniArquivo->Count(), 5);
  // Hidden items and separators count as well: Abrir 0, Salvar 1, Linha 2, Auto 3, Oculto 4. The
  // platform menu leaves Oculto out, so the two counts differ.
  EXPECT_EQ(p.MniAuto->MenuIndex(), 3);
  EXPECT_EQ(p.MniAbrir->Parent(), p.MniArquivo);
  EXPECT_EQ(p.MniArquivo->GetParentComponent(), p.MnuMain) << "a top-level item's parent is its menu";
  EXPECT_EQ(p.MniAbrir->GetParentComponent(), p.MniArquivo);
  EXPECT_EQ(p.MniAbrir->GetParentMenu(), p.MnuMain);
  EXPECT_EQ(p.MniCopiar->GetParentComponent(), p.MnuPopup);
  EXPECT_EQ(p.MniAbrir->Owner(), form.get()) << "items belong to the form";

  EXPECT_TRUE(p.MniArquivo->IsBarItem());
  EXPECT_TRUE(p.MniAjuda->IsBarItem());
  EXPECT_FALSE(p.MniAbrir->IsBarItem());
  EXPECT_FALSE(p.MniCopiar->IsBarItem()) << "pop-up items are drop-down items";

  // The form file gives this shortcut as a number: 16463 is 16384 for Ctrl plus 79 for 'O'.
  // MniSalvar below covers the spelled-out form.
  EXPECT_EQ(p.MniAbrir->ShortCut(), scCtrl | 'O');
  EXPECT_EQ(p.MniSalvar->ShortCut(), scCtrl | 'S') << "written shortcut";
  EXPECT_FALSE(p.MniSalvar->Enabled());
  EXPECT_TRUE(p.MniAuto->Checked());
  EXPECT_TRUE(p.MniAbrir->Default());
  EXPECT_EQ(p.MniArquivo->DefaultItem(), p.MniAbrir);
  EXPECT_TRUE(p.MniLinha->IsLine());
  // Neither the image index nor owner drawing is in the form text, so these two lines pin the
  // defaults.
  EXPECT_EQ(p.MniAbrir->ImageIndex(), -1);
  EXPECT_FALSE(p.MnuMain->OwnerDraw());
}

TEST_F(MenuFrameworkTest, BadMenuFilesAreRefused) {
  // One fault per entry: a shortcut with an unknown key name, a Menu property naming a button, and
  // a property that menu items do not have.
  const wchar_t* bad[] = {
      L"object F: TForm\n object M: TMainMenu\n object I: TMenuItem\n ShortCut = 'Ctrl+Banana'\n end\n end\nend\n",
      L"object F: TForm\n Menu = B\n object B: TButton\n end\nend\n",
      L"object F: TForm\n object M: TMainMenu\n object I: TMenuItem\n Colour = 1\n end\n end\nend\n",
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    // A fresh form for each case, so nothing left by a refused load can affect the next.
    ui::Form f(nullptr);
    EXPECT_THROW(f.LoadFormText(bad[i]), std::runtime_error) << "case " << i;
  }
}

TEST_F(MenuFrameworkTest, AttachedBarMirrorsTheItems) {
  form->Show();
  PumpFor(100);
  // The form file asks for a client area of 320 by 200. Adding a bar to a window of fixed outer
  // size would shrink that height, so the window has to grow by the bar.
  EXPECT_EQ(form->ClientHeight(), 200) << "the bar does not take from the client area";
  EXPECT_EQ(form->ClientWidth(), 320);
  HMENU bar = ::GetMenu(form->Handle());
  ASSERT_EQ(bar, parts.MnuMain->Handle());
  ASSERT_EQ(::GetMenuItemCount(bar), 2);
  EXPECT_EQ(NativeText(bar, 1), L"Aj&uda");

  HMENU sub = ::GetSubMenu(bar, 0);
  ASSERT_NE(sub, nullptr);
  // Five items less the hidden one. Oculto is the last, so the positions used below still match
  // MenuIndex.
  ASSERT_EQ(::GetMenuItemCount(sub), 4) << "the hidden item is left out";
  // The tab is the platform's separator between the caption and the right-aligned shortcut text.
  EXPECT_EQ(NativeText(sub, 0), L"&Abrir\tCtrl+O");
  EXPECT_TRUE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(::GetMenuState(sub, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(::GetMenuState(sub, 3, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(::GetMenuState(sub, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED));
  // With TRUE the answer is a position, so 0 means MniAbrir; a menu without a default item would
  // give -1.
  EXPECT_EQ(::GetMenuDefaultItem(sub, TRUE, 0), 0u);
  EXPECT_EQ(::GetMenuItemID(sub, 0), parts.MniAbrir->Command());

  // Changes reach the platform menu at once.
  parts.MniOculto->SetVisible(true);
  parts.MniSalvar->SetEnabled(true);
  // The submenu is fetched again after each change, so the test does not depend on the old handle
  // surviving a rebuild.
  sub = ::GetSubMenu(bar, 0);
  ASSERT_EQ(::GetMenuItemCount(sub), 5);
  EXPECT_FALSE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_GRAYED);
  delete parts.MniLinha;
  sub = ::GetSubMenu(bar, 0);
  EXPECT_EQ(::GetMenuItemCount(sub), 4);
  EXPECT_EQ(parts.MniArquivo->Count(), 4) << "a freed item leaves its parent";
  // Auto moves from 3 to 2 because the separator before it is gone. Abrir, Salvar, Auto and the
  // now visible Oculto remain.
  EXPECT_EQ(parts.MniAuto->MenuIndex(), 2);
}

TEST_F(MenuFrameworkTest, ChosenItemsRunTheirClick) {
  form->Show();
  SendCommand(*form, parts.MniAbrir->Command());
  SendCommand(*form, parts.MniSalvar->Command());  // disabled
  SendCommand(*form, parts.MniAjuda->Command());
  // Three commands but two clicks: a command sent for a disabled item must not reach its handler,
  // even though it arrives at the form.
  ASSERT_EQ(parts.clicked.size(), 2u);
  EXPECT_EQ(parts.clicked[0], parts.MniAbrir);
  EXPECT_EQ(parts.clicked[1], parts.MniAjuda);

  // An error in a handler is shown, and the form lives on.
  parts.MniAbrir->OnClick = [](ui::Component*) { throw std::runtime_error("falhou"); };
  // The throwing lambda replaced ItemClick on this item, so this command adds nothing to clicked;
  // the third entry below comes from MniAjuda.
  SendCommand(*form, parts.MniAbrir->Command());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"falhou");
  SendCommand(*form, parts.MniAjuda->Command());
  EXPECT_EQ(parts.clicked.size(), 3u);
}

// Keys posted one per timer tick while a pop-up menu runs its own loop.
std::vector<UINT> g_keys;
// A timer procedure gets no context pointer, so the target window, the keys and the tick count are
// globals. Each test sets them before starting its timer.
HWND g_key_target = nullptr;
int g_ticks = 0;
// Sends one key per tick, down and up, so the menu can handle each before the next. Once the keys
// have run out and more than 40 ticks have passed, it closes the menu; at 100 ms a tick that is
// about four seconds, and a failing test ends instead of hanging.
void CALLBACK PostNextKey(HWND, UINT, UINT_PTR, DWORD) {
  ++g_ticks;
  if (!g_keys.empty()) {
    const UINT key = g_keys.front();
    g_keys.erase(g_keys.begin());
    ::PostMessageW(g_key_target, WM_KEYDOWN, key, 0);
    ::PostMessageW(g_key_target, WM_KEYUP, key, 0xC0000000);
  } else if (g_ticks > 40) {
    ::EndMenu();  // never wait for a person
  }
}

TEST_F(MenuFrameworkTest, PopupChosenWithTheKeyboardClicksThatItem) {
  form->Show();
  PumpFor(100);
  g_key_target = form->Handle();
  // With nothing selected at first, the first Down selects Copiar, the second Colar, and Return
  // chooses it.
  g_keys = {VK_DOWN, VK_DOWN, VK_RETURN};
  g_ticks = 0;
  // The timer has to run before Popup, which does not return until the menu closes. The menu's own
  // loop dispatches the timer messages.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &PostNextKey);
  parts.MnuPopup->Popup(form->Left() + 40, form->Top() + 60);
  ::KillTimer(nullptr, timer);
  ASSERT_EQ(parts.clicked.size(), 1u);
  EXPECT_EQ(parts.clicked[0], parts.MniColar);
}

// Owner-drawn items keep their caption with the platform item, so their "&"
// letter still chooses them.
TEST_F(MenuFrameworkTest, OwnerDrawnPopupItemChosenByItsAmpersandLetter) {
  parts.MnuPopup->SetOwnerDraw(true);
  // Only this item gets an ampersand letter, so 'l' has a single match and chooses it at once.
  parts.MniColar->SetCaption(L"Co&lar");
  form->Show();
  PumpFor(100);
  g_key_target = form->Handle();
  g_ticks = 0;
  g_keys.clear();
  // A letter is a character message, not a key: post it from the timer.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
    // Waiting for the second tick, about 300 ms, gives the menu time to open before the letter
    // arrives.
    if (++g_ticks == 2) ::PostMessageW(g_key_target, WM_CHAR, L'l', 0);
    if (g_ticks > 30) ::EndMenu();
  });
  parts.MnuPopup->Popup(form->Left() + 40, form->Top() + 60);
  ::KillTimer(nullptr, timer);
  ASSERT_EQ(parts.clicked.size(), 1u);
  EXPECT_EQ(parts.clicked[0], parts.MniColar);
}

TEST_F(MenuFrameworkTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirHandlers) {
  parts.MnuMain->SetOwnerDraw(true);
  form->Show();
  PumpFor(100);
  HMENU sub = ::GetSubMenu(::GetMenu(form->Handle()), 0);
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof(mii);
  // Only the type is asked for; the owner-draw flag shows that the setting on the menu reached an
  // item of its submenu.
  mii.fMask = MIIM_FTYPE;
  ASSERT_TRUE(::GetMenuItemInfoW(sub, 0, TRUE, &mii));
  EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);

  // The default size covers the caption and the shortcut.
  const SIZE abrir = MeasureThroughForm(*form, *parts.MniAbrir);
  const SIZE ajuda = MeasureThroughForm(*form, *parts.MniAjuda);
  EXPECT_GT(abrir.cx, ajuda.cx + 20) << "caption and shortcut against a caption alone";
  EXPECT_GT(abrir.cy, 8);
  const SIZE line = MeasureThroughForm(*form, *parts.MniLinha);
  EXPECT_LT(line.cy, abrir.cy) << "a separator is a thin strip";

  // The form file's measure handler changes the size it is given.
  const ui::MenuMeasureEvent handler = parts.MniAuto->OnMeasureItem;
  ASSERT_TRUE(handler) << "bound from the form file";
  // Taking the handler off gives the default size of the same item, the base against which the
  // handler's additions are measured.
  parts.MniAuto->OnMeasureItem = nullptr;
  const SIZE plain = MeasureThroughForm(*form, *parts.MniAuto);
  parts.MniAuto->OnMeasureItem = handler;
  // Compared with a count taken here, since the item may have been measured earlier.
  const int before = parts.measured;
  const SIZE handled = MeasureThroughForm(*form, *parts.MniAuto);
  EXPECT_EQ(parts.measured, before + 1);
  // ItemMeasure in the fixture adds 1000 and 100 to the values it receives, so exact sums prove
  // that it was handed the default size rather than zeros.
  EXPECT_EQ(handled.cx, plain.cx + 1000);
  EXPECT_EQ(handled.cy, plain.cy + 100);

  // An advanced-draw handler replaces the default drawing.
  auto normal = DrawThroughForm(*form, *parts.MniAbrir, 120, 20, RECT{0, 0, 120, 20}, 0);
  EXPECT_EQ(normal->GetPixel(2, 2), static_cast<Color>(::GetSysColor(COLOR_MENU))) << "the default look";
  RECT seen{};
  UINT seen_state = 0;
  parts.MniAbrir->OnAdvancedDrawItem = [&](ui::Component*, ui::Canvas& c, const RECT& r, ui::OwnerDrawState s) {
    seen = r;
    seen_state = s;
    c.GetBrush().SetColor(ui::clLime);
    c.FillRect(r);
  };
  // The item is inset in the bitmap so that drawing beyond its rectangle would show. Column 10 is
  // its first and must be lime; column 9 must keep the magenta fill.
  auto drawn = DrawThroughForm(*form, *parts.MniAbrir, 120, 20, RECT{10, 2, 110, 18}, ODS_SELECTED);
  EXPECT_EQ(seen.left, 10);
  EXPECT_EQ(seen.bottom, 18);
  EXPECT_EQ(seen_state, static_cast<UINT>(ODS_SELECTED));
  EXPECT_EQ(drawn->GetPixel(10, 2), ui::clLime);
  EXPECT_EQ(drawn->GetPixel(9, 2), 0xFF00FFu) << "nothing outside the item";
}

TEST_F(MenuFrameworkTest, ItemsCannotHoldThemselves) {
  EXPECT_THROW(parts.MniArquivo->Add(parts.MniArquivo), std::invalid_argument);
  // MniAbrir already sits inside MniArquivo, so this would close a loop: the check must look up
  // through the ancestors, not just compare the two items.
  EXPECT_THROW(parts.MniAbrir->Add(parts.MniArquivo), std::invalid_argument);
  // Moving an item takes it from its old parent.
  parts.MniAjuda->Add(parts.MniAuto);
  EXPECT_EQ(parts.MniArquivo->Count(), 4);
  EXPECT_EQ(parts.MniAuto->Parent(), parts.MniAjuda);
  EXPECT_FALSE(parts.MniAuto->IsBarItem());
  // MniAjuda is at position 1 of the bar and had no submenu until it received its first child.
  HMENU help = ::GetSubMenu(parts.MnuMain->Handle(), 1);
  ASSERT_NE(help, nullptr) << "the bar item now opens a menu";
  EXPECT_EQ(::GetMenuItemID(help, 0), parts.MniAuto->Command());
}

}  // namespace
}  // namespace qrl::test
