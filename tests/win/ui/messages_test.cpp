// Component messages and the replaceable WindowProc: what a hook installed on a
// control sees, and that windows can be recreated under it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "win/ui/test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace qrl::ui::test {
namespace {

// A hook as the skin installs one: records, then passes on to the old method.
struct Recorder {
  // The hooked control, or null when there is nothing to put back: before Install, and after the
  // control's own destruction has been seen.
  Control* control = nullptr;
  WndMethod old;
  // Copies taken on entry, before the old method runs, so they show what arrived and not what the
  // handling made of it.
  std::vector<Message> seen;
  std::vector<bool> destroying_at_destroy;
  bool exception_passed = false;

  // The old method is saved before it is replaced, since Hook forwards to it. The new one is bound
  // to this object's address, so a Recorder must not be moved or copied while installed.
  void Install(Control* c) {
    control = c;
    old = c->WindowProc;
    c->WindowProc = WndMethod::Of<Recorder, &Recorder::Hook>(this);
  }
  // Like the skin's hooks: gone with the control, put back when the test ends.
  ~Recorder() {
    // A Recorder local to a test dies before TearDown deletes the form, so the control is still
    // there to get its method back.
    if (control) control->WindowProc = old;
  }
  void Hook(Message& m) {
    seen.push_back(m);
    Control* c = control;
    if (m.Msg == WM_DESTROY) {
      // Tells the two reasons for WM_DESTROY apart: false when only the window is being recreated,
      // true when the control itself is going.
      destroying_at_destroy.push_back(c->Destroying());
      if (c->Destroying()) {
        // Unhooks at the last chance, so the destructor will not write to a freed control. The
        // message is still passed on below through old. During a recreation the hook stays.
        c->WindowProc = old;
        control = nullptr;
      }
    }
    try {
      old(m);
    } catch (...) {
      exception_passed = true;
      // Rethrown so that the error still reaches the code that reports it; the recorder only notes
      // that it came by.
      throw;
    }
  }
  int Count(UINT msg) const {
    int n = 0;
    for (const Message& m : seen) n += m.Msg == msg;
    return n;
  }
  // Searches from the newest back and gives null if there is none. The pointer leads into seen, so
  // it is valid only until the next recorded message, which may move the vector's storage.
  const Message* Last(UINT msg) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->Msg == msg) return &*it;
    return nullptr;
  }
};

// Builds a form that owns a panel, a button and an edit, with no window shown yet: tests decide
// when to call Show, so they can also check controls before that.
class MessagesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = new Form(&GetApplication());
    form->SetBounds(50, 50, 400, 300);
    panel = new Panel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 400, 100);
    button = new Button(form);
    button->SetParent(form);
    button->SetBounds(20, 150, 100, 30);
    button->SetCaption(L"&Salvar");
    edit = new Edit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 200, 150, 24);
  }
  void TearDown() override {
    // Frees the controls the form still owns. A test that deletes one itself is fine, since an
    // owned component leaves its owner as it goes.
    delete form;
    UiTest::TearDown();
  }
  Form* form = nullptr;
  Panel* panel = nullptr;
  Button* button = nullptr;
  Edit* edit = nullptr;
};

TEST_F(MessagesTest, FixedComponentMessageNumbers) {
  // Literal numbers, so that renumbering the constants fails here even if all the framework's code
  // still agrees with itself. CM_ENABLEDCHANGED, for example, is the base plus 12.
  EXPECT_EQ(CM_BASE, 45056u);
  EXPECT_EQ(CM_PARENTCOLORCHANGED, 45065u);
  EXPECT_EQ(CM_ENABLEDCHANGED, 45068u);
  EXPECT_EQ(CM_TEXTCHANGED, 45074u);
  EXPECT_EQ(CM_MOUSEENTER, 45075u);
  EXPECT_EQ(CM_MOUSELEAVE, 45076u);
  EXPECT_EQ(CM_EXIT, 45083u);
}

TEST_F(MessagesTest, EnabledAndTextChangesArriveThroughWindowProcOnlyWhenChanged) {
  Recorder r;
  // Installed before the form is shown, to check that these messages reach WindowProc without
  // waiting for Show.
  r.Install(button);
  button->SetEnabled(false);
  button->SetEnabled(false);
  ASSERT_EQ(r.Count(CM_ENABLEDCHANGED), 1);
  EXPECT_EQ(r.Last(CM_ENABLEDCHANGED)->WParam, 0u);
  button->SetEnabled(true);
  EXPECT_EQ(r.Count(CM_ENABLEDCHANGED), 2);
  // WParam is 0 for enabling as well as for disabling, so a hook must read the new state from the
  // control, not from the message.
  EXPECT_EQ(r.Last(CM_ENABLEDCHANGED)->WParam, 0u);

  button->SetCaption(L"&Gravar");
  button->SetCaption(L"&Gravar");
  EXPECT_EQ(r.Count(CM_TEXTCHANGED), 1);
  form->Show();
  wchar_t text[32] = {};
  ::GetWindowTextW(button->Handle(), text, 32);
  // The caption was changed before Show, so the window must show the latest text, not the one from
  // SetUp.
  EXPECT_STREQ(text, L"&Gravar");
  EXPECT_TRUE(::IsWindowEnabled(button->Handle()));
  button->SetEnabled(false);
  EXPECT_FALSE(::IsWindowEnabled(button->Handle()));
}

