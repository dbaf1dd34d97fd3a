// Message boxes shown for real: results of keys and buttons, the one-call
// functions, the timed box's count-down, and screenshots of two boxes.
#include <gtest/gtest.h>

#include "win/components/qz_msg_dlg_fixture.h"
#include "ui/gdi/bitmap.h"

namespace qrl::test {
namespace {

using MsgDlgRunTest = MsgDlgTest;

void Click(ui::Form& box, const wchar_t* name) {
  auto* b = dynamic_cast<ui::BitBtn*>(box.FindComponent(name));
  // A failing ASSERT leaves only this helper. The box then stays open until Drive closes it with
  // 99, and the caller's result check fails too.
  ASSERT_NE(b, nullptr) << "no button " << name;
  ::PostMessageW(b->Handle(), BM_CLICK, 0, 0);
}

TEST_F(MsgDlgRunTest, KeysAndButtonsGiveTheirResults) {
  struct Case {
    const char* what;
    std::function<int(TQzMsgDlg&)> call;
    std::function<void(ui::Form&)> act;
    int expected;
  };
  // The expected numbers are the modal results of the buttons. Esc gives 2 even where the box has
  // no cancel button. In the Alt+D case, bit 29 of the message's last parameter tells Windows that
  // Alt is held.
  const Case cases[] = {
      {"Esc in a confirmation", [](TQzMsgDlg& d) { return d.MsgConfirmation(L"Continuar?"); },
       [](ui::Form& b) { PostKey(b, VK_ESCAPE, 27); }, 2},
      {"Esc without a cancel button", [](TQzMsgDlg& d) { return d.MsgError(L"Falhou."); },
       [](ui::Form& b) { PostKey(b, 0, 27); }, 2},
      {"Não Todos clicked",
       [](TQzMsgDlg& d) { return d.MessageDlg(L"Substituir?", mtConfirmation, MsgButtons({mbYesToAll, mbNoToAll}), 0); },
       [](ui::Form& b) { Click(b, L"NoToAll"); }, 7},
      {"Sim Todos clicked",
       [](TQzMsgDlg& d) { return d.MessageDlg(L"Substituir?", mtConfirmation, MsgButtons({mbYesToAll, mbNoToAll}), 0); },
       [](ui::Form& b) { Click(b, L"YesToAll"); }, 6},
      {"Alt+D presses Não To&dos",
       [](TQzMsgDlg& d) { return d.MessageDlg(L"Substituir?", mtConfirmation, MsgButtons({mbYesToAll, mbNoToAll}), 0); },
       [](ui::Form& b) { ::PostMessageW(b.Handle(), WM_SYSCHAR, L'd', 1 << 29); }, 7},
      {"Enter presses the default button",
       [](TQzMsgDlg& d) {
         // The box offers Sim, Não and Cancelar. With Não as default, Enter must give 7; a 6 would
         // mean that the setting was ignored.
         d.SetDefaultButton(mbNo);
         return d.MsgWarningEx(L"Sobrescrever?");
       },
       [](ui::Form& b) { PostKey(b, VK_RETURN, 0); }, 7},
      {"Cancelar in MsgConfirmationEx", [](TQzMsgDlg& d) { return d.MsgConfirmationEx(L"Sair?"); },
       [](ui::Form& b) { Click(b, L"Cancel"); }, 2},
      {"OK in MsgInformation", [](TQzMsgDlg& d) { return d.MsgInformation(L"Pronto."); },
       [](ui::Form& b) { Click(b, L"OK"); }, 1},
      {"Fechar closes as Esc does",
       [](TQzMsgDlg& d) { return d.MessageDlg(L"Fim.", mtInformation, MsgButtons({mbClose}), 0); },
       [](ui::Form& b) { Click(b, L"Close"); }, 2},
  };
  for (const Case& c : cases) {
    // The one-call functions leave settings on the component, and one case changes the default
    // button, so each case starts with a fresh one.
    dlg = std::make_unique<TQzMsgDlg>(nullptr);
    EXPECT_EQ(Drive([&] { return c.call(*dlg); }, c.act), c.expected) << c.what;
  }
}

TEST_F(MsgDlgRunTest, HelpKeepsTheBoxOpen) {
  ui::Form* seen = nullptr;
  bool openAfterHelp = false;
  int result = Drive([&] { return dlg->MessageDlg(L"Ajuda?", mtInformation, MsgButtons({mbOK, mbHelp}), 12); },
                     [&](ui::Form& b) {
                       seen = &b;
                       auto* help = dynamic_cast<ui::BitBtn*>(b.FindComponent(L"Help"));
                       ASSERT_NE(help, nullptr);
                       ::SendMessageW(help->Handle(), BM_CLICK, 0, 0);
                       // The help click was sent, not posted, so it has been handled by now. A
                       // button that ends the box would have set a modal result.
                       openAfterHelp = b.Visible() && b.GetModalResult() == ui::mrNone;
                       Click(b, L"OK");
                     });
  EXPECT_NE(seen, nullptr);
  EXPECT_TRUE(openAfterHelp);
  // 1 comes from the OK click. A box that nobody answered would give 99.
  EXPECT_EQ(result, 1);
}

TEST_F(MsgDlgRunTest, MessageDlgLeavesItsSettingsBehind) {
  // The old title is set to show that a one-call function clears it, while the beep is put back.
  dlg->SetTitle(L"Antigo");
  dlg->SetBeepSound(bsAsterix);
  Drive([&] { return dlg->MsgWarningEx(L"Mensagem"); }, [](ui::Form& b) { PostKey(b, 0, 27); });
  EXPECT_EQ(dlg->Text(), L"Mensagem");
  EXPECT_EQ(dlg->MessageType(), mtWarning);
  EXPECT_EQ(dlg->Buttons(), MsgButtons({mbYes, mbNo, mbCancel}));
  EXPECT_EQ(dlg->Title(), L"");
  EXPECT_EQ(dlg->BeepSound(), bsAsterix) << "the one-call functions restore the beep";
}

TEST_F(MsgDlgRunTest, TimedBoxCountsDownAndFreesItself) {
  std::vector<ui::Form*> shown;
  dlg->OnShow = [&](ui::Component* s) { shown.push_back(dynamic_cast<ui::Form*>(s)); };
  EXPECT_EQ(dlg->MsgTime(L"Copiando arquivos...", 3), 0) << "returns at once";
  ASSERT_EQ(shown.size(), 1u);
  ui::Form& box = *shown[0];
  // The box frees itself at the end of its count, so the later checks go through window handles,
  // which can be tested after the form is gone.
  HWND wnd = box.Handle();
  EXPECT_TRUE(::IsWindowVisible(wnd));
  EXPECT_EQ(box.Caption(), L"Informação");
  EXPECT_TRUE(dlg->TimerMsg());
  EXPECT_TRUE(ButtonsLeftToRight(box).empty()) << "no buttons";
  EXPECT_TRUE(::GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The close item is greyed, so the title bar offers no way to end the box early.
  EXPECT_TRUE(::GetMenuState(::GetSystemMenu(wnd, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

  // While it counts, another Execute gives another timed box; this one's
  // title has a hyphen.
  dlg->SetTitle(L"A-B");
  // The timed state set by MsgTime still holds, so Execute also returns 0 at once, without waiting
  // for an answer.
  EXPECT_EQ(dlg->Execute(), 0);
  ASSERT_EQ(shown.size(), 2u);
  HWND second = shown[1]->Handle();

  // Alt+F4 and the close command do nothing.
  ::PostMessageW(wnd, WM_SYSKEYDOWN, VK_F4, 1 << 29);
  ::PostMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  // A count of 3 shows the plain title first, then 2s and 1s, and the tick after that closes the
  // box. The 2500 ms limit leaves room for a late tick of one second.
  ASSERT_TRUE(PumpUntil([&] { return box.Caption() == L"Informação - 2s"; }, 2500));
  EXPECT_TRUE(::IsWindowVisible(wnd));
  // Reads the title from the window itself. For the second box the seconds follow the title
  // directly, "A-B2s", without the " - " that a title without a hyphen gets.
  auto titleOf = [](HWND w) {
    wchar_t title[32]{};
    ::GetWindowTextW(w, title, 32);
    return std::wstring(title);
  };
  // The second box counts from its own start, later than the first's by
  // however long that took: its first tick is awaited as long as any other.
  EXPECT_TRUE(PumpUntil([&] { return titleOf(second) == L"A-B2s"; }, 2500)) << "got " << titleOf(second).size();

  ASSERT_TRUE(PumpUntil([&] { return box.Caption() == L"Informação - 1s"; }, 2500));
  EXPECT_TRUE(dlg->TimerMsg());
  // Both boxes must be gone before the component's timed state is checked below.
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(wnd) && !::IsWindow(second); }, 2500)) << "closed and freed";
  EXPECT_FALSE(dlg->TimerMsg());
}

TEST_F(MsgDlgRunTest, ZeroSecondsShowsForOneTick) {
  ui::Form* box = nullptr;
  dlg->OnShow = [&](ui::Component* s) { box = dynamic_cast<ui::Form*>(s); };
  EXPECT_EQ(dlg->MsgTime(L"Rápido", 0), 0);
  ASSERT_NE(box, nullptr);
  HWND wnd = box->Handle();
  EXPECT_TRUE(::IsWindowVisible(wnd));
  // A count of zero still shows the box; it goes at the first tick and not before it is seen.
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(wnd); }, 2500));
  EXPECT_FALSE(dlg->TimerMsg());
}

