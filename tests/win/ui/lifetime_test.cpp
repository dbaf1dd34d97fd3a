// The lifetime rule (ui/component.h): a component dies through its owner or
// its own release; whoever points at one it does not own hears of its end
// through FreeNotification, whatever frees it; a parent control that goes
// first leaves its children to their owners.
#include <gtest/gtest.h>

#include "win/ui/test_support.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace qrl::ui::test {
namespace {

// Keeps a pointer to a component it does not own, as the rule says.
class Watcher : public Component {
 public:
  using Component::Component;
  void Watch(Component* c) {
    watched = c;
    c->FreeNotification(this);
  }
  void Notification(Component* c, Operation op) override {
    Component::Notification(c, op);
    if (op != Operation::Remove || c != watched) return;
    watched = nullptr;
    ++ends;
    if (release_on_end) Release();  // nothing of this object may be touched after this
  }
  Component* watched = nullptr;
  int ends = 0;
  bool release_on_end = false;
};

// Counts its own destruction, to tell a live component from a freed one.
class Counted : public Edit {
 public:
  Counted(Component* owner, int& freed) : Edit(owner), freed_(freed) {}
  ~Counted() override { ++freed_; }

 private:
  int& freed_;
};

class LifetimeTest : public UiTest {};

TEST_F(LifetimeTest, AWatcherHearsOfTheEndWhateverFreesIt) {
  Watcher watcher(nullptr);

  // Through its owner: no ownership notification reaches a watcher outside
  // the owner's tree, and an owner that goes frees what it owns without one.
  auto* owner = new Component(nullptr);
  watcher.Watch(new Component(owner));
  delete owner;
  EXPECT_EQ(watcher.watched, nullptr);
  EXPECT_EQ(watcher.ends, 1);

  // Through its own release: at once for a component...
  auto* loose = new Component(nullptr);
  watcher.Watch(loose);
  loose->Release();
  EXPECT_EQ(watcher.ends, 2);

  // ... and for a form with a window once the messages pending for it were
  // handled.
  auto* form = new Form(&GetApplication());
  form->HandleNeeded();
  watcher.Watch(form);
  form->Release();
  EXPECT_EQ(watcher.ends, 2) << "a form's release waits for its messages";
  EXPECT_TRUE(PumpUntil([&] { return watcher.ends == 3; }));
  EXPECT_EQ(watcher.watched, nullptr);
}

TEST_F(LifetimeTest, EitherSideMayGoFirst) {
  auto* watched = new Component(nullptr);
  auto* watcher = new Watcher(nullptr);
  watcher->Watch(watched);
  watched->FreeNotification(watcher);  // asking twice is asking once
  delete watcher;                      // the link goes with the watcher
  delete watched;                      // and tells nobody

  Watcher kept(nullptr);
  auto* unwatched = new Component(nullptr);
  kept.Watch(unwatched);
  unwatched->RemoveFreeNotification(&kept);
  delete unwatched;
  EXPECT_EQ(kept.ends, 0) << "a request taken back";
}

TEST_F(LifetimeTest, AWatcherMayReleaseItselfWhileItHears) {
  auto* watched = new Component(nullptr);
  auto* first = new Watcher(nullptr);
  Watcher second(nullptr);
  second.Watch(watched);
  first->Watch(watched);  // the last to ask hears first
  first->release_on_end = true;
  delete watched;
  EXPECT_EQ(second.ends, 1) << "the others still hear after one released itself";
}

TEST_F(LifetimeTest, AParentThatGoesFirstLeavesAnOwnedChildToItsOwner) {
  auto* form = new Form(&GetApplication());
  form->SetBounds(60, 60, 300, 200);
  auto* panel = new Panel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 300, 120);
  auto* owner = new Component(nullptr);
  int freed = 0;
  auto* edit = new Counted(owner, freed);
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 120, 24);
  form->Show();
  const HWND window = edit->Handle();
  ::SetWindowTextW(window, L"digitado");

  delete panel;
  EXPECT_EQ(freed, 0) << "a parent frees no child";
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(edit->Parent(), nullptr);
  EXPECT_FALSE(edit->HandleAllocated());
  EXPECT_FALSE(::IsWindow(window)) << "its window went with the parent's";
  EXPECT_EQ(edit->Text(), L"digitado") << "what was typed stays";

  // Still a whole control: placed again, it gets a window of its own.
  edit->SetParent(form);
  EXPECT_TRUE(::IsWindow(edit->Handle()));
  EXPECT_EQ(edit->Text(), L"digitado");

  // It dies through its owner, and leaves its parent as it goes.
  delete owner;
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(form->ControlCount(), 0);
  delete form;
  EXPECT_TRUE(errors.empty());
}

TEST_F(LifetimeTest, AFormReleasedFirstLeavesAChildOwnedElsewhere) {
  auto* form = new Form(&GetApplication());
  auto* owner = new Component(nullptr);
  int freed = 0;
  auto* edit = new Counted(owner, freed);
  edit->SetParent(form);
  form->Show();
  edit->HandleNeeded();
  form->Release();
  EXPECT_TRUE(PumpUntil([&] { return edit->Parent() == nullptr; }));
  EXPECT_EQ(freed, 0);
  EXPECT_FALSE(edit->HandleAllocated());
  delete owner;
  EXPECT_EQ(freed, 1);
}

TEST_F(LifetimeTest, PointersToComponentsOwnedElsewhereAreDroppedAsTheyGo) {
  auto* form = new Form(&GetApplication());
  auto* other = new Component(nullptr);
  int freed = 0;
  auto* edit = new Counted(other, freed);
  edit->SetParent(form);
  auto* label = new Label(form);
  label->SetParent(form);
  label->SetFocusControl(edit);
  form->SetActiveControl(edit);
  ASSERT_EQ(form->ActiveControl(), edit);

  delete other;
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(label->FocusControl(), nullptr);
  delete form;
}

TEST_F(LifetimeTest, TheApplicationForgetsAMainFormThatIsReleased) {
  Application& app = GetApplication();
  Form* const saved = app.MainForm();
  auto* main = new Form(nullptr);
  app.SetMainForm(main);
  main->Release();  // no window: at once
  EXPECT_EQ(app.MainForm(), nullptr);
  app.SetMainForm(saved);
}

}  // namespace
}  // namespace qrl::ui::test
