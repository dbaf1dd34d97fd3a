// Align and Anchors: children follow their parent's size.
#include <gtest/gtest.h>

#include "win/ui/test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace qrl::ui::test {
namespace {

RECT Bounds(const Control* c) { return c->BoundsRect(); }
// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool Same(RECT a, RECT b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }
// Makes rectangles readable in failure messages.
std::string Show(RECT r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AlignedChildrenShareTheClientAreaInsideTheBorderWidth) {
  // Runs once without and once with a shown form, because the layout has to give the same bounds
  // before any window exists.
  for (bool with_window : {false, true}) {
    Form f(nullptr);
    f.SetBorderStyle(FormBorderStyle::Sizeable);
    f.SetClientSize(400, 300);
    if (with_window) f.Show();
    auto* body = new Panel(&f);
    body->SetParent(&f);
    body->SetAlign(ControlAlign::Client);
    body->SetBorderWidth(5);
    body->SetBevelOuter(PanelBevel::None);
    // Only one of the two sizes survives the alignment: the height for Top and Bottom, the width
    // for Left and Right, and neither for Client. The 10s are fillers that the layout must
    // overwrite.
    auto make = [&](ControlAlign a, int w, int h) {
      auto* p = new Panel(&f);
      p->SetParent(body);
      p->SetBounds(0, 0, w, h);
      p->SetAlign(a);
      return p;
    };
    Panel* top = make(ControlAlign::Top, 10, 50);
    Panel* bottom = make(ControlAlign::Bottom, 10, 40);
    Panel* left = make(ControlAlign::Left, 60, 10);
    Panel* right = make(ControlAlign::Right, 30, 10);
    Panel* client = make(ControlAlign::Client, 10, 10);
    ASSERT_EQ(f.ClientWidth(), 400);
    struct Expect {
      Panel* p;
      RECT r;
    };
    auto check = [&](int w, int h) {
      // The border of 5 leaves 5 to w - 5 and 5 to h - 5. Top takes 50 and ends at 55, Bottom
      // takes 40 and starts at h - 45. Left and Right share the height between them, ending at 65
      // and starting at w - 35, and the client panel gets what remains.
      const Expect cases[] = {
          {body, {0, 0, w, h}},
          {top, {5, 5, w - 5, 55}},
          {bottom, {5, h - 45, w - 5, h - 5}},
          {left, {5, 55, 65, h - 45}},
          {right, {w - 35, 55, w - 5, h - 45}},
          {client, {65, 55, w - 35, h - 45}},
      };
      for (const Expect& e : cases)
        EXPECT_TRUE(Same(Bounds(e.p), e.r)) << "window " << with_window << " " << e.p->Name() << " got "
                                            << Show(Bounds(e.p)) << " want " << Show(e.r);
    };
    check(400, 300);
    f.SetClientSize(500, 420);
    EXPECT_EQ(f.ClientWidth(), 500);
    check(500, 420);
    if (with_window) {
      // The window's screen position is mapped into the body's coordinates to compare it with the
      // bounds. For 500 x 420 the right edge is 500 - 35 = 465 and the bottom 420 - 45 = 375.
      RECT r;
      ::GetWindowRect(client->Handle(), &r);
      ::MapWindowPoints(nullptr, body->Handle(), reinterpret_cast<POINT*>(&r), 2);
      EXPECT_TRUE(Same(r, RECT{65, 55, 465, 375})) << "the window follows: " << Show(r);
    }
  }
}

TEST_F(LayoutTest, AnchoredChildrenKeepTheirDistances) {
  Form f(nullptr);
  f.SetClientSize(400, 300);
  auto add = [&](AnchorSet a) {
    auto* b = new Button(&f);
    b->SetParent(&f);
    b->SetBounds(100, 100, 80, 20);
    b->SetAnchors(a);
    return b;
  };
  struct Case {
    AnchorSet anchors;
    RECT after;  // after growing the client area by 100 x 60
  };
  // Each button starts at 100, 100, 180, 120. An anchor on the far side alone moves it by the full
  // growth, both sides stretch it, so 180 becomes 280, and neither side moves it by half, here 50.
  const Case cases[] = {
      {akLeft | akTop, {100, 100, 180, 120}},
      {akRight | akBottom, {200, 160, 280, 180}},
      {akLeft | akTop | akRight, {100, 100, 280, 120}},
      {akLeft | akTop | akRight | akBottom, {100, 100, 280, 180}},
      {akTop, {150, 100, 230, 120}},  // neither side: keeps its centre
      {akLeft | akBottom, {100, 160, 180, 180}},
  };
  std::vector<Button*> buttons;
  for (const Case& c : cases) buttons.push_back(add(c.anchors));
  f.SetClientSize(500, 360);
  for (size_t i = 0; i < buttons.size(); ++i)
    EXPECT_TRUE(Same(Bounds(buttons[i]), cases[i].after)) << i << ": " << Show(Bounds(buttons[i]));
  // Shrinking back restores the original places exactly.
  f.SetClientSize(400, 300);
  // Half shifts and stretches must not leave rounding errors behind after growing and shrinking.
  for (Button* b : buttons) EXPECT_TRUE(Same(Bounds(b), RECT{100, 100, 180, 120})) << Show(Bounds(b));
}

TEST_F(LayoutTest, UserResizeOfTheWindowReachesTheChildren) {
  Form f(nullptr);
  f.SetClientSize(300, 200);
  auto* e = new Edit(&f);
  e->SetParent(&f);
  e->SetBounds(10, 10, 200, 21);
  e->SetAnchors(akLeft | akTop | akRight);
  f.Show();
  RECT wr;
  ::GetWindowRect(f.Handle(), &wr);
  ::MoveWindow(f.Handle(), wr.left, wr.top, wr.right - wr.left + 50, wr.bottom - wr.top, TRUE);
  // The outer width grew by 50 while the frame stayed the same, so the client area goes from 300
  // to 350 and the edit, anchored on both sides, from 200 to 250.
  EXPECT_EQ(f.ClientWidth(), 350);
  EXPECT_EQ(e->Width(), 250);
  // The stored bounds could be right while the real window lagged behind, so the edit's window is
  // measured too.
  RECT er;
  ::GetWindowRect(e->Handle(), &er);
  EXPECT_EQ(er.right - er.left, 250);
}

}  // namespace
}  // namespace qrl::ui::test
