/*
 * Checks the integer arithmetic behind the skin and panel gradients without drawing anything.
 * GradientStep and BlendPercent are pinned first, since the band and split expectations build on
 * their rounding. The band tests then take the returned list of coloured rectangles, hand it to
 * ExpectTiles for the geometry, and compare selected colours with values worked out by hand. From
 * black to white a band's grey level equals its step number, so those colours show directly which
 * step painted a row.
 */
#include "core/gradient_arithmetic.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrl {
namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

Color Gray(int v) { return MakeRgb(v, v, v); }

// The bands must tile the rectangle: contiguous along the gradient, full
// width across it, no overlap, nothing outside.
void ExpectTiles(const std::vector<GradientBand>& bands, const Rect& rect, bool vertical) {
  // The edge on which the next band must start; a gap and an overlap both show up as a mismatch.
  int next = vertical ? rect.Top : rect.Left;
  for (const auto& b : bands) {
    if (vertical) {
      EXPECT_EQ(b.rect.Left, rect.Left);
      EXPECT_EQ(b.rect.Right, rect.Right);
      EXPECT_EQ(b.rect.Top, next);
      // Empty bands must be left out of the list: on ten rows, 245 of the 255 steps cover nothing.
      EXPECT_GT(b.rect.Bottom, b.rect.Top);
      next = b.rect.Bottom;
    } else {
      EXPECT_EQ(b.rect.Top, rect.Top);
      EXPECT_EQ(b.rect.Bottom, rect.Bottom);
      EXPECT_EQ(b.rect.Left, next);
      EXPECT_GT(b.rect.Right, b.rect.Left);
      next = b.rect.Right;
    }
  }
  EXPECT_EQ(next, vertical ? rect.Bottom : rect.Right);
}

// Each component moves by (to - from) * step / 255, so step 255 lands exactly on the end colour.
// In the last case 0xE6 is 230 and rises by 25 * 254 / 255 = 24.9, cut to 24, which gives 254.
TEST(GradientStep, ComponentsTruncateTowardZero) {
  struct Case {
    Color from, to;
    int step;
    Color expected;
  } cases[] = {
      {kBlack, kWhite, 0, kBlack},
      {kBlack, kWhite, 255, kWhite},
      {kBlack, kWhite, 128, Gray(128)},
      {kWhite, kBlack, 1, Gray(254)},
      {kWhite, kBlack, 255, kBlack},
      // Falling components: -1000/255 is -3 (not -4), -20000/255 is -78.
      {MakeRgb(10, 200, 0), MakeRgb(0, 0, 255), 100, MakeRgb(7, 122, 100)},
      {0xE6E2DB, kWhite, 254, Gray(254)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GradientStep(c.from, c.to, c.step), c.expected) << std::hex << c.from << "->" << c.to
                                                              << " step " << std::dec << c.step;
  }
}

TEST(GradientStep, BlendPercentTruncatesTowardZero) {
  // 252 -> 207: dc = -45; 25 % is -11.25 -> -11, 55 % is -24.75 -> -24.
  EXPECT_EQ(BlendPercent(Gray(252), Gray(207), 25), Gray(241));
  EXPECT_EQ(BlendPercent(Gray(252), Gray(207), 55), Gray(228));
  EXPECT_EQ(BlendPercent(Gray(207), Gray(252), 55), Gray(231));
  EXPECT_EQ(BlendPercent(MakeRgb(0, 100, 255), MakeRgb(255, 100, 0), 45), MakeRgb(114, 100, 141));
  EXPECT_EQ(BlendPercent(MakeRgb(0, 100, 255), MakeRgb(255, 100, 0), 15), MakeRgb(38, 100, 217));
}

// Step i covers the rows from i * 10 / 255 up to (i + 1) * 10 / 255. Row 0 belongs to step 25,
// since 25 * 10 / 255 is 0 and 26 * 10 / 255 is 1.
TEST(SkinGradient, VerticalOnTenRowsPaintsEveryRowOnce) {
  const Rect rect{3, 5, 23, 15};
  const auto bands = SkinGradientBands(rect, gsVertical, kBlack, kWhite);
  ExpectTiles(bands, rect, true);
  // Row r takes the first band reaching it: step ceil(25.5 (r + 1)) - 1.
  const int steps[] = {25, 50, 76, 101, 127, 152, 178, 203, 229, 254};
  // Fatal, because a longer list would make the loop read past the end of steps.
  ASSERT_EQ(bands.size(), std::size(steps));
  for (std::size_t r = 0; r < bands.size(); ++r) EXPECT_EQ(bands[r].color, Gray(steps[r])) << r;
}

