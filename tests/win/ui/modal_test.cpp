// Modal forms, closing, default and cancel buttons, keyboard navigation and
// accelerators, driven by posted messages and timers as a user would.
#include <gtest/gtest.h>

#include <thread>

#include "win/ui/test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace qrl::ui::test {
namespace {

// The smallest dialog with an active edit, a default button and a cancel button. The two buttons
// carry different modal results, so the value ShowModal returns tells which of them was pressed.
class Dialog : public Form {
 public:
  explicit Dialog(Component* owner) : Form(owner) {
    SetBorderStyle(FormBorderStyle::Dialog);
    SetBounds(100, 100, 320, 200);
    edit = new Edit(this);
    edit->SetParent(this);
    edit->SetBounds(10, 10, 200, 24);
    ok = new Button(this);
    ok->SetParent(this);
    ok->SetBounds(10, 120, 80, 26);
    ok->SetCaption(L"&OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel = new Button(this);
    cancel->SetParent(this);
    cancel->SetBounds(100, 120, 80, 26);
    cancel->SetCaption(L"&Cancelar");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // Tests that send keys to the edit rely on the focus starting here.
    SetActiveControl(edit);
  }
  Edit* edit;
  Button* ok;
  Button* cancel;
};

// Runs action once, soon after the modal loop started.
class Soon {
 public:
  // The callback captures this, so a Soon must stay where it was built and outlive the ShowModal
  // it serves. Declare it as a local just before that call.
  explicit Soon(std::function<void()> action, unsigned ms = 30) : timer_(nullptr) {
    timer_.SetInterval(ms);
    timer_.OnTimer = [this, action](Component*) {
      // The timer is stopped before the action runs, because an action may pump messages itself
      // and would otherwise be entered again by the next tick.
      timer_.SetEnabled(false);
      action();
    };
  }

 private:
  Timer timer_;
};

class ModalTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dlg = new Dialog(&GetApplication());
    // A safety net: no test may hang in a modal loop.
    guard = std::make_unique<Timer>(nullptr);
    guard->SetInterval(5000);
    guard->OnTimer = [this](Component*) {
      guard->SetEnabled(false);
      timed_out = true;
      // None of the tests expects mrAbort, so a timeout also shows up as a wrong result where
      // timed_out is not checked.
      dlg->SetModalResult(mrAbort);
    };
  }
  void TearDown() override {
    // The guard goes first: its callback uses dlg, and a tick must not reach a deleted form.
    guard.reset();
    delete dlg;
    UiTest::TearDown();
  }
  Dialog* dlg = nullptr;
  std::unique_ptr<Timer> guard;
  bool timed_out = false;
};

TEST_F(ModalTest, ButtonModalResultEndsShowModal) {
  int clicks = 0;
  dlg->ok->OnClick = [&](Component*) { ++clicks; };
  // The click is posted from a timer tick, so it reaches the button through the modal loop's own
  // message handling.
  Soon click([&] { ::PostMessageW(dlg->ok->Handle(), BM_CLICK, 0, 0); });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  EXPECT_FALSE(timed_out);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dlg->Visible()) << "the form is hidden after ShowModal";
  EXPECT_FALSE(::IsWindowVisible(dlg->Handle()));
  EXPECT_FALSE(dlg->Modal());
}

// A click sent from another thread (a person's assistive tool, the test
// driver) is handled inside the loop's wait for posted messages; the loop
// still sees the result at once instead of waiting for some other message
// (here the guard's timer).
TEST_F(ModalTest, ButtonClickedFromAnotherThreadEndsShowModal) {
  // Both handles are fetched on the test's thread, before the other one starts. A window belongs
  // to the thread that creates it, and the clicker should touch bare handles, not the controls.
  HWND ok = dlg->ok->Handle();
  HWND form = dlg->Handle();
  bool hidden_after_click = false;
  std::thread clicker([&] {
    // Waits up to 5 seconds (500 x 10 ms) for the form to appear, as the thread may run before
    // ShowModal has shown it.
    for (int i = 0; i < 500 && !::IsWindowVisible(form); ++i) ::Sleep(10);
    ::Sleep(200);  // the loop waits for messages by now
    ::SendMessageW(ok, BM_CLICK, 0, 0);
    // Well before the guard's timer, whose message would wake the loop too.
    for (int i = 0; i < 300 && !hidden_after_click; ++i) {
      hidden_after_click = !::IsWindowVisible(form);
      ::Sleep(10);
    }
  });
  EXPECT_EQ(dlg->ShowModal(), mrOk);
  // The join comes before the check below, so the flag has its final value and the thread no
  // longer uses these locals.
  clicker.join();
  EXPECT_TRUE(hidden_after_click) << "the loop waited for another message before it saw the click";
  EXPECT_FALSE(timed_out);
}

