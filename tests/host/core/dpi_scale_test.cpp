/*
 * Checks the scaling of lengths and rectangles between display resolutions, and the fallback to 96
 * for a resolution that cannot be right.
 */
#include "core/dpi_scale.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// Exact halves round away from zero: -11 * 144 / 96 is -16.5 and gives -17. A zero divisor returns
// the value unchanged, where MulDiv would return -1.
TEST(DpiScale, ScalesAndRoundsAsMulDiv) {
  struct Case {
    int value, to, from, expected;
  } cases[] = {
      {580, 96, 96, 580},   {580, 144, 96, 870},  {580, 120, 96, 725}, {580, 192, 96, 1160},
      {85, 120, 96, 106},   // 106.25
      {23, 120, 96, 29},    // 28.75
      {1, 144, 96, 2},      // 1.5: half away from zero
      {-1, 144, 96, -2},    {-11, 144, 96, -17},  // -16.5
      {-11, 120, 96, -14},  // -13.75
      {-4, 120, 96, -5},    {870, 96, 144, 580},  {7, 96, 0, 7},
      {3, -144, 96, -5},    {3, 144, -96, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " * " << c.to << " / " << c.from);
    EXPECT_EQ(ScaleDpi(c.value, c.to, c.from), c.expected);
  }
}

TEST(DpiScale, RectangleEdgesScaleOnTheirOwn) {
  // Two neighbours that touch at 96 DPI still touch after scaling.
  const Rect left{3, 5, 90, 28}, right{90, 5, 175, 28};
  // The shared edge 90 becomes 112.5 and rounds to 113 in both rectangles, because position and
  // not width is scaled.
  const Rect l = ScaleDpi(left, 120), r = ScaleDpi(right, 120);
  EXPECT_EQ(l.Right, r.Left);
  EXPECT_EQ(l, (Rect{4, 6, 113, 35}));
}

TEST(DpiScale, SaneDpiRejectsWhatNoDisplayHas) {
  EXPECT_EQ(SaneDpi(0), 96);
  EXPECT_EQ(SaneDpi(-144), 96);
  EXPECT_EQ(SaneDpi(100000), 96);
  EXPECT_EQ(SaneDpi(144), 144);
  EXPECT_EQ(SaneDpi(72), 72);
}

}  // namespace
}  // namespace qrl
