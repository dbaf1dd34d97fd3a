// Pixels of skinned check boxes, combo boxes, progress bars and page
// controls, read back from the painted windows; and a screenshot of a whole
// skinned form under build/.
#include "win/skin/skin_test_support.h"

#include <commctrl.h>

#include <memory>

#include "ui/controls/bit_btn.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/page_control.h"
#include "ui/controls/progress_bar.h"

namespace qrl::test {
namespace {

using ui::CheckBox;
using ui::CheckState;

// The height of 17 is what the pixel rows in the tests rest on: it places the box on rows 1 to 13.
// A caller may move the box afterwards, as the form screenshot does.
CheckBox* AddCheckBox(ui::Form* form, int top, CheckState state, bool enabled) {
  auto* c = new CheckBox(form);
  c->SetParent(form);
  c->SetBounds(10, top, 140, 17);
  c->SetCaption(L"Check");
  c->SetAllowGrayed(true);
  c->SetState(state);
  c->SetEnabled(enabled);
  return c;
}

TEST_F(SkinTest, GrayedCheckBoxShowsAFiveByFiveSquareMarkWhileHotMarkDisableOtherwise) {
  CheckBox* idle = AddCheckBox(form, 10, CheckState::Grayed, true);
  CheckBox* hot = AddCheckBox(form, 40, CheckState::Grayed, true);
  ShowSkinned();
  // The message alone makes this box hot, with no need to move the pointer, while the idle box
  // stays as the comparison.
  hot->Perform(ui::CM_MOUSEENTER);
  const TQzCheckColors& c = colors().Check;
  struct Case {
    CheckBox* box;
    Color square;
    Color frame;
  } cases[] = {{idle, c.MarkDisable, c.Border}, {hot, c.Mark, c.BorderOn}};
  for (const Case& k : cases) {
    // 17 rows high: the 13 x 13 box spans rows 1 to 13; the square is what
    // is left after the two rings and 2 more pixels: columns 4-8, rows 5-9.
    EXPECT_EQ(ClientPixel(*k.box, 0, 7), k.frame);
    // Column 6 and row 7 cross at the middle of the 13 x 13 box, so these three samples hit its
    // left, top and bottom sides.
    EXPECT_EQ(ClientPixel(*k.box, 6, 1), k.frame);
    EXPECT_EQ(ClientPixel(*k.box, 6, 13), k.frame);
    // Four pixels go on each side of the box, which leaves 13 - 8 = 5: columns 0 + 4 to 12 - 4,
    // rows 1 + 4 to 13 - 4.
    for (int y = 5; y <= 9; ++y)
      for (int x = 4; x <= 8; ++x) EXPECT_EQ(ClientPixel(*k.box, x, y), k.square) << x << "," << y;
    // These are the pixels just outside each side of the square; a mark larger than five by five
    // would colour them.
    for (POINT p : {POINT{3, 7}, POINT{9, 7}, POINT{6, 4}, POINT{6, 10}})
      EXPECT_NE(ClientPixel(*k.box, p.x, p.y), k.square) << p.x << "," << p.y;
  }
  // Leaving must bring the idle colour back; (6, 7) is the centre of the square.
  hot->Perform(ui::CM_MOUSELEAVE);
  EXPECT_EQ(ClientPixel(*hot, 6, 7), c.MarkDisable);
}

TEST_F(SkinTest, CheckedBoxShowsItsTickInMarkOrMarkDisable) {
  CheckBox* on = AddCheckBox(form, 10, CheckState::Checked, true);
  CheckBox* off = AddCheckBox(form, 40, CheckState::Checked, false);
  CheckBox* empty = AddCheckBox(form, 70, CheckState::Unchecked, true);
  ShowSkinned();
  const TQzCheckColors& c = colors().Check;
  // Counts the pixels of one colour within the 13 x 13 box only, so the caption beside it cannot
  // add to the result. Counting leaves the exact shape of the tick open.
  auto count = [](CheckBox& b, Color colour) {
    int n = 0;
    for (int y = 1; y <= 13; ++y)
      for (int x = 0; x <= 12; ++x) n += ClientPixel(b, x, y) == colour;
    return n;
  };
  EXPECT_GE(count(*on, c.Mark), 9) << "a tick three pixels thick";
  // The other mark colour must be absent altogether, so a tick drawn partly in each colour fails.
  EXPECT_EQ(count(*on, c.MarkDisable), 0);
  EXPECT_GE(count(*off, c.MarkDisable), 9);
  EXPECT_EQ(count(*off, c.Mark), 0);
  EXPECT_EQ(count(*empty, c.Mark), 0);
  EXPECT_EQ(ClientPixel(*off, 0, 7), c.BorderDisable);
}

TEST_F(SkinTest, ComboArrowButtonIsHotOverTheButtonOrOverAWholeDropDownList) {
  auto* dropDown = new ui::ComboBox(form);
  dropDown->SetParent(form);
  dropDown->SetBounds(10, 10, 160, 24);
  dropDown->SetStyle(ui::ComboStyle::DropDown);
  auto* list = new ui::ComboBox(form);
  list->SetParent(form);
  list->SetBounds(10, 60, 160, 24);
  list->SetStyle(ui::ComboStyle::DropDownList);
  ShowSkinned();
  const TQzArrowBtnColors& c = colors().ArrowBtn;
  struct Case {
    ui::ComboBox* combo;
    bool overButton;
    bool hot;
  } cases[] = {{dropDown, false, false}, {dropDown, true, true}, {list, false, true}, {list, true, true}};
  // Each combo box is tried with the pointer over its text and over its button. Only the drop-down
  // over its text should stay cold.
  for (const Case& k : cases) {
    ui::ComboBox& cb = *k.combo;
    RECT button = cb.ClientRect();
    button.left += 2;
    button.top += 2;
    button.right -= 2;
    button.bottom -= 2;
    // The button is measured from the right edge, 2 pixels in. With a client width of 160 and a
    // metric of 17 it would run from x 141 to 158, so column 141 is where its left frame is read.
    button.left = button.right - ::GetSystemMetrics(SM_CXHTHUMB);
    POINT at = k.overButton ? POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2}
                            : POINT{8, (button.top + button.bottom) / 2};
    // The real cursor is moved as well as the messages sent, so the pointer is in the same place
    // whether the painting code asks for the cursor position or uses the message's coordinates.
    POINT screen = cb.ClientToScreen(at);
    ::SetCursorPos(screen.x, screen.y);
    cb.Perform(ui::CM_MOUSEENTER);
    cb.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    const int midY = (button.top + button.bottom) / 2;
    EXPECT_EQ(ClientPixel(cb, button.left, midY), k.hot ? c.BorderOn : c.Border)
        << (k.combo == list ? "list" : "drop-down") << (k.overButton ? " over button" : " over text");
    // Each combo box serves two cases, so the hot state has to be cleared, and seen to be cleared,
    // before the next one.
    cb.Perform(ui::CM_MOUSELEAVE);
    EXPECT_EQ(ClientPixel(cb, button.left, midY), c.Border);
  }
  // The frame of the whole window is the edit frame.
  EXPECT_EQ(WindowPixel(*list, 0, 0), colors().Edit.Border);
}

// The bar's Tag shows the state: 0 after another message, 1 after the first paint, 2 after any
// further paint. The frame is expected back in the first two states and not in the third.
TEST_F(SkinTest, ProgressBarFrameOnTheFirstPaintAfterAnotherMessageOnly) {
  auto* bar = new ui::ProgressBar(form);
  bar->SetParent(form);
  bar->SetBounds(10, 10, 200, 20);
  bar->SetPosition(40);
  ShowSkinned();
  EXPECT_EQ(bar->GetColor(), colors().ProgressBar.Background);
  EXPECT_EQ(bar->BorderWidth(), 1);
  const Color border = colors().ProgressBar.Border;
  // Blackens the corner of the window so that a frame drawn later can be told from one already
  // there. It needs the window DC because the corner lies in the one-pixel border, outside the
  // client area. A failed ASSERT leaves only this lambda, not the test.
  auto blacken = [&] {
    HDC dc = ::GetWindowDC(bar->Handle());
    ::SetPixel(dc, 0, 0, 0);
    ::ReleaseDC(bar->Handle(), dc);
    ASSERT_EQ(WindowPixel(*bar, 0, 0), 0u);
  };
  // UpdateWindow delivers the paint message before it returns, so Tag and the pixels can be
  // checked right after the call.
  auto paint = [&] {
    blacken();
    ::InvalidateRect(bar->Handle(), nullptr, FALSE);
    ::UpdateWindow(bar->Handle());
  };
  // Showing the form may already have painted the bar, so this message puts it back to the start
  // of the sequence.
  bar->Perform(ui::CM_TEXTCHANGED);
  EXPECT_EQ(bar->Tag(), 0);
  paint();
  EXPECT_EQ(bar->Tag(), 1);
  EXPECT_EQ(WindowPixel(*bar, 0, 0), border) << "first paint after another message";
  EXPECT_EQ(WindowPixel(*bar, 199, 19), border);
  // Two rounds show that Tag stays at 2 instead of counting on, and that the blackened corner is
  // left as it is each time.
  for (int i = 0; i < 2; ++i) {
    paint();
    EXPECT_EQ(bar->Tag(), 2);
    EXPECT_NE(WindowPixel(*bar, 0, 0), border) << "paint " << i + 2;
  }
  // No paint is requested this time: the message by itself must restore the border colour.
  blacken();
  bar->Perform(ui::CM_TEXTCHANGED);
  EXPECT_EQ(bar->Tag(), 0);
  EXPECT_EQ(WindowPixel(*bar, 0, 0), border);
}

TEST_F(SkinTest, ActivePageTabIsTwoPixelsHigherAndFourWider) {
  auto* pc = new ui::PageControl(form);
  pc->SetParent(form);
  pc->SetBounds(10, 10, 300, 160);
  const wchar_t* captions[] = {L"First", L"Second", L"Third"};
  std::vector<ui::TabSheet*> sheets;
  for (const wchar_t* caption : captions) {
    auto* s = new ui::TabSheet(form);
    s->SetPageControl(pc);
    s->SetCaption(caption);
    sheets.push_back(s);
  }
  // The middle tab is made active so that it has an inactive neighbour on either side to compare
  // with.
  pc->SetActivePage(sheets[1]);
  ShowSkinned();
  ::SetCursorPos(0, 0);
  // The cursor has just been moved to the screen's corner, so this repaint is meant to show the
  // tabs without a hot one.
  pc->Repaint();
  Settle();
  EXPECT_EQ(pc->GetColor(), colors().PageControl.Face);
  const Color border = colors().TabButton.Border;
  auto itemRect = [&](int i) {
    RECT r{};
    ::SendMessageW(pc->Handle(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  // Leftmost and rightmost frame pixel on the tab's middle row, and the top
  // row of frame at its middle column.
  struct Span {
    // -1 stands for "no frame pixel found", so a missing frame fails the comparisons with the item
    // rectangles.
    int left = -1, right = -1, top = -1;
  };
  // Scans the columns from `from` to `to`, both included, and keeps the first and last frame
  // pixel. Callers choose the range so that a neighbour's frame is not picked up.
  auto span = [&](const RECT& r, int from, int to) {
    Span s;
    const int midY = (r.top + r.bottom) / 2;
    for (int x = from; x <= to; ++x)
      if (ClientPixel(*pc, x, midY) == border) {
        if (s.left < 0) s.left = x;
        s.right = x;
      }
    const int midX = (r.left + r.right) / 2;
    // The search starts at row 0 and not at r.top, since the active tab is expected to begin above
    // its item rectangle.
    for (int y = 0; y < r.bottom; ++y)
      if (ClientPixel(*pc, midX, y) == border) {
        s.top = y;
        break;
      }
    return s;
  };
  const RECT r0 = itemRect(0), r1 = itemRect(1), r2 = itemRect(2);
  // A RECT's right side is exclusive, so r0.right - 1 is the last column of this tab.
  const Span first = span(r0, r0.left, r0.right - 1);
  // The tab left of the active one ends with its own frame just outside.
  const Span active = span(r1, r1.left - 2, r1.right + 2);
  // The first two columns are skipped because the active tab reaches 2 pixels into this one.
  const Span last = span(r2, r2.left + 2, r2.right);
  EXPECT_EQ(first.top, r0.top);
  EXPECT_EQ(last.top, r2.top);
  EXPECT_EQ(active.top, r1.top - 2) << "2 pixels higher";
  EXPECT_EQ(first.left, r0.left);
  EXPECT_EQ(active.left, r1.left - 2);
  EXPECT_NE(ClientPixel(*pc, r1.left - 1, (r1.top + r1.bottom) / 2), border) << "face inside the left frame";
  // Inactive tabs end one pixel early (frame over w - 1 columns); the active
  // one reaches 2 further on each side (w + 3 columns). The tab bitmap is one
  // column wider than its place, so one column may be lost in the copy.
  EXPECT_EQ(first.right - first.left, (r0.right - r0.left) - 2);
  // For an item 50 pixels wide, the inactive tab's frame pixels lie 48 apart (49 columns) and the
  // active one's 52 apart (53 columns), or 51 when a column is lost.
  EXPECT_GE(active.right - active.left, (r1.right - r1.left) + 1);
  EXPECT_LE(active.right - active.left, (r1.right - r1.left) + 2);
  SaveScreenshot(L"skin_page_control");
}

TEST_F(SkinTest, SkinnedFormScreenshot) {
  auto* b = new ui::Button(form);
  b->SetParent(form);
  b->SetBounds(10, 10, 90, 25);
  b->SetCaption(L"&Next >");
  b->SetDefault(true);
  auto* d = new ui::Button(form);
  d->SetParent(form);
  d->SetBounds(110, 10, 90, 25);
  d->SetCaption(L"Disabled");
  d->SetEnabled(false);
  auto* e = new ui::Edit(form);
  e->SetParent(form);
  e->SetBounds(10, 45, 190, 22);
  e->SetText(L"C:\\Program Files\\QRL");
  auto* g = new ui::GroupBox(form);
  g->SetParent(form);
  g->SetBounds(10, 75, 190, 70);
  g->SetCaption(L"Options");
  CheckBox* check = AddCheckBox(form, 0, CheckState::Checked, true);
  // The check box was created on the form; its bounds are set again after the move because they
  // now count from the group box.
  check->SetParent(g);
  check->SetBounds(10, 22, 150, 17);
  auto* cb = new ui::ComboBox(form);
  cb->SetParent(form);
  cb->SetBounds(10, 155, 190, 24);
  cb->SetStyle(ui::ComboStyle::DropDownList);
  auto* bar = new ui::ProgressBar(form);
  bar->SetParent(form);
  bar->SetBounds(10, 190, 190, 18);
  bar->SetPosition(60);
  ShowSkinned();
  EXPECT_EQ(form->GetColor(), colors().Form.Face);
  // The group box frame is one pixel inside the top-shifted client area.
  EXPECT_EQ(ClientPixel(*g, 1, g->ClientHeight() - 2), colors().Group.Border);
  // The picture is not compared with anything; the test itself checks only the form's colour and
  // one pixel of the group box frame.
  SaveScreenshot(L"skin_form");
}


// The client area of a control as it is on screen.
std::unique_ptr<ui::Bitmap> ClientImage(ui::WinControl& c) {
  // A client rectangle starts at 0, 0, so its right and bottom are also the width and height of
  // the bitmap.
  const RECT r = c.ClientRect();
  auto bmp = std::make_unique<ui::Bitmap>(r.right, r.bottom);
  // The pixels come from the window as it is at this moment, so callers let the painting finish
  // with Settle first.
  HDC dc = ::GetDC(c.Handle());
  ::BitBlt(bmp->GetCanvas().GetHandle(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(c.Handle(), dc);
  return bmp;
}

// The controls whose every pixel the skin paints: a repaint after anything
// was drawn over them (here a colour no skin uses) gives back exactly the
// first painting, nothing of what was there showing through.
TEST_F(SkinTest, ARepaintCoversTheWholeClientOfButtonsCheckBoxesAndPageControls) {
  auto* button = new ui::Button(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 90, 25);
  button->SetCaption(L"Button");
  auto* bitBtn = new ui::BitBtn(form);
  bitBtn->SetParent(form);
  bitBtn->SetBounds(110, 10, 90, 25);
  bitBtn->SetCaption(L"BitBtn");
  CheckBox* check = AddCheckBox(form, 45, CheckState::Checked, true);
  auto* pc = new ui::PageControl(form);
  pc->SetParent(form);
  pc->SetBounds(10, 70, 300, 120);
  for (const wchar_t* caption : {L"One", L"Two"}) {
    auto* s = new ui::TabSheet(form);
    s->SetPageControl(pc);
    s->SetCaption(caption);
  }
  // The cursor is then moved away so that no control turns hot between the two images, which would
  // count as a change.
  ShowSkinned();
  ::SetCursorPos(0, 0);
  const Color stray = 0xFF00FF;  // magenta
  const struct {
    const char* name;
    ui::WinControl* control;
  } cases[] = {{"button", button}, {"bit button", bitBtn}, {"check box", check}, {"page control", pc}};
  for (const auto& [name, c] : cases) {
    // The reference image is taken after a full repaint, so it does not depend on how the control
    // was first shown.
    c->Repaint();
    Settle();
    const auto first = ClientImage(*c);
    HDC dc = ::GetDC(c->Handle());
    HBRUSH brush = ::CreateSolidBrush(stray);
    // The fill covers the whole client area, so any pixel the next paint misses keeps the stray
    // colour.
    const RECT r = c->ClientRect();
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(c->Handle(), dc);
    ::InvalidateRect(c->Handle(), nullptr, TRUE);
    ::UpdateWindow(c->Handle());
    Settle();
    const auto again = ClientImage(*c);
    // The two counts catch different faults: a pixel left unpainted counts as a stray, while one
    // repainted in a wrong colour shows up only as changed.
    int strays = 0, changed = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        strays += again->GetPixel(x, y) == stray;
        changed += again->GetPixel(x, y) != first->GetPixel(x, y);
      }
    EXPECT_EQ(strays, 0) << name << ": pixels of what was drawn over it left";
    EXPECT_EQ(changed, 0) << name << ": pixels differing from the first painting";
  }
}

}  // namespace
}  // namespace qrl::test
