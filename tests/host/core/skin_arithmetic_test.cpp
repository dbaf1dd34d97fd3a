/*
 * Checks the arithmetic behind drawn controls without a drawing surface: arrows as stacks of line
 * segments, check marks as stacked polylines, the placing of a glyph beside its caption, and the
 * grey made from a colour. The tests pass literal rectangles and compare the result with
 * coordinates worked out by hand, so a changed rounding or clamp shows as a shift of one pixel.
 * The layout tests share one input builder and vary only what matters to them.
 */
#include "core/skin_arithmetic.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrl {
namespace {

// Line k runs from (10 - k, 13 - k) to (11 + k, 13 - k): the tip comes first and each further line
// is one row back and one pixel wider on both sides.
TEST(ArrowLines, DownArrowOfSizeOneIsFiveRowsApexAtCyPlusThree) {
  const auto lines = ArrowLines({0, 0, 20, 20}, adDown, 1);  // centre (10, 10)
  const std::vector<LineSegment> expected = {
      {{10, 13}, {11, 13}}, {{9, 12}, {12, 12}}, {{8, 11}, {13, 11}}, {{7, 10}, {14, 10}}, {{6, 9}, {15, 9}}};
  EXPECT_EQ(lines, expected);
}

// An arrow has Size + 4 lines. The tip lies Size + 2 from the centre for down, right and left but
// Size + 1 for up: size 1 around (4, 3) puts the upper tip at y = 3 - 2 = 1.
TEST(ArrowLines, EveryDirection) {
  struct Case {
    int direction, size;
    Rect rect;
    LineSegment first, last;
    std::size_t count;
  } cases[] = {
      // Centre of (1, 1, 8, 6) is (4, 3): halves truncate.
      {adUp, 1, {1, 1, 8, 6}, {{4, 1}, {5, 1}}, {{0, 5}, {9, 5}}, 5},
      {adDown, 0, {0, 0, 10, 10}, {{5, 7}, {6, 7}}, {{2, 4}, {9, 4}}, 4},
      {adRight, 2, {0, 0, 20, 20}, {{14, 10}, {14, 11}}, {{9, 5}, {9, 16}}, 6},
      {adLeft, 2, {0, 0, 20, 20}, {{6, 10}, {6, 11}}, {{11, 5}, {11, 16}}, 6},
      {7, 2, {0, 0, 20, 20}, {{6, 10}, {6, 11}}, {{11, 5}, {11, 16}}, 6},  // above adRight draws left
  };
  for (const auto& c : cases) {
    const auto lines = ArrowLines(c.rect, c.direction, c.size);
    // A fatal check, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(lines.size(), c.count) << c.direction;
    EXPECT_EQ(lines.front(), c.first) << c.direction;
    EXPECT_EQ(lines.back(), c.last) << c.direction;
    for (std::size_t k = 0; k < lines.size(); ++k) {  // line k covers 2k + 1 pixels
      // Each line is horizontal or vertical, so one of the two differences is zero and the sum is
      // the length for any direction.
      const int length = (lines[k].to.X - lines[k].from.X) + (lines[k].to.Y - lines[k].from.Y);
      EXPECT_EQ(length, static_cast<int>(2 * k + 1)) << c.direction << " line " << k;
    }
  }
}

// The points are offsets (2, 4), (4, 6) and (9, 1) from the left top corner (5, 7). Each further
// polyline lies one pixel lower, which gives the stroke its thickness.
TEST(CheckMark, ThreeStackedPolylines) {
  const auto lines = CheckMarkPolylines({5, 7, 18, 20});
  const std::array<std::array<Point, 3>, 3> expected = {{
      {{{7, 11}, {9, 13}, {14, 8}}},
      {{{7, 12}, {9, 14}, {14, 9}}},
      {{{7, 13}, {9, 15}, {14, 10}}},
  }};
  EXPECT_EQ(lines, expected);
}

TEST(ArrowLines, ScaledArrowKeepsItsShapeAtEveryDpi) {
  // At 96 DPI the scaled form is the plain one; above, Size + 4 lines scaled,
  // each still 2k + 1 long, the tip as far out as the 96-DPI tip, scaled.
  struct Case {
    int dpi;
    std::size_t rows;
    int tipY;
  } cases[] = {{96, 5, 13}, {120, 6, 14}, {144, 8, 15}, {192, 10, 16}};
  // Halves round up. At 144 DPI the 5 lines become 7.5, so 8, and the tip distance 3 becomes 4.5,
  // so 5, which puts the tip at y = 15. At 120 DPI 6.25 gives 6 and 3.75 gives 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const auto lines = ArrowLines({0, 0, 20, 20}, adDown, 1, c.dpi);  // centre (10, 10)
    ASSERT_EQ(lines.size(), c.rows);
    EXPECT_EQ(lines.front(), (LineSegment{{10, c.tipY}, {11, c.tipY}}));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].to.X - lines[k].from.X, static_cast<int>(2 * k + 1));
      EXPECT_EQ(lines[k].from.Y, c.tipY - static_cast<int>(k));
    }
  }
  // The upward tip is 2 from the centre at 96 DPI, so 3 at 144: 10 - 3 = 7.
  EXPECT_EQ(ArrowLines({0, 0, 20, 20}, adUp, 1, 144).front(), (LineSegment{{10, 7}, {11, 7}}));
}