TEST(SkinGradient, TallAndWideRectanglesNeverShowTheLastStep) {
  struct Case {
    Rect rect;
    int style;
  } cases[] = {{{0, 0, 40, 255}, gsVertical}, {{0, 0, 40, 510}, gsVertical},
               {{0, 0, 1000, 1}, gsVertical},  {{0, 0, 300, 7}, gsHorizontal},
               {{10, 0, 265, 7}, gsHorizontal}, {{0, 0, 3, 7}, gsHorizontal}};
  for (const auto& c : cases) {
    const bool vertical = c.style == gsVertical;
    const auto bands = SkinGradientBands(c.rect, c.style, kBlack, kWhite);
    ExpectTiles(bands, c.rect, vertical);
    ASSERT_FALSE(bands.empty());
    // On a shorter extent the first steps are empty and dropped: three columns start at step 84,
    // not at black.
    if ((vertical ? c.rect.Height() : c.rect.Width()) >= 255) {
      EXPECT_EQ(bands.front().color, kBlack);
    }
    EXPECT_NE(bands.back().color, kWhite);
    EXPECT_EQ(bands.back().color, Gray(254));
  }
}

TEST(SkinGradient, HorizontalBandsOnThreeHundredColumns) {
  const Rect rect{0, 0, 300, 4};
  const auto bands = SkinGradientBands(rect, gsHorizontal, kBlack, kWhite);
  ExpectTiles(bands, rect, false);
  ASSERT_EQ(bands.size(), 255u);  // 300 / 255 never leaves a band empty
  EXPECT_EQ(bands[0].rect, (Rect{0, 0, 1, 4}));
  EXPECT_EQ(bands[0].color, kBlack);
  EXPECT_EQ(bands[254].rect, (Rect{298, 0, 300, 4}));
  EXPECT_EQ(bands[254].color, Gray(254));
}

TEST(SkinGradient, EqualColoursGiveAFlatFill) {
  for (int style : {gsVertical, gsHorizontal, gsSplit}) {
    for (const auto& b : SkinGradientBands({0, 0, 37, 21}, style, 0xF4F4F4, 0xF4F4F4))
      EXPECT_EQ(b.color, 0xF4F4F4u) << style;
  }
}

TEST(SkinGradient, SplitOnTwentyOneRows) {
  const Rect rect{0, 10, 50, 31};
  // An odd height gives its extra row to the upper part. That part runs from the first colour to
  // 25 % of the way, 252 - 11 = 241. The lower part runs backwards, from the second colour to the
  // 55 % blend, 252 - 24 = 228.
  const SplitGradient parts = SkinSplitParts(rect, Gray(252), Gray(207));
  EXPECT_EQ(parts.upper.rect, (Rect{0, 10, 50, 21}));  // 11 rows
  EXPECT_EQ(parts.lower.rect, (Rect{0, 21, 50, 31}));  // 10 rows
  EXPECT_EQ(parts.upper.from, Gray(252));
  EXPECT_EQ(parts.upper.to, Gray(241));
  EXPECT_EQ(parts.lower.from, Gray(207));
  EXPECT_EQ(parts.lower.to, Gray(228));

  const auto bands = SkinGradientBands(rect, gsSplit, Gray(252), Gray(207));
  ExpectTiles(bands, rect, true);
  ASSERT_EQ(bands.size(), 21u);
  // The sharp step at the middle: the upper part ends near 25 %, the lower
  // part starts near the full end colour.
  EXPECT_EQ(bands[10].color, Gray(242));  // step 254 of 252 -> 241
  // The first of ten lower rows is step 25: 21 * 25 / 255 = 2.06, so 207 + 2 = 209. The last is
  // step 254, where 20.9 is cut to 20.
  EXPECT_EQ(bands[11].color, Gray(209));
  EXPECT_EQ(bands[20].color, Gray(227));
}

TEST(SkinGradient, SplitOfEvenAndTinyHeights) {
  EXPECT_EQ(SkinSplitParts({0, 0, 5, 20}, kBlack, kWhite).upper.rect, (Rect{0, 0, 5, 10}));
  EXPECT_EQ(SkinSplitParts({0, 0, 5, 1}, kBlack, kWhite).upper.rect, (Rect{0, 0, 5, 1}));
  // A single row goes to the upper part, and the lower part becomes an empty rectangle on the
  // bottom edge.
  EXPECT_EQ(SkinSplitParts({0, 0, 5, 1}, kBlack, kWhite).lower.rect, (Rect{0, 1, 5, 1}));
}

TEST(SkinGradient, DiagonalUnknownAndEmptyGiveNoBands) {
  EXPECT_TRUE(SkinGradientBands({0, 0, 10, 10}, gsDiagonal, kBlack, kWhite).empty());
  for (int style : {0, 5, -1, 255}) EXPECT_TRUE(SkinGradientBands({0, 0, 10, 10}, style, kBlack, kWhite).empty());
  EXPECT_TRUE(SkinGradientBands({0, 0, 10, 0}, gsVertical, kBlack, kWhite).empty());
  // Bottom lies above Top here, so the height is -10; a negative extent must give no bands, just
  // as zero does.
  EXPECT_TRUE(SkinGradientBands({0, 10, 10, 0}, gsSplit, kBlack, kWhite).empty());
  EXPECT_TRUE(SkinGradientBands({10, 0, 0, 10}, gsHorizontal, kBlack, kWhite).empty());
}