TEST_F(MessagesTest, MouseEnterOnFirstMoveAndLeaveOnMouseLeave) {
  form->Show();
  Recorder r;
  r.Install(button);
  HWND h = button->Handle();
  ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  // Both moves are sent straight to the window with no message loop between them, so the real
  // pointer plays no part in the count.
  EXPECT_EQ(r.Count(CM_MOUSEENTER), 1) << "only the first move enters";
  EXPECT_TRUE(button->MouseInControl());
  ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(r.Count(CM_MOUSELEAVE), 1);
  EXPECT_FALSE(button->MouseInControl());
  ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(r.Count(CM_MOUSEENTER), 2) << "entering again after leaving";
}

TEST_F(MessagesTest, RealPointerMovesRaiseEnterAndLeave) {
  form->Show();
  Recorder r;
  r.Install(button);
  RECT br;
  ::GetWindowRect(button->Handle(), &br);
  ::SetCursorPos(br.left + 10, br.top + 10);
  bool entered = PumpUntil([&] { return r.Count(CM_MOUSEENTER) > 0; });
  // Some sessions do not let a program move the pointer. That is skipped rather than failed, since
  // the test above covers the logic with sent messages.
  if (!entered) GTEST_SKIP() << "the display does not move the pointer";
  ::SetCursorPos(br.right + 150, br.bottom + 150);
  // Windows posts WM_MOUSELEAVE only to a window that asked for tracking, which the sent message
  // in the test above cannot show.
  EXPECT_TRUE(PumpUntil([&] { return r.Count(CM_MOUSELEAVE) > 0; }));
}

TEST_F(MessagesTest, FocusLeavingPerformsExit) {
  form->Show();
  // Lets the messages from showing and activating the form be handled first, so that they do not
  // disturb the focus changes counted below.
  PumpFor(50);
  Recorder r;
  r.Install(edit);
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  EXPECT_EQ(form->ActiveControl(), edit);
  button->SetFocus();
  // The edit is left once, so one exit is expected; gaining the focus earlier must not count as
  // one.
  EXPECT_EQ(r.Count(CM_EXIT), 1);
  EXPECT_EQ(form->ActiveControl(), button);
}

TEST_F(MessagesTest, RecreateWndKeepsObjectAndWindowProc) {
  form->Show();
  edit->SetText(L"digitado");
  Recorder r;
  r.Install(edit);
  const WndMethod hooked = edit->WindowProc;
  HWND before = edit->Handle();
  edit->RecreateWnd();
  HWND after = edit->Handle();
  EXPECT_NE(before, after);
  EXPECT_FALSE(::IsWindow(before));
  EXPECT_TRUE(edit->WindowProc == hooked);
  // One WM_DESTROY for the old window, with Destroying false, so Hook left itself installed for
  // the new one.
  ASSERT_EQ(r.destroying_at_destroy.size(), 1u);
  EXPECT_FALSE(r.destroying_at_destroy[0]) << "a recreated window is not a destroyed control";
  EXPECT_EQ(edit->Text(), L"digitado");
  // The lookup from window to control must follow the new handle, or messages for it would find no
  // object.
  EXPECT_EQ(WinControl::FromHandle(after), edit);
  size_t before_count = r.seen.size();
  ::SendMessageW(after, WM_GETDLGCODE, 0, 0);
  EXPECT_GT(r.seen.size(), before_count) << "the new window's messages pass the hook";
  // Destroying the control: its WM_DESTROY arrives while it is being destroyed.
  delete edit;
  // The fixture must not keep a pointer to the freed edit.
  edit = nullptr;
  ASSERT_EQ(r.destroying_at_destroy.size(), 2u);
  // Being destroyed this time, the control made Hook put the old method back and clear its
  // pointer, so r can end without touching the deleted edit.
  EXPECT_TRUE(r.destroying_at_destroy[1]);
}

