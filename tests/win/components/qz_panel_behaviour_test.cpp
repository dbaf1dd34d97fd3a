// The gradient panel's setters, spacer rule, margins, repaint on moves, its
// caption and its form-file properties; the component collector.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "components/comp_collector.h"
#include "components/component_classes.h"
#include "win/components/qz_panel_fixture.h"
#include "ui/controls/panel.h"
#include "ui/form_reader.h"

namespace qrl::test {
namespace {

using PanelBehaviourTest = PanelTest;

// Asks whether the window has a pending update region, and hands back its bounding rectangle in
// client coordinates when r is given. FALSE keeps the query from sending a background erase.
bool HasUpdateRegion(HWND wnd, RECT* r = nullptr) {
  RECT tmp{};
  return ::GetUpdateRect(wnd, r ? r : &tmp, FALSE) != 0;
}

// Empties the message queue without waiting, so paints and posted messages left by showing or
// moving a window are handled before a test looks at the update region.
void Pump() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

TEST_F(PanelBehaviourTest, ConstructorDefaults) {
  EXPECT_EQ(panel->BevelColor(), 12819829u);
  EXPECT_EQ(panel->BevelWidth(), 1);
  EXPECT_EQ(panel->BorderWidth(), 1);
  EXPECT_FALSE(panel->Spacer());
  EXPECT_EQ(panel->GetColor(), ui::clBtnFace);
  EXPECT_TRUE(panel->Gradient().Enabled());
  EXPECT_EQ(panel->Gradient().FadeColor(), 0xFF000005u);
  EXPECT_EQ(panel->Gradient().Direction(), dgRadial);
  EXPECT_EQ(panel->BevelOuter(), ui::PanelBevel::None);
}

// Each setter repaints when the value changes and leaves the window alone
// otherwise.
TEST_F(PanelBehaviourTest, SettersRepaintOnlyOnChange) {
  // The form is shown before the checks because Windows collects an update region only for a
  // visible window.
  panel->SetBounds(10, 10, 120, 80);
  form->Show();
  HWND wnd = panel->Handle();
  struct Case {
    const char* name;
    // same assigns the value the panel already holds, and changed assigns a different one.
    std::function<void()> same, changed;
  };
  // The cases run in this order on one panel, so each same value must still be current when its
  // turn comes. Turning Spacer on sets BevelWidth to 0, so with Spacer ahead of BevelWidth,
  // SetBevelWidth(1) would be a real change.
  const Case cases[] = {
      {"BevelColor", [&] { panel->SetBevelColor(12819829); }, [&] { panel->SetBevelColor(ui::clRed); }},
      {"BevelWidth", [&] { panel->SetBevelWidth(1); }, [&] { panel->SetBevelWidth(3); }},
      {"BorderWidth", [&] { panel->SetBorderWidth(1); }, [&] { panel->SetBorderWidth(9); }},
      {"Spacer", [&] { panel->SetSpacer(false); }, [&] { panel->SetSpacer(true); }},
      {"Gradient.Enabled", [&] { panel->Gradient().SetEnabled(true); }, [&] { panel->Gradient().SetEnabled(false); }},
      {"Gradient.FadeColor", [&] { panel->Gradient().SetFadeColor(ui::clWindow); },
       [&] { panel->Gradient().SetFadeColor(ui::clBlue); }},
      {"Gradient.Direction", [&] { panel->Gradient().SetDirection(dgRadial); },
       [&] { panel->Gradient().SetDirection(dgVertical); }},
  };
  for (const Case& c : cases) {
    ::UpdateWindow(wnd);
    Pump();
    // Stops the test here if a region is still pending, since it would make the later checks
    // report the previous case's repaint.
    ASSERT_FALSE(HasUpdateRegion(wnd)) << c.name;
    c.same();
    EXPECT_FALSE(HasUpdateRegion(wnd)) << c.name << " unchanged must not repaint";
    c.changed();
    EXPECT_TRUE(HasUpdateRegion(wnd)) << c.name << " changed must repaint";
  }
}

TEST_F(PanelBehaviourTest, MoveInvalidatesTheWholePanel) {
  panel->SetBounds(10, 10, 120, 80);
  form->Show();
  HWND wnd = panel->Handle();
  ::UpdateWindow(wnd);
  Pump();
  ASSERT_FALSE(HasUpdateRegion(wnd));
  panel->SetBounds(20, 15, 120, 80);  // a move alone: the system would copy the bits
  // The rectangle is in client coordinates, so the move by 10 and 5 does not show in it: a full
  // invalidation reads 0, 0, 120, 80 wherever the panel stands.
  RECT r{};
  ASSERT_TRUE(HasUpdateRegion(wnd, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 80);
}

TEST_F(PanelBehaviourTest, SpacerClearsCaptionAndFrameAndKeepsAMargin) {
  struct Case {
    int borderBefore, borderAfter;
  };
  // A border of 0 is raised to 1 so the spacer still has a margin, while a border of 5 is kept.
  for (Case c : {Case{0, 1}, Case{5, 5}}) {
    // The second round starts with the panel already a spacer, so it is switched off first to make
    // SetSpacer(true) a real change.
    panel->SetSpacer(false);
    panel->SetCaption(L"Espaço");
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(c.borderBefore);
    panel->SetSpacer(true);
    EXPECT_TRUE(panel->Spacer());
    EXPECT_EQ(panel->Caption(), L"");
    EXPECT_EQ(panel->BevelWidth(), 0);
    EXPECT_EQ(panel->BorderWidth(), c.borderAfter);
  }
  panel->SetSpacer(false);
  // Leaving spacer mode lets a frame be set again. The repeated false that follows must not clear
  // it.
  panel->SetBevelWidth(2);
  panel->SetSpacer(false);
  EXPECT_EQ(panel->BevelWidth(), 2) << "switching off again changes nothing else";
}

// The margin applies on both sides of each axis: 300 - 2 * 30 = 240 wide and 200 - 2 * 30 = 140
// high. Counting the bevel of 5 as well would give 230 and 130.
TEST_F(PanelBehaviourTest, BorderWidthKeepsAlignedChildrenFromTheEdges) {
  panel->SetBounds(0, 0, 300, 200);
  panel->SetBevelWidth(5);  // the frame takes no room of its own
  panel->SetBorderWidth(30);
  auto* child = new ui::Panel(form);
  static_cast<ui::Control*>(child)->SetParent(panel);
  child->SetAlign(ui::ControlAlign::Client);
  EXPECT_EQ(child->Left(), 30);
  EXPECT_EQ(child->Top(), 30);
  EXPECT_EQ(child->Width(), 240);
  EXPECT_EQ(child->Height(), 140);
  // The aligned child must follow a new border without another SetAlign call: 300 - 2 * 14 = 272.
  panel->SetBorderWidth(14);
  EXPECT_EQ(child->Left(), 14);
  EXPECT_EQ(child->Width(), 272);
}

TEST_F(PanelBehaviourTest, GradientAssignmentCopiesTheValues) {
  // This panel has no owner and lives on the stack, so the values must be copied out of it rather
  // than its gradient object kept.
  TQzPanel other(nullptr);
  other.Gradient().SetEnabled(false);
  other.Gradient().SetFadeColor(0xE6E2DB);
  other.Gradient().SetDirection(dgHorizontal);
  panel->SetGradient(other.Gradient());
  EXPECT_NE(&panel->Gradient(), &other.Gradient()) << "the panel keeps its own object";
  EXPECT_FALSE(panel->Gradient().Enabled());
  EXPECT_EQ(panel->Gradient().FadeColor(), 0xE6E2DBu);
  EXPECT_EQ(panel->Gradient().Direction(), dgHorizontal);
  other.Gradient().SetDirection(dgVertical);
  EXPECT_EQ(panel->Gradient().Direction(), dgHorizontal) << "a copy, not a link";
}

// Ink (dark) pixels of a caption painted on a flat white panel.
struct Ink {
  // The minimums start very high and the maximums at -1, so the first ink pixel replaces them all.
  // A bitmap without ink leaves right at -1, which the tests check before using the other fields.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  std::vector<int> columns;  // ink count per column
};
// Only the red channel is tested, with 128 as the limit. Black text counts as ink; white does not,
// nor does the magenta that Paint leaves where nothing was drawn, since its red is 255.
Ink FindInk(ui::Bitmap& bmp) {
  Ink ink;
  ink.columns.assign(bmp.GetWidth(), 0);
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x)
      if (RedOf(bmp.GetPixel(x, y)) < 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.columns[x];
      }
  return ink;
}

class CaptionTest : public PanelTest {
 protected:
  // The base SetUp must run first because it creates the panel. With no frame, no gradient and a
  // white area, the dark pixels left are those of the caption, and the fixed font keeps the
  // measured positions comparable.
  void SetUp() override {
    PanelTest::SetUp();
    panel->SetBevelWidth(0);
    panel->SetColor(ui::clWhite);
    panel->Gradient().SetEnabled(false);
    panel->SetParentFont(false);
    panel->GetFont().SetName(L"Tahoma");
    panel->GetFont().SetHeight(-11);
    panel->GetFont().SetColor(ui::clBlack);
  }
};

TEST_F(CaptionTest, AlignedLeftRightOrCentreAndVerticallyCentred) {
  panel->SetCaption(L"QRL");
  panel->SetBorderWidth(10);
  for (auto a : {ui::Alignment::LeftJustify, ui::Alignment::RightJustify, ui::Alignment::Center}) {
    panel->SetAlignment(a);
    // Columns run 0 to 199, so a margin of 10 puts the text between 10 and 189. The odd height of
    // 41 gives an exact middle row, 20.
    auto bmp = Paint(200, 41);
    Ink ink = FindInk(*bmp);
    ASSERT_GE(ink.right, 0) << "caption painted";
    const int mid = (ink.left + ink.right) / 2;
    if (a == ui::Alignment::LeftJustify) {
      EXPECT_NEAR(ink.left, 10, 2);
    } else if (a == ui::Alignment::RightJustify) {
      EXPECT_NEAR(ink.right, 189, 4);  // the glyph's own right bearing
    } else {
      EXPECT_NEAR(mid, 100, 3);
    }
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 20, 3) << "vertically centred";
  }
}

TEST_F(CaptionTest, LongCaptionEndsWithAnEllipsis) {
  panel->SetBorderWidth(4);
  panel->SetAlignment(ui::Alignment::LeftJustify);
  panel->SetCaption(L"Instalação dos componentes da biblioteca QRL no ambiente");
  auto bmp = Paint(120, 30);
  Ink ink = FindInk(*bmp);
  ASSERT_GE(ink.right, 0);
  // With 120 columns and a border of 4, the last column inside the margin is 120 - 4 - 1 = 115.
  EXPECT_LE(ink.right, 115) << "kept inside the margin";
  // The last ink is the three dots: only a pixel or two high each, on the
  // base line, while letters are taller.
  int dotsTop = 1 << 30;
  // Finds the highest ink in the last seven inked columns. Rows count downwards, so a letter there
  // would give a dotsTop well above the lowest ink row.
  for (int y = 0; y < bmp->GetHeight(); ++y)
    for (int x = ink.right - 6; x <= ink.right; ++x)
      if (RedOf(bmp->GetPixel(x, y)) < 128) dotsTop = std::min(dotsTop, y);
  EXPECT_GE(dotsTop, ink.bottom - 2) << "the caption's end is not an ellipsis";
}

TEST_F(CaptionTest, TabsAreExpanded) {
  panel->SetAlignment(ui::Alignment::LeftJustify);
  panel->SetCaption(L"A\tB");
  auto bmp = Paint(200, 30);
  Ink ink = FindInk(*bmp);
  ASSERT_GE(ink.right, 0);
  // A blank gap of several characters between A and B.
  int longestGap = 0, gap = 0;
  for (int x = ink.left; x <= ink.right; ++x) {
    // Counts consecutive columns without ink and starts again at 0 on a column with ink, so
    // longestGap ends as the widest blank run between the first and last ink.
    gap = ink.columns[x] == 0 ? gap + 1 : 0;
    longestGap = std::max(longestGap, gap);
  }
  EXPECT_GE(longestGap, 20);
}

TEST_F(PanelBehaviourTest, FormFileSetsThePanelProperties) {
  // The form text names its classes only as strings, so they are registered before the reader
  // meets them.
  RegisterComponentClasses();
  ui::Form f(nullptr);
  ui::ReadFormText(f, LR"(object F: TForm
  ClientWidth = 580
  ClientHeight = 400
  object QzPanel1: TQzPanel
    Align = alClient
    Color = clWhite
    BevelWidth = 0
    BorderWidth = 30
    BevelColor = 12949321
    Alignment = taLeftJustify
    Gradient.FadeColor = 15131355
    Gradient.Direction = dgVertical
    Gradient.Enabled = False
    Spacer = False
  end
  object CompCollector1: TQzCompCollector
  end
end
)");
  // The cast gives null both when the component is missing and when it was created as another
  // class, so one check covers both.
  auto* p = dynamic_cast<TQzPanel*>(f.FindComponent(L"QzPanel1"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetColor(), ui::clWhite);
  EXPECT_EQ(p->BevelWidth(), 0);
  EXPECT_EQ(p->BorderWidth(), 30);
  EXPECT_EQ(p->BevelColor(), 12949321u);
  EXPECT_EQ(p->Alignment(), ui::Alignment::LeftJustify);
  EXPECT_EQ(p->Gradient().FadeColor(), 15131355u);
  EXPECT_EQ(p->Gradient().Direction(), dgVertical);
  EXPECT_FALSE(p->Gradient().Enabled());
  // The text gives the panel no width: 580 comes from alClient filling the form's client width.
  // The panel's own border of 30 does not reduce it.
  EXPECT_EQ(p->Width(), 580);
  EXPECT_NE(dynamic_cast<TQzCompCollector*>(f.FindComponent(L"CompCollector1")), nullptr);
}

TEST_F(PanelBehaviourTest, CollectorClosesItsFormEditorWhenFreed) {
  // Counts the close events of the editor across both halves of the test.
  int closes = 0;
  auto* editor = new ui::Form(&ui::GetApplication());
  editor->OnClose = [&](ui::Component*, ui::CloseAction&) { ++closes; };
  editor->Show();
  auto* collector = new TQzCompCollector(form);
  EXPECT_EQ(collector->FormEditor(), nullptr);
  collector->SetFormEditor(editor);
  delete collector;
  EXPECT_EQ(closes, 1);
  // Freeing the collector closes and hides the editor but does not delete it, which is why the
  // same form can be attached to a second collector.
  EXPECT_FALSE(editor->Visible());

  // A form freed first is forgotten, so freeing the collector later is safe.
  collector = new TQzCompCollector(form);
  collector->SetFormEditor(editor);
  delete editor;
  EXPECT_EQ(collector->FormEditor(), nullptr);
  delete collector;
  // Still 1: neither deleting the editor nor freeing a collector that has lost it raises another
  // close event.
  EXPECT_EQ(closes, 1);

  // Without a form nothing happens.
  delete new TQzCompCollector(nullptr);
}

}  // namespace
}  // namespace qrl::test
