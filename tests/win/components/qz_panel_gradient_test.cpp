// The gradient panel painted for real: band rows and columns, the diagonal
// corners, frame rings, flat areas, solid fill.
#include <gtest/gtest.h>

#include "win/components/qz_panel_fixture.h"

namespace qrl::test {
namespace {

using GradientPaintTest = PanelTest;

// The setup's page body: 580 by 293, vertical, 0xE6E2DB at the top fading to
// white. Black to white makes every step a distinct grey (step i = grey i), so
// the rows of each band show directly.
TEST_F(GradientPaintTest, VerticalBodyBandsFallOnTheirRows) {
  panel->SetBevelWidth(0);
  panel->Gradient().SetDirection(dgVertical);
  panel->Gradient().SetFadeColor(ui::clBlack);
  panel->SetColor(ui::clWhite);
  auto bmp = Paint(580, 293);
  struct Row {
    int y;
    int grey;
  };
  const Row rows[] = {{0, 0},     {1, 1},     {5, 5},     {6, 6},     {7, 6},   {8, 7},
                      {146, 127}, {290, 253}, {291, 254}, {292, 254}};
  for (const Row& r : rows) {
    for (int x : {0, 289, 579}) {
      EXPECT_EQ(bmp->GetPixel(x, r.y), Grey(r.grey)) << "row " << r.y << " column " << x;
    }
  }

  // The setup's own colours: the top rows in 0xE6E2DB, the last band one step
  // short of white.
  panel->Gradient().SetFadeColor(15131355);
  bmp = Paint(580, 293);
  EXPECT_EQ(bmp->GetPixel(0, 0), 0xE6E2DBu);
  EXPECT_EQ(bmp->GetPixel(579, 8), 0xE6E2DBu);
  EXPECT_EQ(bmp->GetPixel(0, 9), MakeRgb(220, 226, 230)) << "step 8 moves red first";
  EXPECT_EQ(bmp->GetPixel(300, 291), MakeRgb(254, 254, 254));
  EXPECT_EQ(bmp->GetPixel(579, 292), MakeRgb(254, 254, 254)) << "the last band is step 254, not white";
}

TEST_F(GradientPaintTest, HorizontalBandsFallOnTheirColumns) {
  panel->SetBevelWidth(0);
  panel->Gradient().SetDirection(dgHorizontal);
  panel->Gradient().SetFadeColor(ui::clBlack);
  panel->SetColor(ui::clWhite);
  auto bmp = Paint(293, 40);
  const std::pair<int, int> cols[] = {{0, 0}, {1, 1}, {6, 6}, {7, 6}, {8, 7}, {291, 254}, {292, 254}};
  for (auto [x, grey] : cols) {
    EXPECT_EQ(bmp->GetPixel(x, 0), Grey(grey)) << "column " << x;
    EXPECT_EQ(bmp->GetPixel(x, 39), Grey(grey)) << "column " << x;
  }
}

TEST_F(GradientPaintTest, DiagonalRunsFromTopLeftToBottomRight) {
  panel->SetBevelWidth(0);
  ASSERT_EQ(panel->Gradient().Direction(), dgRadial) << "the default";
  panel->Gradient().SetFadeColor(ui::clBlack);
  panel->SetColor(ui::clWhite);
  auto bmp = Paint(512, 256);
  EXPECT_EQ(bmp->GetPixel(0, 0), Grey(0)) << "From in the top-left corner";
  EXPECT_EQ(bmp->GetPixel(511, 255), Grey(255)) << "To in the bottom-right corner";
  // Strips run parallel to the other diagonal: the top-right and bottom-left
  // corners meet in the middle of the range, and points on one strip match.
  const int topRight = static_cast<int>(RedOf(bmp->GetPixel(511, 0)));
  const int bottomLeft = static_cast<int>(RedOf(bmp->GetPixel(0, 255)));
  EXPECT_NEAR(topRight, 127, 2);
  EXPECT_NEAR(bottomLeft, 127, 2);
  EXPECT_EQ(bmp->GetPixel(130, 64), bmp->GetPixel(66, 96)) << "same strip, same colour";
  // Nothing left unpainted and the colour grows along the main diagonal.
  int last = -1;
  for (int i = 0; i < 256; ++i) {
    Color c = bmp->GetPixel(2 * i, i);
    ASSERT_NE(c, 0xFF00FFu) << "unpainted at " << 2 * i << "," << i;
    EXPECT_GE(static_cast<int>(RedOf(c)), last);
    last = static_cast<int>(RedOf(c));
  }
}

// Repaints copy the diagonal bands composed before; a new size or new colours
// must compose them again, exactly as a panel painting them the first time.
TEST_F(GradientPaintTest, DiagonalRepaintsFollowSizeAndColourChanges) {
  panel->SetBevelWidth(0);
  const auto differences = [](const ui::Bitmap& a, const ui::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
  };
  struct Step {
    int width, height;
    Color color, fade;
  };
  const Step steps[] = {{300, 120, ui::clWhite, ui::clBlack}, {300, 120, ui::clWhite, ui::clBlack},
                        {180, 140, ui::clWhite, ui::clBlack}, {180, 140, 0xE6E2DB, ui::clWhite},
                        {180, 140, 0xE6E2DB, 0x202080}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
    panel->SetColor(step.color);
    panel->Gradient().SetFadeColor(step.fade);
    const auto repainted = Paint(step.width, step.height);

    TQzPanel* fresh = new TQzPanel(form);
    static_cast<ui::Control*>(fresh)->SetParent(form);
    fresh->SetBevelWidth(0);
    fresh->SetColor(step.color);
    fresh->Gradient().SetFadeColor(step.fade);
    std::swap(panel, fresh);
    const auto first = Paint(step.width, step.height);
    std::swap(panel, fresh);
    delete fresh;
    EXPECT_EQ(differences(*repainted, *first), 0);
  }
}

TEST_F(GradientPaintTest, ButtonizedHasTwoParts) {
  panel->SetBevelWidth(0);
  panel->Gradient().SetDirection(dgButtonized);
  panel->Gradient().SetFadeColor(ui::clBlack);
  panel->SetColor(MakeRgb(200, 200, 200));
  // Tall enough that every band covers at least one row: Half = 510, the upper
  // part takes rows 0..510, the lower rows 511..1020.
  auto bmp = Paint(20, 1021);
  const std::pair<int, int> rows[] = {
      {0, 0},      // From
      {510, 89},   // step 254 of the way to 45 % of To (90)
      {511, 200},  // the lower part starts at full To
      {1020, 31},  // and fades back towards 15 % (30)
  };
  for (auto [y, grey] : rows) EXPECT_EQ(bmp->GetPixel(10, y), Grey(grey)) << "row " << y;
}

TEST_F(GradientPaintTest, FrameRingsInBevelColor) {
  panel->SetBevelWidth(2);
  panel->SetBevelColor(ui::clRed);
  panel->SetColor(ui::clLime);
  panel->Gradient().SetFadeColor(ui::clLime);
  auto bmp = Paint(60, 40);
  const POINT red[] = {{0, 0}, {1, 1}, {59, 39}, {58, 38}, {59, 0}, {0, 39}, {30, 0}, {30, 1}, {30, 39}, {30, 38},
                       {0, 20}, {1, 20}, {59, 20}, {58, 20}};
  for (POINT p : red) EXPECT_EQ(bmp->GetPixel(p.x, p.y), ui::clRed) << p.x << "," << p.y;
  const POINT inside[] = {{2, 2}, {57, 37}, {30, 2}, {2, 20}, {57, 20}, {30, 37}};
  for (POINT p : inside) EXPECT_EQ(bmp->GetPixel(p.x, p.y), ui::clLime) << p.x << "," << p.y;

  panel->SetBevelWidth(0);
  bmp = Paint(60, 40);
  EXPECT_EQ(bmp->GetPixel(0, 0), ui::clLime) << "no frame: the fill reaches the edge";
  EXPECT_EQ(bmp->GetPixel(59, 39), ui::clLime);
}

// Every pixel of rows 1..h-2 and columns 1..w-2 (inside a one-pixel frame).
bool AllInsideAre(ui::Bitmap& bmp, Color c, std::string* where) {
  for (int y = 1; y < bmp.GetHeight() - 1; ++y)
    for (int x = 1; x < bmp.GetWidth() - 1; ++x)
      if (bmp.GetPixel(x, y) != c) {
        *where = std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  return true;
}

TEST_F(GradientPaintTest, FadeColorEqualToColorIsFlatInEveryDirection) {
  const Color face = ::GetSysColor(COLOR_BTNFACE);
  struct Case {
    Color color, fade, expected;
  };
  // A system colour as Color is resolved before mixing: against its own RGB
  // value it gives the same flat area.
  const Case colours[] = {{0xE6E2DB, 0xE6E2DB, 0xE6E2DB}, {ui::clBtnFace, face, face}};
  for (const Case& c : colours) {
    for (TQzGradientDirection d : {dgHorizontal, dgVertical, dgRadial, dgButtonized}) {
      panel->SetColor(c.color);
      panel->Gradient().SetFadeColor(c.fade);
      panel->Gradient().SetDirection(d);
      auto bmp = Paint(97, 61);
      std::string where;
      EXPECT_TRUE(AllInsideAre(*bmp, c.expected, &where)) << "direction " << d << " colour " << std::hex
                                                          << c.color << " differs at " << where;
      EXPECT_EQ(bmp->GetPixel(0, 0), 12819829u) << "the default frame colour";
    }
  }
}

TEST_F(GradientPaintTest, DisabledGradientFillsWithColor) {
  panel->Gradient().SetFadeColor(ui::clBlack);
  panel->Gradient().SetDirection(dgVertical);
  panel->Gradient().SetEnabled(false);
  panel->SetColor(ui::clBtnFace);
  auto bmp = Paint(80, 50);
  std::string where;
  EXPECT_TRUE(AllInsideAre(*bmp, ::GetSysColor(COLOR_BTNFACE), &where)) << "differs at " << where;
}

TEST_F(GradientPaintTest, EraseBackgroundPaintsNothingAndAnswersOne) {
  panel->SetBounds(0, 0, 30, 20);
  ui::Bitmap bmp(30, 20);
  bmp.GetCanvas().GetBrush().SetColor(0xFF00FF);
  RECT all{0, 0, 30, 20};
  bmp.GetCanvas().FillRect(all);
  LRESULT r = ::SendMessageW(panel->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(bmp.GetCanvas().GetHandle()), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF00FFu);
  EXPECT_EQ(bmp.GetPixel(15, 10), 0xFF00FFu);
}

}  // namespace
}  // namespace qrl::test