TEST(CheckMark, ScaledTickIsThickerAndLarger) {
  const auto at96 = CheckMarkPolylines({5, 7, 18, 20}, 96);
  ASSERT_EQ(at96.size(), 3u);
  EXPECT_EQ(at96[0], (std::array<Point, 3>{{{7, 11}, {9, 13}, {14, 8}}}));
  // 144 DPI: (2, 4) (4, 6) (9, 1) become (3, 6) (6, 9) (14, 2); 5 lines thick.
  const auto at144 = CheckMarkPolylines({5, 7, 25, 27}, 144);
  // Three lines scaled by 1.5 are 4.5, rounded up to 5; the last one therefore lies 4 pixels below
  // the first.
  ASSERT_EQ(at144.size(), 5u);
  EXPECT_EQ(at144[0], (std::array<Point, 3>{{{8, 13}, {11, 16}, {19, 9}}}));
  EXPECT_EQ(at144[4], (std::array<Point, 3>{{{8, 17}, {11, 20}, {19, 13}}}));
}

// Spacing 4 and caption height 13 are fixed here because the expected rectangles are worked out
// from them. A caption width of 0 also marks the caption as empty.
GlyphTextInput Input(Rect rect, int gw, int gh, int captionWidth, int layout, bool centred = true) {
  GlyphTextInput in;
  in.rect = rect;
  in.glyphWidth = gw;
  in.glyphHeight = gh;
  in.captionWidth = captionWidth;
  in.captionHeight = 13;
  in.captionEmpty = captionWidth == 0;
  in.spacing = 4;
  in.layout = layout;
  in.centred = centred;
  return in;
}