TEST_F(MsgDlgRunTest, ComponentFreedWhileATimedBoxCountsDown) {
  ui::Form* box = nullptr;
  dlg->OnShow = [&](ui::Component* s) { box = dynamic_cast<ui::Form*>(s); };
  dlg->MsgTime(L"Sozinho", 1);
  ASSERT_NE(box, nullptr);
  HWND wnd = box->Handle();
  // The box does not belong to the component, so it outlives it. Its remaining tick must not touch
  // the component that is gone.
  dlg.reset();
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(wnd); }, 2500)) << "the box ends on its own";
}

// The box watches its component; the component's form may go first, by its
// own release, and the box still counts down and releases itself.
TEST_F(MsgDlgRunTest, FormReleasedWhileATimedBoxOfItsComponentCountsDown) {
  auto* form = new ui::Form(&ui::GetApplication());
  // Owned by the form, so it is destroyed with it and the test deletes neither.
  auto* onForm = new TQzMsgDlg(form);
  ui::Form* box = nullptr;
  onForm->OnShow = [&](ui::Component* s) { box = dynamic_cast<ui::Form*>(s); };
  // Two seconds, so that the box is still counting when the form's window has gone.
  EXPECT_EQ(onForm->MsgTime(L"Ainda aqui", 2), 0);
  ASSERT_NE(box, nullptr);
  const HWND boxWindow = box->Handle();
  const HWND formWindow = form->Handle();
  form->Release();
  // Release does not destroy the form on the spot: its window goes while messages are processed.
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(formWindow); }, 1500)) << "the form goes";
  EXPECT_TRUE(::IsWindowVisible(boxWindow)) << "the box counts on without its component";
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(boxWindow); }, 3500)) << "and ends on its own";
}