TEST_F(ModalTest, OtherWindowsAreDisabledWhileModalAndEnabledAfter) {
  Form other(&GetApplication());
  other.SetBounds(0, 0, 200, 100);
  other.Show();
  // Starts as true, so a probe that never ran cannot pass for a disabled window.
  bool other_enabled_inside = true;
  Soon probe([&] {
    other_enabled_inside = ::IsWindowEnabled(other.Handle()) != FALSE;
    dlg->SetModalResult(mrYes);
  });
  EXPECT_EQ(dlg->ShowModal(), mrYes);
  EXPECT_FALSE(other_enabled_inside);
  EXPECT_TRUE(::IsWindowEnabled(other.Handle()));
}

TEST_F(ModalTest, EnterPicksTheDefaultButtonAndEscTheCancelButton) {
  struct Case {
    WPARAM key;
    ModalResult expected;
  };
  // The same form is shown twice, so this also checks that the result of the first round does not
  // leak into the second.
  for (Case c : {Case{VK_RETURN, mrOk}, Case{VK_ESCAPE, mrCancel}}) {
    Soon press([&] {
      // A failed ASSERT leaves just this lambda. No key is posted then, and the guard has to end
      // the loop.
      ASSERT_TRUE(dlg->edit->Focused()) << "focus starts in the active control";
      ::PostMessageW(dlg->edit->Handle(), WM_KEYDOWN, c.key, 0);
    });
    EXPECT_EQ(dlg->ShowModal(), c.expected) << c.key;
  }
  EXPECT_FALSE(timed_out);
}