// In the first row the glyph starts at 19 and the caption at 19 + 16 + 4 = 39; vertically (30 -
// 16) / 2 = 7 and (30 - 13) / 2 = 8. Stacked, the block is 16 + 4 + 13 = 33 high and starts at (60
// - 33) / 2 = 13. The odd rest is added only with the glyph above: there the caption starts at 10,
// below at 9.
TEST(GlyphAndText, LayoutTable) {
  struct Case {
    const char* name;
    GlyphTextInput in;
    Rect glyph, caption;
  } cases[] = {
      // Caption 40 wide counts 41; (100 - 16 - 41 - 4) / 2 = 19.
      {"left centred", Input({0, 0, 100, 30}, 16, 16, 40, 0), {19, 7, 35, 23}, {39, 8, 80, 21}},
      {"left at 5", Input({0, 0, 100, 30}, 16, 16, 40, 0, false), {5, 7, 21, 23}, {25, 8, 66, 21}},
      {"right", Input({0, 0, 100, 30}, 16, 16, 40, 1), {64, 7, 80, 23}, {19, 8, 60, 21}},
      // (60 - 41) = 19: half 9 plus the odd rest 1.
      {"above", Input({0, 0, 60, 60}, 16, 16, 40, 2), {22, 13, 38, 29}, {10, 33, 51, 46}},
      {"below", Input({0, 0, 60, 60}, 16, 16, 40, 3), {22, 30, 38, 46}, {9, 13, 50, 26}},
      // No picture: spacing dropped, caption centred alone.
      {"no glyph", Input({0, 0, 100, 30}, 0, 0, 40, 0), {29, 15, 29, 15}, {29, 8, 70, 21}},
      // No caption: spacing dropped, glyph centred alone.
      {"no caption", Input({0, 0, 100, 30}, 16, 16, 0, 0), {42, 7, 58, 23}, {58, 8, 58, 21}},
      {"unknown layout as left", Input({0, 0, 100, 30}, 16, 16, 40, 9), {19, 7, 35, 23}, {39, 8, 80, 21}},
      // Offsets are relative to the rectangle.
      {"offset", Input({100, 50, 200, 80}, 16, 16, 40, 0), {119, 57, 135, 73}, {139, 58, 180, 71}},
      // (36 - 41) = -5: -5 / 2 = -2 and -5 % 2 = -1, so -3; right edge kept 3 inside.
      {"above, negative rest", Input({20, 0, 56, 60}, 16, 16, 40, 2), {30, 13, 46, 29}, {17, 33, 53, 46}},
  };
  for (const auto& c : cases) {
    const auto out = LayoutGlyphAndText(c.in);
    EXPECT_EQ(out.glyph, c.glyph) << c.name;
    EXPECT_EQ(out.caption, c.caption) << c.name;
  }
}

// The same input as the "left centred" row, so every edge is that row's plus one, both across and
// down.
TEST(GlyphAndText, PressedMovesBothOnePixel) {
  auto in = Input({0, 0, 100, 30}, 16, 16, 40, 0);
  in.pressed = true;
  const auto out = LayoutGlyphAndText(in);
  EXPECT_EQ(out.glyph, (Rect{20, 8, 36, 24}));
  EXPECT_EQ(out.caption, (Rect{40, 9, 81, 22}));
}

TEST(GlyphAndText, WideCaptionIsKeptThreePixelsInside) {
  // 101 wide in 50: starts at -25, clamped to 3 (absolute) and to 50 - 3.
  const auto out = LayoutGlyphAndText(Input({0, 0, 50, 20}, 0, 0, 100, 0));
  EXPECT_EQ(out.caption, (Rect{3, 3, 47, 16}));
  // The left clamp is absolute, not relative to the rectangle.
  const auto shifted = LayoutGlyphAndText(Input({10, 0, 60, 20}, 0, 0, 100, 0));
  // Centred, it would start at 10 - 25 = -15, left of the rectangle; the clamp gives 3, while the
  // right edge follows the rectangle: 60 - 3 = 57.
  EXPECT_EQ(shifted.caption.Left, 3);
  EXPECT_EQ(shifted.caption.Right, 57);
}

// The grey is the average of the three channels plus the brightness, capped at 246. One full
// channel gives 255 / 3 = 85, plus 20 is 105; white gives 275 and is cut to 246. The cap holds
// with brightness 0 too, and 231 + 15 meets it exactly.
TEST(GrayOfRgb, AverageAndCap) {
  struct Case {
    Color in;
    int brightness;
    int grey;
  } cases[] = {
      {0xFFFFFF, 20, 246}, {0x000000, 20, 20}, {0x0000FF, 20, 105},
      {MakeRgb(30, 60, 91), 0, 60},  // 181 / 3 truncates
      {MakeRgb(230, 230, 230), 15, 245}, {MakeRgb(231, 231, 231), 15, 246}, {0xFFFFFF, 0, 246},
  };
  for (const auto& c : cases) EXPECT_EQ(GrayOfRgb(c.in, c.brightness), MakeRgb(c.grey, c.grey, c.grey)) << c.in;
}

}  // namespace
}  // namespace qrl