TEST_F(MessagesTest, ExceptionInOnClickReachesHandleExceptionThroughWindowProc) {
  form->Show();
  Recorder r;
  r.Install(button);
  // BM_CLICK makes the button notify its parent, which passes the notice back to the control. The
  // handler therefore throws beneath the hook, and the hook sees the error before it is collected
  // in errors.
  button->OnClick = [](Component*) { throw std::runtime_error("Erro no clique"); };
  ::SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"Erro no clique");
  EXPECT_TRUE(r.exception_passed) << "the control's WindowProc sees the exception first";
  // The window keeps working afterwards.
  int clicks = 0;
  button->OnClick = [&](Component*) { ++clicks; };
  ::SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MessagesTest, NotificationsAreReflectedToTheSendingControl) {
  form->Show();
  Recorder r;
  r.Install(edit);
  ::SetWindowTextW(edit->Handle(), L"abc");
  // Setting the text makes the edit send EN_CHANGE to its parent in a WM_COMMAND; the parent hands
  // it back as CN_COMMAND with the notification code still in the high word of WParam.
  const Message* m = r.Last(CN_COMMAND);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(HIWORD(m->WParam), EN_CHANGE);
  // Colours: the edit answers its parent's WM_CTLCOLOREDIT with its own brush.
  HDC dc = ::GetDC(edit->Handle());
  // Sent to the form, as Windows does it, with the edit's handle in lParam; the form uses that to
  // find the control that has to answer.
  LRESULT brush = ::SendMessageW(form->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(edit->Handle()));
  ::ReleaseDC(edit->Handle(), dc);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), edit->ColorBrush());
  EXPECT_EQ(r.Count(CN_CTLCOLOREDIT), 1);
}

TEST_F(MessagesTest, ParentColourAndFontFlowDown) {
  auto* follower = new Label(form);
  follower->SetParent(panel);
  follower->SetParentColor(true);
  auto* own = new Label(form);
  own->SetParent(panel);
  // A colour set on the label itself ends its following of the parent, so the panel's change below
  // must pass it by.
  own->SetColor(clRed);
  Recorder rf, ro;
  rf.Install(follower);
  ro.Install(own);
  panel->SetColor(0x00E6E2DB);
  EXPECT_EQ(follower->GetColor(), 0x00E6E2DBu);
  EXPECT_EQ(own->GetColor(), clRed);
  EXPECT_EQ(rf.Count(CM_PARENTCOLORCHANGED), 1);

  own->GetFont().SetName(L"Courier New");
  EXPECT_FALSE(own->ParentFont()) << "a font set on the control is its own";
  form->GetFont().SetName(L"Arial");
  form->GetFont().SetHeight(-16);
  // The form's font travels two levels, to the panel and on to follower, while own keeps its name
  // because setting it turned ParentFont off.
  EXPECT_EQ(panel->GetFont().GetName(), L"Arial");
  EXPECT_EQ(follower->GetFont().GetName(), L"Arial");
  EXPECT_EQ(follower->GetFont().GetHeight(), -16);
  EXPECT_EQ(own->GetFont().GetName(), L"Courier New");
  EXPECT_TRUE(follower->ParentFont());
  // Windowed children get the new font on their window.
  form->Show();
  form->GetFont().SetName(L"Tahoma");
  // Comparing handles shows that the window uses the control's current font object and not one
  // left from before the change.
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(edit->Handle(), WM_GETFONT, 0, 0)), edit->GetFont().Handle());
  EXPECT_EQ(edit->GetFont().GetName(), L"Tahoma");
}

TEST_F(MessagesTest, WindowlessControlsGetClicksFromTheirParent) {
  auto* lab = new Label(form);
  lab->SetParent(panel);
  lab->SetBounds(10, 10, 80, 20);
  int clicks = 0;
  // Counts only clicks whose sender is the label, since the mouse messages actually go to the
  // panel's window.
  lab->OnClick = [&](Component* s) { clicks += s == lab; };
  Recorder r;
  r.Install(lab);
  form->Show();
  HWND p = panel->Handle();
  ::SendMessageW(p, WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
  EXPECT_EQ(r.Count(CM_MOUSEENTER), 1);
  ::SendMessageW(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  ::SendMessageW(p, WM_LBUTTONUP, 0, MAKELPARAM(21, 15));
  EXPECT_EQ(clicks, 1);
  const Message* up = r.Last(WM_LBUTTONUP);
  ASSERT_NE(up, nullptr);
  // The label starts at 10, 10 in the panel, so the release at x 21 reaches it as 21 - 10 = 11.
  EXPECT_EQ(LOWORD(up->LParam), 11) << "coordinates are the label's own";
  ::SendMessageW(p, WM_MOUSEMOVE, 0, MAKELPARAM(300, 50));
  EXPECT_EQ(r.Count(CM_MOUSELEAVE), 1);
  // Pressing outside and releasing inside is no click.
  ::SendMessageW(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 50));
  ::SendMessageW(p, WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
  // Still 1: a click needs both the press and the release on the label.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qrl::ui::test