// A modal box is released once answered; the component is free to show a
// timed box at once, which the earlier box's end does not stop.
TEST_F(MsgDlgRunTest, AnsweredBoxGoesByItsReleaseWithoutEndingATimedOne) {
  ui::Form* modal = nullptr;
  EXPECT_EQ(Drive([&] { return dlg->MsgInformation(L"Pronto."); },
                  [&](ui::Form& b) {
                    modal = &b;
                    Click(b, L"OK");
                  }),
            1);
  ASSERT_NE(modal, nullptr);
  // The answered box is hidden but still exists, as its release waits for messages to be
  // processed. Its handle must therefore be taken before pumping.
  const HWND modalWindow = modal->Handle();
  EXPECT_FALSE(::IsWindowVisible(modalWindow));
  EXPECT_EQ(dlg->MsgTime(L"Copiando...", 1), 0);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(modalWindow); }, 1000)) << "released";
  // The end of the modal box must not clear the timed state, which now belongs to the newer box.
  EXPECT_TRUE(dlg->TimerMsg()) << "the timed box still counts";
  EXPECT_TRUE(PumpUntil([&] { return !dlg->TimerMsg(); }, 2500));
}

// The shown box as it is on the screen.
std::unique_ptr<ui::Bitmap> Capture(ui::Form& box) {
  RECT r;
  ::GetWindowRect(box.Handle(), &r);
  // The size is that of the whole window, frame and title included, so positions in the picture
  // are not client positions.
  auto bmp = std::make_unique<ui::Bitmap>(r.right - r.left, r.bottom - r.top, ui::PixelFormat::Bits24);
  // The device context of the whole screen uses the same coordinates as the window rectangle.
  // Whatever covers the box is copied too.
  HDC screen = ::GetDC(nullptr);
  ::BitBlt(bmp->GetCanvas().GetHandle(), 0, 0, bmp->GetWidth(), bmp->GetHeight(), screen, r.left, r.top, SRCCOPY);
  ::ReleaseDC(nullptr, screen);
  return bmp;
}