TEST_F(ModalTest, EnterOnAFocusedButtonClicksThatButton) {
  Soon press([&] {
    // Enter would give mrOk through the default button; with the focus on cancel, the focused
    // button wins and the result is mrCancel.
    dlg->cancel->SetFocus();
    ::PostMessageW(dlg->cancel->Handle(), WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
}

TEST_F(ModalTest, CloseButtonGoesThroughCloseQueryAndGivesCancel) {
  int queries = 0;
  dlg->OnCloseQuery = [&](Component*, bool& can) {
    ++queries;
    // The first WM_CLOSE makes queries 1, and 1 > 1 refuses it; the second makes it 2 and is let
    // through.
    can = queries > 1;  // the first attempt is refused
  };
  bool still_visible_after_refusal = false;
  Soon first([&] { ::PostMessageW(dlg->Handle(), WM_CLOSE, 0, 0); });
  // Runs at 150 ms, well after the first close at 30 ms, so it sees the state the refusal left:
  // form visible, result back at mrNone. Then it closes again.
  Soon check(
      [&] {
        still_visible_after_refusal = dlg->Visible() && dlg->GetModalResult() == mrNone;
        ::PostMessageW(dlg->Handle(), WM_CLOSE, 0, 0);
      },
      150);
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
  EXPECT_TRUE(still_visible_after_refusal) << "a refused close keeps the form";
  EXPECT_FALSE(timed_out);
}

TEST_F(ModalTest, OnCloseActionNoneKeepsTheForm) {
  int closes = 0;
  dlg->OnClose = [&](Component*, CloseAction& a) {
    // The OK click arrives first and its close is turned into None, so the loop goes on. The later
    // Cancel click leaves the action alone, and its result is the one returned: the mrOk of the
    // refused close is dropped.
    if (++closes == 1) a = CloseAction::None;
  };
  Soon first([&] { ::PostMessageW(dlg->ok->Handle(), BM_CLICK, 0, 0); });
  Soon second([&] { ::PostMessageW(dlg->cancel->Handle(), BM_CLICK, 0, 0); }, 150);
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
}

TEST_F(ModalTest, TerminateEndsTheModalLoopWithCancel) {
  Soon stop([&] { GetApplication().Terminate(); });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_TRUE(GetApplication().Terminated());
}

TEST_F(ModalTest, OneShotTimerMayRunAModalLoop) {
  Timer t(nullptr);
  t.SetInterval(20);
  int ticks = 0;
  ModalResult got = mrNone;
  t.OnTimer = [&](Component*) {
    // Without this, the 20 ms timer would tick again inside the nested modal loop and call
    // ShowModal on a form already shown. The click comes after 80 ms, which leaves time for
    // several such ticks to be noticed.
    t.SetEnabled(false);
    ++ticks;
    Soon click([&] { ::PostMessageW(dlg->ok->Handle(), BM_CLICK, 0, 0); }, 80);
    got = dlg->ShowModal();
  };
  // got changes once the nested ShowModal has returned, so this waits for the whole callback. The
  // extra 100 ms after it would reveal a late second tick.
  EXPECT_TRUE(PumpUntil([&] { return got != mrNone; }));
  PumpFor(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(got, mrOk);
}

TEST_F(ModalTest, TabMovesFocusInTabOrder) {
  std::vector<WinControl*> order;
  Soon walk([&] {
    order.push_back(dlg->ActiveControl());
    for (int i = 0; i < 3; ++i) {
      // Read afresh each round, since the previous Tab moved the focus.
      HWND focus = ::GetFocus();
      ::PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
      // The posted Tab must be handled before the active control is recorded.
      GetApplication().ProcessMessages();
      order.push_back(dlg->ActiveControl());
    }
    dlg->SetModalResult(mrIgnore);
  });
  // Done before ShowModal pumps messages, so the walk sees the new order. The first entry is still
  // the edit: the active control decides the starting focus, not the lowest tab position. From ok,
  // the last one, Tab wraps round to cancel.
  dlg->cancel->SetTabOrder(0);
  EXPECT_EQ(dlg->ShowModal(), mrIgnore);
  ASSERT_EQ(order.size(), 4u);
  // Tab order now: cancel, edit, ok.
  EXPECT_EQ(order[0], dlg->edit);
  EXPECT_EQ(order[1], dlg->ok);
  EXPECT_EQ(order[2], dlg->cancel);
  EXPECT_EQ(order[3], dlg->edit);
}

TEST_F(ModalTest, AcceleratorsWithAltAndAloneOutsideTextBoxes) {
  auto* lab = new Label(dlg);
  lab->SetParent(dlg);
  lab->SetCaption(L"&Nome");
  lab->SetFocusControl(dlg->edit);
  int ok_clicks = 0;
  // Without a modal result a click on OK is counted but does not end the loop, so several keys can
  // be tried in one showing.
  dlg->ok->SetModalResult(mrNone);
  dlg->ok->OnClick = [&](Component*) { ++ok_clicks; };
  // Both flags start at the failing value, so they pass only if the steps below set them.
  bool typed_o_clicked = true, label_focused = false;
  Soon keys([&] {
    HWND e = dlg->edit->Handle();
    ::PostMessageW(e, WM_CHAR, L'o', 0);  // typing in the text box: no accelerator
    GetApplication().ProcessMessages();
    typed_o_clicked = ok_clicks != 0;
    ::PostMessageW(e, WM_SYSCHAR, L'O', 0);  // Alt+O
    GetApplication().ProcessMessages();
    dlg->cancel->SetFocus();
    ::PostMessageW(dlg->cancel->Handle(), WM_CHAR, L'o', 0);  // the letter alone on a button
    GetApplication().ProcessMessages();
    ::PostMessageW(dlg->cancel->Handle(), WM_SYSCHAR, L'n', 0);  // label's accelerator focuses the edit
    GetApplication().ProcessMessages();
    label_focused = dlg->edit->Focused();
    dlg->SetModalResult(mrRetry);
  });
  EXPECT_EQ(dlg->ShowModal(), mrRetry);
  EXPECT_FALSE(typed_o_clicked);
  // Alt+O from the edit is one click and the plain letter on the cancel button is the second; the
  // letter typed in the edit adds none and ends up in its text instead.
  EXPECT_EQ(ok_clicks, 2);
  EXPECT_TRUE(label_focused);
  EXPECT_EQ(dlg->edit->Text(), L"o");
}

TEST_F(ModalTest, KeyPreviewSeesKeysFirstAndMayEatThem) {
  dlg->SetKeyPreview(true);
  std::vector<WORD> keys;
  dlg->OnKeyDown = [&](Component*, WORD& key, ShiftState) {
    keys.push_back(key);
    // The key is passed by reference, so zeroing it stops the form from acting on it. Return would
    // have ended the loop with mrOk; Escape is left as it is and still gives mrCancel.
    if (key == VK_RETURN) key = 0;  // eaten: the default button is not pressed
  };
  Soon press([&] {
    ::PostMessageW(dlg->edit->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    GetApplication().ProcessMessages();
    ::PostMessageW(dlg->edit->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(dlg->ShowModal(), mrCancel);
  EXPECT_EQ(keys, (std::vector<WORD>{VK_RETURN, VK_ESCAPE}));
}

TEST_F(ModalTest, ShowModalOnAVisibleFormIsRefused) {
  dlg->Show();
  // The exception has to come before a loop starts, as nothing here would end one except the
  // guard.
  EXPECT_THROW(dlg->ShowModal(), std::logic_error);
}

}  // namespace
}  // namespace qrl::ui::test
