// The skin manager's set-up of forms and the hooks' message handling.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "win/skin/skin_test_support.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/screen.h"

namespace qrl::test {
namespace {

using ui::Button;
using ui::Edit;

class SkinHookTest : public SkinTest {
 protected:
  Button* AddButton(ui::WinControl* parent, int top) {
    auto* b = new Button(form);
    b->SetParent(parent);
    b->SetBounds(10, top, 90, 25);
    b->SetCaption(L"Button");
    return b;
  }
};

TEST_F(SkinHookTest, InitControlsTwiceHooksEveryControlOnce) {
  Button* b1 = AddButton(form, 10);
  auto* panel = new ui::Panel(form);
  panel->SetParent(form);
  panel->SetBounds(120, 10, 150, 100);
  Button* inner = AddButton(panel, 10);
  auto* label = new ui::Label(form);
  label->SetParent(form);
  ShowSkinned();
  ASSERT_EQ(HookCount(), 2);
  skin->InitControls(form);
  skin->InitControls(form);
  EXPECT_EQ(HookCount(), 2);
  for (Button* b : {b1, inner}) {
    THookWindowProc* hook = HookOf(*b);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->FControl, b);
    // The original method is the control's own, not another hook.
    EXPECT_FALSE(hook->FOrgWindowProc.Code == hook->Method().Code);
  }
  EXPECT_EQ(HookOf(*panel), nullptr) << "panels are not a skinned kind";
  EXPECT_EQ(HookOf(*label), nullptr);
  // Turning the skin off and on sets every form up again without new hooks.
  skin->SetActive(false);
  skin->SetActive(true);
  EXPECT_EQ(HookCount(), 2);
}

TEST_F(SkinHookTest, SkipTagSkipsTheWholeSubtree) {
  auto* panel = new ui::Panel(form);
  panel->SetParent(form);
  panel->SetBounds(120, 10, 150, 100);
  panel->SetTag(7);
  Button* inner = AddButton(panel, 10);
  Button* tagged = AddButton(form, 10);
  tagged->SetTag(7);
  Button* plain = AddButton(form, 50);
  plain->SetTag(0);
  skin->SetSkipTag(7);
  ShowSkinned();
  EXPECT_EQ(HookOf(*inner), nullptr);
  EXPECT_EQ(HookOf(*tagged), nullptr);
  EXPECT_NE(HookOf(*plain), nullptr) << "SkipTag 7 must not skip tag 0";

  // With SkipTag 0 nothing is skipped, tag 0 included.
  skin->SetSkipTag(0);
  skin->InitControls(form);
  EXPECT_NE(HookOf(*inner), nullptr);
  EXPECT_NE(HookOf(*tagged), nullptr);
}

TEST_F(SkinHookTest, SpaceHeldShowsPressedWithoutTheMouse) {
  Button* b = AddButton(form, 10);
  ShowSkinned();
  THookWindowProc* hook = HookOf(*b);
  ASSERT_NE(hook, nullptr);
  const Color normal = ClientPixel(*b, 5, 5);
  ::SendMessageW(b->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(hook->FPressed);
  EXPECT_FALSE(hook->FMouseOver);
  EXPECT_TRUE(hook->IsPressed());
  const Color pressed = ClientPixel(*b, 5, 5);
  EXPECT_NE(pressed, normal);
  // A repeated key-down changes nothing; the key-up releases.
  ::SendMessageW(b->Handle(), WM_KEYDOWN, VK_SPACE, 0x40000000);
  EXPECT_TRUE(hook->FPressed);
  ::SendMessageW(b->Handle(), WM_KEYUP, VK_SPACE, 0xC0000000);
  EXPECT_FALSE(hook->FPressed);
  EXPECT_EQ(ClientPixel(*b, 5, 5), normal);
  // Other keys leave the state alone.
  ::SendMessageW(b->Handle(), WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(hook->FPressed);
}

TEST_F(SkinHookTest, MouseStateFollowsEnterLeaveButtonsAndEnabled) {
  Button* b = AddButton(form, 10);
  ShowSkinned();
  THookWindowProc* hook = HookOf(*b);
  ASSERT_NE(hook, nullptr);
  b->Perform(ui::CM_MOUSEENTER);
  EXPECT_TRUE(hook->FMouseOver);
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(hook->FLButtonDown);
  EXPECT_TRUE(hook->IsPressed());
  // Held down but no longer over the control: neither pressed nor hot.
  b->Perform(ui::CM_MOUSELEAVE);
  EXPECT_FALSE(hook->IsPressed());
  EXPECT_FALSE(hook->IsHot());
  b->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(hook->FLButtonDown);

  b->Perform(ui::CM_MOUSEENTER);
  ASSERT_TRUE(hook->FMouseOver);
  b->SetEnabled(false);
  EXPECT_FALSE(hook->FMouseOver) << "disabling clears hot";
  b->Perform(ui::CM_MOUSEENTER);
  EXPECT_FALSE(hook->FMouseOver) << "a disabled control does not turn hot";
  b->SetEnabled(true);
  b->Perform(ui::CM_MOUSEENTER);
  b->SetEnabled(false);
  b->Perform(ui::CM_MOUSELEAVE);
  b->SetEnabled(true);
  EXPECT_FALSE(hook->FMouseOver);
}

TEST_F(SkinHookTest, ExceptionInTheControlsOwnHandlingIsSwallowed) {
  Button* b = AddButton(form, 10);
  Edit* e = new Edit(form);
  e->SetParent(form);
  e->SetBounds(10, 60, 120, 22);
  int calls = 0;
  b->OnMouseDown = [&](ui::Component*, ui::MouseButton, ui::ShiftState, int, int) {
    ++calls;
    throw std::runtime_error("mouse down failed");
  };
  e->OnKeyDown = [&](ui::Component*, WORD&, ui::ShiftState) {
    ++calls;
    throw std::runtime_error("key down failed");
  };
  ShowSkinned();
  THookWindowProc* bh = HookOf(*b);
  THookWindowProc* eh = HookOf(*e);
  ASSERT_NE(bh, nullptr);
  ASSERT_NE(eh, nullptr);
  ::SendMessageW(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ::SendMessageW(e->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(errors.empty()) << "the hook must swallow the exception";
  // The rest of the handling was skipped: no flag change for the failed messages.
  EXPECT_FALSE(bh->FLButtonDown);
  EXPECT_NE(bh->FMsg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_FALSE(eh->FPressed);
  // The controls stay hooked.
  EXPECT_EQ(HookOf(*b), bh);
  EXPECT_EQ(HookOf(*e), eh);

  // Without a throwing handler the table applies again.
  b->OnMouseDown = nullptr;
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(bh->FLButtonDown);
  EXPECT_EQ(bh->FMsg, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(SkinHookTest, DestroyingAControlFreesItsHookRecreatingItsWindowKeepsIt) {
  Button* keep = AddButton(form, 10);
  Button* gone = AddButton(form, 50);
  ShowSkinned();
  ASSERT_EQ(HookCount(), 2);
  THookWindowProc* hook = HookOf(*keep);
  const ui::WndMethod original = hook->FOrgWindowProc;

  HWND before = keep->Handle();
  keep->RecreateWnd();
  Settle();
  EXPECT_NE(keep->Handle(), before);
  EXPECT_EQ(HookOf(*keep), hook);
  EXPECT_EQ(HookCount(), 2);
  // The new window still paints through the hook.
  EXPECT_EQ(ClientPixel(*keep, 0, 0), colors().Button.Border);

  delete gone;
  EXPECT_EQ(HookCount(), 1);
  EXPECT_EQ(HookOf(*keep), hook);
  EXPECT_TRUE(original.Code != nullptr);
}

// A hook watches its control: it goes with the control even when the control
// never had a window (so no WM_DESTROY ever passed the hook).
TEST_F(SkinHookTest, AControlThatGoesWithoutAWindowFreesItsHookToo) {
  Button* b = AddButton(form, 10);
  skin->InitControls(form);
  ASSERT_FALSE(b->HandleAllocated());
  ASSERT_NE(HookOf(*b), nullptr);
  ASSERT_EQ(HookCount(), 1);
  delete b;
  EXPECT_EQ(HookCount(), 0);
}

// The hooks are the skin's: a skin that goes first gives every control its
// own window method back, and the controls go on working unskinned.
TEST_F(SkinHookTest, ASkinThatGoesFirstGivesEveryControlItsWindowMethodBack) {
  Button* b = AddButton(form, 10);
  ShowSkinned();
  THookWindowProc* hook = HookOf(*b);
  ASSERT_NE(hook, nullptr);
  const ui::WndMethod original = hook->FOrgWindowProc;
  delete skin;
  skin = nullptr;
  EXPECT_TRUE(b->WindowProc == original);
  EXPECT_EQ(HookOf(*b), nullptr);
  b->RecreateWnd();
  Settle();
  EXPECT_TRUE(::IsWindow(b->Handle()));
  delete b;
}

bool Queued(const std::vector<ui::Component*>& queue, std::uintptr_t address) {
  for (ui::Component* c : queue)
    if (reinterpret_cast<std::uintptr_t>(c) == address) return true;
  return false;
}

// Whatever is queued and then freed while the skin is off must leave both
// queues: the deferred set-up would otherwise take an entry whose memory is
// gone. Both kinds of queued entry are covered: a form, and a hook object
// (owned by the skin, so reported to it as it is created).
TEST_F(SkinHookTest, AnEntryFreedWhileTheSkinIsOffLeavesBothQueues) {
  Button* button = AddButton(form, 10);
  button->HandleNeeded();  // a hook goes with its control's window
  auto* queuedForm = new ui::Form(&ui::GetApplication());
  // Hooked without a change of the active form, which would take the queue.
  skin->InitControls(form);
  THookWindowProc* hook = HookOf(*button);
  ASSERT_NE(hook, nullptr);
  const struct {
    const char* what;
    std::uintptr_t address;
  } entries[] = {{"form", reinterpret_cast<std::uintptr_t>(queuedForm)},
                 {"hook object", reinterpret_cast<std::uintptr_t>(hook)}};
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.what);
    ASSERT_TRUE(Queued(skin->FormQueue(), entry.address));
    ASSERT_TRUE(Queued(skin->FormMenuQueue(), entry.address));
  }

  skin->SetActive(false);
  delete queuedForm;
  delete button;  // its hook goes with it
  ASSERT_EQ(HookCount(), 0);
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.what);
    // Stops here when left queued: taking it from the queue below would use
    // freed memory.
    ASSERT_FALSE(Queued(skin->FormQueue(), entry.address));
    ASSERT_FALSE(Queued(skin->FormMenuQueue(), entry.address));
  }

  // Back on, both deferred triggers run over what is left.
  skin->SetActive(true);
  form->Show();
  ui::GetScreen().SetActiveForm(nullptr);
  ui::GetScreen().SetActiveForm(form);
  EXPECT_TRUE(skin->FormQueue().empty());
  ui::GetApplication().WakeMainWindow();
  EXPECT_TRUE(PumpUntil([&] { return skin->FormMenuQueue().empty(); }));
}

TEST_F(SkinHookTest, FormOwnedByTheApplicationIsQueuedAndSetUpAtTheNextActiveFormChange) {
  int previousCalls = 0;
  // A handler installed before the skin is chained in front of it.
  delete skin;
  ui::GetScreen().OnActiveFormChange = [&](ui::Component*) { ++previousCalls; };
  skin = new TQzSkinPlus(&ui::GetApplication());
  skin->Loaded();

  auto* late = new ui::Form(&ui::GetApplication());
  late->SetBounds(80, 80, 200, 120);
  auto* b = new Button(late);
  b->SetParent(late);
  b->SetBounds(10, 10, 80, 25);
  ASSERT_EQ(skin->FormQueue().size(), 1u);
  EXPECT_EQ(skin->FormQueue().front(), late);
  EXPECT_EQ(HookOf(*b), nullptr) << "nothing is set up before the trigger";

  late->Show();
  ui::GetScreen().SetActiveForm(late);
  ui::GetScreen().SetActiveForm(form);
  EXPECT_GE(previousCalls, 1);
  EXPECT_TRUE(skin->FormQueue().empty());
  EXPECT_NE(HookOf(*b), nullptr);
  EXPECT_EQ(late->GetColor(), colors().Form.Face);

  // The menu queue is taken at the next message of the application window.
  ui::GetApplication().WakeMainWindow();
  EXPECT_TRUE(PumpUntil([&] { return skin->FormMenuQueue().empty(); }));

  // A form destroyed before its set-up leaves both queues.
  auto* doomed = new ui::Form(&ui::GetApplication());
  ASSERT_EQ(skin->FormQueue().size(), 1u);
  delete doomed;
  EXPECT_TRUE(skin->FormQueue().empty());
  EXPECT_TRUE(skin->FormMenuQueue().empty());

  // While inactive nothing is queued.
  skin->SetActive(false);
  auto* unqueued = new ui::Form(&ui::GetApplication());
  EXPECT_TRUE(skin->FormQueue().empty());
  delete unqueued;
  delete late;

  // The destructor puts the previous handler back.
  delete skin;
  skin = nullptr;
  const int before = previousCalls;
  ui::GetScreen().SetActiveForm(nullptr);
  EXPECT_EQ(previousCalls, before + 1);
  ui::GetScreen().OnActiveFormChange = nullptr;
}

}  // namespace
}  // namespace qrl::test