// Bands 0 to 127 run between the left and top edges, bands 128 to 255 between the bottom and right
// edges, each edge being divided by 128. Band 200 is number 72 of the second half: 72 * 100 / 128
// = 56.25 and 73 * 100 / 128 = 57.03 give its bottom corners 56 and 57.
TEST(DiagonalBands, CornersOfTheFirstMiddleAndLastBands) {
  struct Case {
    int band, w, h;
    std::array<Point, 4> corners;
  } cases[] = {
      {0, 256, 128, {{{0, 0}, {0, 1}, {2, 0}, {0, 0}}}},
      {127, 256, 128, {{{0, 127}, {0, 128}, {256, 0}, {254, 0}}}},
      {128, 256, 128, {{{0, 128}, {2, 128}, {256, 1}, {256, 0}}}},
      {255, 256, 128, {{{254, 128}, {256, 128}, {256, 128}, {256, 127}}}},
      // 65 * 50 / 128 = 25.4 and 65 * 100 / 128 = 50.8 truncate.
      {64, 100, 50, {{{0, 25}, {0, 25}, {50, 0}, {50, 0}}}},
      {200, 100, 50, {{{56, 50}, {57, 50}, {100, 28}, {100, 28}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(DiagonalBandCorners(c.band, c.w, c.h), c.corners) << c.band;
}

TEST(PanelGradient, PageBodyBands) {
  const Rect body{0, 0, 580, 293};
  const auto bands = PanelGradientBands(body, dgVertical, 0xE6E2DB, kWhite);
  ExpectTiles(bands, body, true);
  ASSERT_EQ(bands.size(), 255u);
  EXPECT_EQ(bands[0].rect, (Rect{0, 0, 580, 1}));
  EXPECT_EQ(bands[0].color, 0xE6E2DBu);
  // 6 * 293 / 255 = 6.9 and 7 * 293 / 255 = 8.04, which makes this the first band two rows high.
  EXPECT_EQ(bands[6].rect, (Rect{0, 6, 580, 8}));
  EXPECT_EQ(bands[254].rect, (Rect{0, 291, 580, 293}));
  EXPECT_EQ(bands[254].color, Gray(254));
}

TEST(PanelGradient, HorizontalEndsInStep254AndFlatWhenEqual) {
  const Rect rect{5, 5, 105, 25};
  const auto bands = PanelGradientBands(rect, dgHorizontal, kBlack, kWhite);
  ExpectTiles(bands, rect, false);
  EXPECT_EQ(bands.front().color, Gray(2));  // bands 0 and 1 are empty on 100 columns
  EXPECT_EQ(bands.back().color, Gray(254));
  for (int dir : {dgHorizontal, dgVertical, dgButtonized}) {
    for (const auto& b : PanelGradientBands(rect, dir, 0xABCDEF, 0xABCDEF)) EXPECT_EQ(b.color, 0xABCDEFu);
  }
  EXPECT_TRUE(PanelGradientBands(rect, dgRadial, kBlack, kWhite).empty());
  EXPECT_TRUE(PanelGradientBands(rect, 4, kBlack, kWhite).empty());
}

TEST(PanelGradient, ButtonizedParts) {
  const Rect rect{0, 0, 40, 21};
  // The rows divide as in the skin's split, but the blends differ: the upper part stops at 45 %,
  // and the lower part goes from the second colour back to the 15 % blend.
  const SplitGradient parts = PanelButtonizedParts(rect, MakeRgb(0, 100, 255), MakeRgb(255, 100, 0));
  EXPECT_EQ(parts.upper.rect, (Rect{0, 0, 40, 11}));
  EXPECT_EQ(parts.lower.rect, (Rect{0, 11, 40, 21}));
  EXPECT_EQ(parts.upper.from, MakeRgb(0, 100, 255));
  EXPECT_EQ(parts.upper.to, MakeRgb(114, 100, 141));
  EXPECT_EQ(parts.lower.from, MakeRgb(255, 100, 0));
  EXPECT_EQ(parts.lower.to, MakeRgb(38, 100, 217));
  const auto bands = PanelGradientBands(rect, dgButtonized, MakeRgb(0, 100, 255), MakeRgb(255, 100, 0));
  ExpectTiles(bands, rect, true);
  EXPECT_EQ(bands[11].rect.Top, 11);
}

}  // namespace
}  // namespace qrl
