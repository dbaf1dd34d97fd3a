// Pixels of skinned push buttons and edit frames, read back from the windows.
#include "win/skin/skin_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/gdi/color.h"

namespace qrl::test {
namespace {

using ui::Button;
using ui::Edit;

// Each test here adds its controls to the form first, then calls ShowSkinned, and only then reads
// pixels and compares them with colours from the active skin.
class SkinButtonPaintTest : public SkinTest {
 protected:
  // Every button is 100 x 25, and the pixel positions in the tests depend on that: the frame's
  // last pixel is (99, 24), and the default ring runs along x 1 and 98 and y 1 and 23.
  Button* AddButton(int top, bool isDefault, bool enabled) {
    auto* b = new Button(form);
    b->SetParent(form);
    b->SetBounds(10, top, 100, 25);
    b->SetCaption(L"OK");
    b->SetDefault(isDefault);
    b->SetEnabled(enabled);
    return b;
  }
};

// The button is both default and disabled, so the test shows that the disabled look wins over the
// default flag.
TEST_F(SkinButtonPaintTest, DisabledButtonIsFlatWithItsOwnFrameAndNoDefaultRing) {
  Button* b = AddButton(10, true, false);
  ShowSkinned();
  const TQzButtonColors& c = colors().Button;
  EXPECT_EQ(ClientPixel(*b, 0, 0), c.BorderDisable);
  EXPECT_EQ(ClientPixel(*b, 99, 24), c.BorderDisable);
  EXPECT_EQ(ClientPixel(*b, 1, 12), c.FaceDisable) << "no default ring while disabled";
  // Flat: the same face from top to bottom.
  for (int y : {2, 8, 16, 22}) EXPECT_EQ(ClientPixel(*b, 4, y), c.FaceDisable) << y;
}

// The four cases are every mix of the two flags. The check compares "is the ring colour" with the
// expected flag, so a missing ring and an unwanted one both fail.
TEST_F(SkinButtonPaintTest, DefaultRingOnlyOnAnEnabledDefaultButton) {
  struct Case {
    bool isDefault;
    bool enabled;
    bool ring;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  std::vector<Button*> buttons;
  int top = 10;
  for (const Case& k : cases) {
    buttons.push_back(AddButton(top, k.isDefault, k.enabled));
    top += 35;
  }
  ShowSkinned();
  const TQzButtonColors& c = colors().Button;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button& b = *buttons[i];
    // The frame colour follows the enabled flag alone; being default changes only the ring inside
    // it.
    EXPECT_EQ(ClientPixel(b, 0, 12), cases[i].enabled ? c.Border : c.BorderDisable) << i;
    // The ring runs one pixel inside the frame, on all four sides.
    for (POINT p : {POINT{1, 12}, POINT{98, 12}, POINT{50, 1}, POINT{50, 23}})
      EXPECT_EQ(ClientPixel(b, p.x, p.y) == c.DefaultBorder, cases[i].ring) << i << " at " << p.x << "," << p.y;
  }
}

TEST_F(SkinButtonPaintTest, FocusRectangleIsAbsentWhilePressed) {
  Button* b = AddButton(10, false, true);
  ShowSkinned();
  ::SetForegroundWindow(form->Handle());
  b->SetFocus();
  Settle();
  // Without the focus there is no focus rectangle to look for, so the test stops here instead of
  // failing later with a misleading colour count.
  ASSERT_TRUE(b->Focused());
  b->Repaint();
  Settle();
  // The dotted focus rectangle on row 2 (2 pixels inside the edge) mixes
  // colours along a row that the split gradient paints in one colour.
  EXPECT_GT(RowColours(*b, 2, 3, 97).size(), 1u);
  // Row 4 is the control sample: its single colour shows that the extra colours on row 2 come from
  // the focus rectangle and not from the gradient.
  EXPECT_EQ(RowColours(*b, 4, 3, 97).size(), 1u) << "rows inside the focus rectangle are one colour";

  ::SendMessageW(b->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(RowColours(*b, 2, 3, 97).size(), 1u) << "held by the space bar";
  ::SendMessageW(b->Handle(), WM_KEYUP, VK_SPACE, 0xC0000000);
  EXPECT_GT(RowColours(*b, 2, 3, 97).size(), 1u) << "released";

  // The message goes straight to the button and the real cursor stays where it is, so the pressed
  // look must come from the message.
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(RowColours(*b, 2, 3, 97).size(), 1u) << "held by the mouse, even with the pointer away";
  b->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ::ReleaseCapture();
}

TEST_F(SkinButtonPaintTest, EditFrameReplacesOnlyAClientEdge) {
  struct Case {
    ui::EditBorder border;
    bool enabled;
  } cases[] = {{ui::EditBorder::Single, true}, {ui::EditBorder::Single, false}, {ui::EditBorder::None, true}};
  std::vector<Edit*> edits;
  int top = 10;
  for (const Case& k : cases) {
    auto* e = new Edit(form);
    e->SetParent(form);
    // With 150 x 24 pixels the far corner is (149, 23), and row 22 is the bottom side of the ring
    // inside the frame.
    e->SetBounds(10, top, 150, 24);
    e->SetBorderStyle(k.border);
    e->SetEnabled(k.enabled);
    e->SetText(L"text");
    edits.push_back(e);
    top += 40;
  }
  ShowSkinned();
  const TQzEditColors& c = colors().Edit;
  for (size_t i = 0; i < edits.size(); ++i) {
    Edit& e = *edits[i];
    // A client edge belongs to the non-client area, so the frame is read with WindowPixel and not
    // ClientPixel.
    const Color corner = WindowPixel(e, 0, 0);
    if (cases[i].border == ui::EditBorder::None) {
      EXPECT_NE(corner, c.Border) << "an edit without a client edge is left alone";
      EXPECT_NE(corner, c.BorderDisable);
      continue;
    }
    EXPECT_EQ(corner, cases[i].enabled ? c.Border : c.BorderDisable) << i;
    EXPECT_EQ(WindowPixel(e, 149, 23), corner) << i;
    // Inside the frame a ring of the edit's own colour.
    EXPECT_EQ(WindowPixel(e, 1, 12), ui::ColorToRGB(e.GetColor())) << i;
    // The ring is sampled on its left side and on its bottom side, so a ring drawn along one side
    // only fails.
    EXPECT_EQ(WindowPixel(e, 75, 22), ui::ColorToRGB(e.GetColor())) << i;
  }
}

}  // namespace
}  // namespace qrl::test