// Counts the different colours in a part of the picture, its right and bottom edges excluded. A
// blank area gives 1. The search through the list is linear, which suits the small areas used
// here.
int DistinctColours(ui::Bitmap& bmp, RECT r) {
  std::vector<Color> seen;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (std::find(seen.begin(), seen.end(), bmp.GetPixel(x, y)) == seen.end()) seen.push_back(bmp.GetPixel(x, y));
  return static_cast<int>(seen.size());
}

// The setup's settings; the error and the confirmation box are saved under
// the build folder to be looked at.
TEST_F(MsgDlgRunTest, BoxesPaintIconTextAndButtons) {
  dlg->SetBtnHeight(23);
  dlg->SetBtnWidth(85);
  dlg->SetShowGlyph(false);
  const std::pair<const char*, std::function<int()>> boxes[] = {
      {"msgdlg_error.bmp",
       [&] { return dlg->MsgError(L"Não foi possível copiar os arquivos.|O processo de intalação não poderá continuar."); }},
      {"msgdlg_confirmation.bmp",
       [&] { return dlg->MsgConfirmation(L"Deseja realmente cancelar a instalação <b>manual<b>?"); }},
  };
  for (const auto& [file, call] : boxes) {
    // Set at the end of the callback, so a box that never showed cannot pass unnoticed.
    bool checked = false;
    Drive(call, [&](ui::Form& b) {
      ::RedrawWindow(b.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      // The redraw just before paints the box and its children at once, so the picture does not
      // catch a half-drawn window.
      auto shot = Capture(b);
      std::string name = std::string(file);
      // The names are plain ASCII, so widening them character by character is enough.
      shot->SaveToFile(std::wstring(name.begin(), name.end()));
      POINT origin = b.ClientToScreen({0, 0});
      RECT wr;
      ::GetWindowRect(b.Handle(), &wr);
      // The offset from the window's corner to its client area. With the client origin at (108,
      // 131) and the window at (100, 100) it is (8, 31), so the 32-pixel icon square runs from
      // (22, 45) to (54, 77) in the picture.
      const int dx = origin.x - wr.left, dy = origin.y - wr.top;
      EXPECT_GT(DistinctColours(*shot, {dx + 14, dy + 14, dx + 46, dy + 46}), 3) << file << ": the icon";
      auto* panel = dynamic_cast<ui::Control*>(b.FindComponent(L"MessagePanel"));
      RECT t = panel->BoundsRect();
      EXPECT_GT(DistinctColours(*shot, {dx + t.left, dy + t.top, dx + t.right, dy + t.bottom}), 1) << file << ": the text";
      checked = true;
      // Posted last: Esc ends the box after this callback has returned.
      PostKey(b, 0, 27);
    });
    EXPECT_TRUE(checked) << file;
  }
}

}  // namespace
}  // namespace qrl::test
