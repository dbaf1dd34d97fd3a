// Application, screen and components: ownership notifications across forms,
// the main-window hook chain, the message event, active form changes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "win/ui/test_support.h"
#include "ui/application_events.h"
#include "ui/form.h"
#include "ui/screen.h"
#include "ui/timer.h"

namespace qrl::ui::test {
namespace {

// Records the notifications it hears.
class Listener : public Component {
 public:
  using Component::Component;
  // The base class hears of the change first, then the pair is recorded. The stored pointers may
  // outlive their components and serve only as addresses to compare.
  void Notification(Component* c, Operation op) override {
    Component::Notification(c, op);
    heard.push_back({c, op});
  }
  std::vector<std::pair<Component*, Operation>> heard;
  bool Heard(Component* c, Operation op) const {
    for (auto& h : heard)
      if (h.first == c && h.second == op) return true;
    return false;
  }
};

class ApplicationTest : public UiTest {};

TEST_F(ApplicationTest, ComponentOnOneFormHearsOfOtherFormsOfTheApplication) {
  auto* host = new Form(&GetApplication());
  // Must exist before the second form is created, or it would miss that form's Insert.
  auto* listener = new Listener(host);
  auto* other = new Form(&GetApplication());
  EXPECT_TRUE(listener->Heard(other, Operation::Insert));
  auto* button_on_other = new Component(other);
  EXPECT_FALSE(listener->Heard(button_on_other, Operation::Insert)) << "only the owner's subtree hears";
  delete other;
  // The form is already deleted; only its address is compared with the recorded ones.
  EXPECT_TRUE(listener->Heard(other, Operation::Remove));
  EXPECT_FALSE(listener->Heard(button_on_other, Operation::Remove));
  delete host;
}

TEST_F(ApplicationTest, OwnerFreesOwnedComponentsLastFirst) {
  std::vector<int> order;
  // Logs its id on destruction. The vector is held by reference and must outlive the owner, which
  // it does as a local of the test.
  struct Tracked : Component {
    Tracked(Component* o, std::vector<int>& log, int id) : Component(o), log_(log), id_(id) {}
    ~Tracked() override { log_.push_back(id_); }
    std::vector<int>& log_;
    int id_;
  };
  auto* owner = new Component(nullptr);
  new Tracked(owner, order, 1);
  auto* two = new Tracked(owner, order, 2);
  new Tracked(owner, order, 3);
  two->SetName(L"Dois");
  // The name was set as "Dois", so the lookup ignores case.
  EXPECT_EQ(owner->FindComponent(L"dois"), two);
  EXPECT_EQ(owner->ComponentCount(), 3);
  delete owner;
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST_F(ApplicationTest, ScreenKeepsFormsInCreationOrderAndReportsActiveChanges) {
  // Forms may already exist in the shared screen, so positions and counts are taken relative to
  // this number.
  const int before = GetScreen().FormCount();
  auto* a = new Form(&GetApplication());
  auto* b = new Form(&GetApplication());
  ASSERT_EQ(GetScreen().FormCount(), before + 2);
  EXPECT_EQ(GetScreen().Forms(before), a);
  EXPECT_EQ(GetScreen().Forms(before + 1), b);
  // Chained handlers, as a component that installs itself in front does.
  std::vector<std::string> calls;
  // The handlers below refer to locals of this test, so the saved one has to be back before the
  // test returns.
  NotifyEvent saved = GetScreen().OnActiveFormChange;
  GetScreen().OnActiveFormChange = [&](Component*) { calls.push_back("first"); };
  NotifyEvent previous = GetScreen().OnActiveFormChange;
  // The earlier handler is captured as a copy. Reading OnActiveFormChange inside the call would
  // find this same handler and recurse without end.
  GetScreen().OnActiveFormChange = [&, previous](Component* s) {
    previous(s);
    calls.push_back("second");
  };
  a->Show();
  EXPECT_TRUE(PumpUntil([&] { return GetScreen().ActiveForm() == a; }));
  b->Show();
  EXPECT_TRUE(PumpUntil([&] { return GetScreen().ActiveForm() == b; }));
  // Two forms shown with two handlers each make 4 calls. More are accepted, because a switch may
  // report more than one change.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "first");
  EXPECT_EQ(calls[1], "second");
  GetScreen().OnActiveFormChange = saved;
  delete b;
  delete a;
  EXPECT_EQ(GetScreen().FormCount(), before);
}

// Counts what passes through and returns false, leaving each message to be processed as usual.
struct MainHook {
  int messages = 0;
  bool Hook(Message&) {
    ++messages;
    return false;
  }
};

TEST_F(ApplicationTest, MainWindowHooksSeeMessagesAfterAFormIsCreated) {
  MainHook h;
  // The method is bound to the address of h, so h must live until the unhook, which takes the same
  // m to identify it.
  const HookMethod m = HookMethod::Of<MainHook, &MainHook::Hook>(&h);
  GetApplication().HookMainWindow(m);
  GetApplication().ProcessMessages();
  // Messages already waiting have been processed, so the count from here on comes from creating
  // the form.
  h.messages = 0;
  auto* f = new Form(&GetApplication());
  GetApplication().ProcessMessages();
  EXPECT_GE(h.messages, 1) << "creating a form wakes the application window";
  GetApplication().UnhookMainWindow(m);
  h.messages = 0;
  ::SendMessageW(GetApplication().Handle(), WM_NULL, 0, 0);
  // SendMessageW returns after the window has handled the message, so a hook still in place would
  // have been counted without pumping.
  EXPECT_EQ(h.messages, 0);
  delete f;
}

TEST_F(ApplicationTest, EveryApplicationEventsComponentSeesQueuedMessagesUntilHandled) {
  Form f(nullptr);
  f.HandleNeeded();
  auto* first = new ApplicationEvents(&f);
  auto* second = new ApplicationEvents(&f);
  const UINT kMsg = WM_APP + 7;
  int first_seen = 0, second_seen = 0, dispatched = 0;
  first->OnMessage = [&](MSG& m, bool&) { first_seen += m.message == kMsg; };
  // Marks only the message with wParam 1 as handled, but counts both. Of the two posted, each
  // component sees 2 and the form's window gets 1.
  second->OnMessage = [&](MSG& m, bool& handled) {
    if (m.message == kMsg && m.wParam == 1) handled = true;
    second_seen += m.message == kMsg;
  };
  WndMethod old = f.WindowProc;
  struct Counter {
    WndMethod old;
    int* dispatched;
    UINT msg;
    void Hook(Message& m) {
      if (m.Msg == msg) ++*dispatched;
      old(m);
    }
  } counter{old, &dispatched, kMsg};
  // The counter is declared after the form and is destroyed before it. The old procedure must be
  // put back at the end, or the form's own destruction would call into a dead object.
  f.WindowProc = WndMethod::Of<Counter, &Counter::Hook>(&counter);
  ::PostMessageW(f.Handle(), kMsg, 0, 0);
  ::PostMessageW(f.Handle(), kMsg, 1, 0);
  GetApplication().ProcessMessages();
  EXPECT_EQ(first_seen, 2);
  EXPECT_EQ(second_seen, 2);
  EXPECT_EQ(dispatched, 1) << "a handled message is not dispatched";
  // A deleted component must stop listening: the third message takes the first count to 3 and
  // leaves the second at 2.
  delete second;
  ::PostMessageW(f.Handle(), kMsg, 0, 0);
  GetApplication().ProcessMessages();
  EXPECT_EQ(first_seen, 3);
  EXPECT_EQ(second_seen, 2);
  f.WindowProc = old;
}

TEST_F(ApplicationTest, ExceptionInATimerHandlerGoesToTheErrorBox) {
  Timer t(nullptr);
  t.SetInterval(10);
  t.OnTimer = [&](Component*) {
    // Switched off before the throw, so the handler cannot run again while messages are pumped and
    // exactly one error is recorded.
    t.SetEnabled(false);
    throw std::runtime_error("tempo esgotado");
  };
  // The exception must not escape from the pump; its text arrives in the fixture's error list
  // instead.
  EXPECT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"tempo esgotado");
}

}  // namespace
}  // namespace qrl::ui::test

namespace qrl::ui::test {
namespace {

TEST_F(ApplicationTest, RunShowsTheMainFormAndReturnsOnTerminate) {
  Application& app = GetApplication();
  Form* saved = app.MainForm();
  auto* main = new Form(&app);
  app.SetMainForm(main);
  Timer t(nullptr);
  // The timer has to be ready before Run, which returns only once the program ends; its handler is
  // what closes the form.
  t.SetInterval(30);
  bool shown_when_ticked = false;
  t.OnTimer = [&](Component*) {
    t.SetEnabled(false);
    // Checks the form's own state and the real window while the loop is running, as the form is
    // closed by the time Run returns.
    shown_when_ticked = main->Visible() && ::IsWindowVisible(main->Handle());
    main->Close();  // closing the main form ends the program
  };
  app.Run();
  EXPECT_TRUE(app.Terminated());
  EXPECT_TRUE(shown_when_ticked);
  delete main;
  // Deleting the main form must also clear the application's pointer to it, before the saved form
  // is put back.
  EXPECT_EQ(app.MainForm(), nullptr);
  app.SetMainForm(saved);
}

}  // namespace
}  // namespace qrl::ui::test
