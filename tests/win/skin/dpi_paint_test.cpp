// The skin's drawing on a form scaled to 144 DPI (the test seam stands in
// for the display): every 96-DPI pixel of a frame, ring and box is 1.5 pixels,
// so lines of one pixel are two and the check box is 20 pixels, not 13.
#include "win/skin/skin_test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/dpi.h"
#include "ui/gdi/color.h"

namespace qrl::test {
namespace {

class SkinDpiPaintTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ui::SetDpiForTests(144);
  }
  void TearDown() override {
    SkinTest::TearDown();
    ui::SetDpiForTests(0);
  }
};

TEST_F(SkinDpiPaintTest, ButtonFrameAndDefaultRingAreTwoPixelsEach) {
  auto* b = new ui::Button(form);
  b->SetParent(form);
  b->SetBounds(10, 10, 100, 25);
  b->SetCaption(L"OK");
  b->SetDefault(true);
  ShowSkinned();
  ASSERT_EQ(b->Width(), 150);
  ASSERT_EQ(b->Height(), 38);
  const TQzButtonColors& c = colors().Button;
  for (int x : {0, 1, 148, 149}) EXPECT_EQ(ClientPixel(*b, x, 19), c.Border) << x;
  for (int y : {0, 1, 36, 37}) EXPECT_EQ(ClientPixel(*b, 75, y), c.Border) << y;
  for (int x : {2, 3, 146, 147}) EXPECT_EQ(ClientPixel(*b, x, 19), c.DefaultBorder) << x;
  for (int y : {2, 3, 34, 35}) EXPECT_EQ(ClientPixel(*b, 75, y), c.DefaultBorder) << y;
  for (int x : {4, 145}) EXPECT_NE(ClientPixel(*b, x, 19), c.DefaultBorder) << "the ring ends at " << x;
}

TEST_F(SkinDpiPaintTest, CheckBoxIsTwentyPixelsWithTwoPixelRingsAndAScaledMark) {
  auto* box = new ui::CheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 140, 17);
  box->SetCaption(L"Check");
  box->SetAllowGrayed(true);
  box->SetState(ui::CheckState::Grayed);
  ShowSkinned();
  ASSERT_EQ(box->Height(), 26);
  const TQzCheckColors& c = colors().Check;
  // The 20-pixel box spans rows 1 to 20; two rings of two pixels, then
  // 3 more pixels, leave the square at columns 7-12, rows 8-13.
  for (int x : {0, 1, 18, 19}) EXPECT_EQ(ClientPixel(*box, x, 10), c.Border) << x;
  for (int y : {1, 2, 19, 20}) EXPECT_EQ(ClientPixel(*box, 10, y), c.Border) << y;
  EXPECT_NE(ClientPixel(*box, 10, 0), c.Border);
  EXPECT_NE(ClientPixel(*box, 10, 21), c.Border);
  for (int y = 8; y <= 13; ++y)
    for (int x = 7; x <= 12; ++x) EXPECT_EQ(ClientPixel(*box, x, y), c.MarkDisable) << x << "," << y;
  for (POINT p : {POINT{6, 10}, POINT{13, 10}, POINT{10, 7}, POINT{10, 14}})
    EXPECT_NE(ClientPixel(*box, p.x, p.y), c.MarkDisable) << p.x << "," << p.y;
}

TEST_F(SkinDpiPaintTest, CheckedTickIsFiveLinesThick) {
  auto* box = new ui::CheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 140, 17);
  box->SetCaption(L"Check");
  box->SetState(ui::CheckState::Checked);
  ShowSkinned();
  const TQzCheckColors& c = colors().Check;
  // The tick's first 96-DPI column, (2, 4) from the box's inner corner, is
  // column 3 at 144 DPI: five rows of Mark there, where 96 DPI has three.
  int rows = 0;
  for (int y = 0; y < box->Height(); ++y) rows += ClientPixel(*box, 2 + 3, y) == c.Mark;
  EXPECT_EQ(rows, 5);
}

TEST_F(SkinDpiPaintTest, EditFrameIsTwoPixelsInsideTheScaledEdge) {
  auto* e = new ui::Edit(form);
  e->SetParent(form);
  e->SetBounds(10, 10, 150, 24);
  e->SetText(L"text");
  ShowSkinned();
  const TQzEditColors& c = colors().Edit;
  for (POINT p : {POINT{0, 18}, POINT{1, 18}, POINT{100, 0}, POINT{100, 1}})
    EXPECT_EQ(WindowPixel(*e, p.x, p.y), c.Border) << p.x << "," << p.y;
  EXPECT_EQ(WindowPixel(*e, 2, 18), ui::ColorToRGB(e->GetColor()));
}

}  // namespace
}  // namespace qrl::test
