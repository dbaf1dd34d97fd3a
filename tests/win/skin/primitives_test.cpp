// Pixel checks of the skin's drawing routines on real bitmaps.
#include "skin/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/skin_colors.h"

namespace qrl {
namespace {

using ui::Bitmap;
using ui::Canvas;

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
// A colour holds red in its lowest byte, then green, then blue, so 0x0000FF is red and not blue.
constexpr Color kRed = 0x0000FF;
constexpr Color kFuchsia = 0xFF00FF;

Color Gray(int v) { return MakeRgb(v, v, v); }

// A white surface to paint on.
struct Surface {
  // bmp must be declared before c: members are set up in this order, and c refers to bmp's canvas.
  // For the same reason a copied Surface would go on drawing on the first one's bitmap.
  Bitmap bmp;
  Canvas& c;
  Surface(int w, int h) : bmp(w, h), c(bmp.GetCanvas()) {
    c.GetBrush().SetColor(kWhite);
    c.FillRect(RECT{0, 0, w, h});
    // DrawArrow and DrawCheckMark are given no colour; their tests look for this black.
    c.GetPen().SetColor(kBlack);
  }
  Color At(int x, int y) const { return bmp.GetPixel(x, y); }
  // Rows first..last: 'x' for `ink`, '.' for anything else.
  std::vector<std::string> Picture(int first, int last, Color ink) const {
    // One string per row, so that a failed comparison prints the shape and not a list of colours.
    std::vector<std::string> rows;
    for (int y = first; y <= last; ++y) {
      std::string row;
      for (int x = 0; x < bmp.GetWidth(); ++x) row += At(x, y) == ink ? 'x' : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

TEST(PaintGradient, SplitOnTwentyOneRowsHasElevenUpperRows) {
  Surface s(12, 23);
  PaintGradient(s.c, RECT{1, 1, 11, 22}, gsSplit, Gray(252), Gray(207));
  for (int y = 1; y <= 11; ++y) {  // upper part: from 252 towards 252 - 25 %
    // A quarter of the way from 252 to 207 is 45 / 4 = 11, so no upper row is darker than 241.
    EXPECT_GE(RedOf(s.At(5, y)), 241) << y;
  }
  for (int y = 12; y <= 21; ++y) {  // lower part: from 207 back towards 228
    EXPECT_LE(RedOf(s.At(5, y)), 228) << y;
    EXPECT_GE(RedOf(s.At(5, y)), 207) << y;
  }
  EXPECT_EQ(s.At(5, 11), Gray(242));  // last upper row
  EXPECT_EQ(s.At(5, 12), Gray(209));  // first lower row: the sharp step
  EXPECT_EQ(s.At(5, 21), Gray(227));
  for (int x = 1; x < 11; ++x) EXPECT_EQ(s.At(x, 11), Gray(242)) << "full width " << x;
  // Nothing outside the rectangle.
  EXPECT_EQ(s.At(0, 5), kWhite);
  // RECT's right and bottom are exclusive: the rectangle ends at 11 and 22, so column 11 and row
  // 22 must still be white.
  EXPECT_EQ(s.At(11, 5), kWhite);
  EXPECT_EQ(s.At(5, 0), kWhite);
  EXPECT_EQ(s.At(5, 22), kWhite);
}

TEST(PaintGradient, VerticalOnTenRowsPaintsEveryRow) {
  // The gradient has 255 steps and only 10 rows to show them, so most steps get no row. What
  // counts is that no row is missed and each is brighter than the one above.
  Surface s(8, 12);
  PaintGradient(s.c, RECT{0, 1, 8, 11}, gsVertical, kBlack, Gray(200));
  int previous = -1;
  for (int y = 1; y <= 10; ++y) {
    const Color c = s.At(3, y);
    ASSERT_NE(c, kWhite) << "row " << y << " not painted";
    EXPECT_GT(RedOf(c), previous) << "row " << y;
    previous = RedOf(c);
  }
  EXPECT_EQ(s.At(3, 10), Gray(199));  // step 254 of 255: close to the end colour
  EXPECT_EQ(s.At(3, 11), kWhite);
  EXPECT_EQ(s.At(3, 0), kWhite);
}

TEST(PaintGradient, HorizontalRunsLeftToRight) {
  Surface s(300, 3);
  PaintGradient(s.c, RECT{0, 0, 300, 2}, gsHorizontal, kBlack, kWhite);
  EXPECT_EQ(s.At(0, 0), kBlack);
  EXPECT_EQ(s.At(0, 1), kBlack);
  // The last of the 255 bands is number 254 and starts at column 300 * 254 / 255 = 298. Its mix is
  // 254 / 255, so the end colour itself is not reached.
  EXPECT_EQ(s.At(299, 1), Gray(254));
  EXPECT_EQ(s.At(149, 0), Gray(127));  // band 127: columns 300 * 127 / 255 = 149 up to 150
  EXPECT_EQ(s.At(150, 0), Gray(128));
  EXPECT_EQ(s.At(150, 2), kWhite);
}

TEST(PaintGradient, EqualColoursFillFlatInEveryStyle) {
  for (int style : {gsVertical, gsDiagonal, gsHorizontal, gsSplit}) {
    Surface s(40, 30);
    PaintGradient(s.c, RECT{2, 3, 37, 27}, style, 0xF4F4F4, 0xF4F4F4);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 2 && x < 37 && y >= 3 && y < 27;
        // ASSERT leaves at the first wrong pixel, instead of giving up to 1200 messages per style.
        ASSERT_EQ(s.At(x, y), inside ? 0xF4F4F4u : kWhite) << "style " << style << " at " << x << "," << y;
      }
    }
  }
}

TEST(PaintGradient, SystemColoursAreResolvedBeforeMixing) {
  // 0xFF00000F below names a system colour: the FF in the top byte marks it as one, and the rest
  // is the index, 15 for COLOR_BTNFACE. Read as plain RGB it would be an almost black red.
  const Color face = ::GetSysColor(COLOR_BTNFACE);
  for (int style : {gsVertical, gsDiagonal, gsSplit}) {
    Surface s(6, 6);
    PaintGradient(s.c, RECT{0, 0, 6, 6}, style, 0xFF00000F, 0xFF00000F);
    EXPECT_EQ(s.At(0, 0), face) << style;
    EXPECT_EQ(s.At(5, 5), face) << style;
  }
  // With 300 rows for 255 bands, band 0 has a row of its own, since 300 * 1 / 255 = 1. Row 0
  // therefore shows the start colour unmixed.
  Surface s(4, 300);
  PaintGradient(s.c, RECT{0, 0, 4, 300}, gsVertical, 0xFF00000F, kBlack);
  EXPECT_EQ(s.At(0, 0), face);
}

TEST(PaintGradient, DiagonalRunsFromTopLeftToBottomRight) {
  Surface s(70, 40);
  PaintGradient(s.c, RECT{3, 4, 67, 36}, gsDiagonal, kBlack, kWhite);
  // Top-left: the first steps (bands 0 to 2 are empty on 32 rows).
  EXPECT_LE(RedOf(s.At(3, 4)), 4);
  EXPECT_GE(RedOf(s.At(66, 35)), 250);  // bottom-right: the last steps
  // The other two corners sit in the middle of the run.
  EXPECT_NEAR(RedOf(s.At(66, 4)), 128, 3);
  EXPECT_NEAR(RedOf(s.At(3, 35)), 128, 3);
  // Along the main diagonal the grey rises; on the other diagonal it stays.
  EXPECT_LT(RedOf(s.At(20, 12)), RedOf(s.At(35, 20)));
  EXPECT_LT(RedOf(s.At(35, 20)), RedOf(s.At(50, 28)));
  // The rectangle is 64 by 32 from (3, 4). (19, 28) is 16 / 64 across and 24 / 32 down, (51, 12)
  // is 48 / 64 and 8 / 32. Both pairs add up to 1, half of the full 2, so both points lie in the
  // middle of the run.
  EXPECT_NEAR(RedOf(s.At(19, 28)), RedOf(s.At(51, 12)), 3);
  EXPECT_EQ(s.At(2, 4), kWhite);
  EXPECT_EQ(s.At(67, 35), kWhite);
  EXPECT_EQ(s.At(66, 36), kWhite);
}

TEST(PaintGradient, UnknownStylesAndEmptyRectanglesPaintNothing) {
  // Two unknown style numbers, a rectangle turned inside out, with its right edge left of its left
  // one, and two rectangles without height.
  struct Case {
    int style;
    RECT rect;
  } cases[] = {{0, {0, 0, 10, 10}}, {5, {0, 0, 10, 10}}, {gsDiagonal, {10, 10, 0, 0}},
               {gsDiagonal, {0, 0, 10, 0}}, {gsSplit, {0, 5, 10, 5}}};
  for (const auto& c : cases) {
    Surface s(12, 12);
    PaintGradient(s.c, c.rect, c.style, kBlack, kRed);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(s.At(x, y), kWhite) << c.style;
  }
}

TEST(PaintGradient, LeavesTheCanvasBrushAlone) {
  Surface s(10, 10);
  // With a clear brush, Rectangle draws only its frame. Had PaintGradient left a solid brush
  // behind, the rectangle below would be filled and the gradient gone from (5, 2).
  s.c.GetBrush().SetStyle(ui::BrushStyle::Clear);
  PaintGradient(s.c, RECT{0, 0, 10, 10}, gsSplit, kBlack, kRed);
  s.c.GetPen().SetColor(kRed);
  s.c.Rectangle(RECT{0, 0, 10, 10});
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_NE(s.At(5, 2), kWhite);  // still the gradient inside: the brush stayed clear
  EXPECT_NE(s.At(5, 2), kRed);
}

TEST(DrawArrow, DownArrowOfSizeOne) {
  // Size 1 gives rows of 9, 7, 5, 3 and 1 pixels. The centre is 20 / 2 = 10 both ways, so the base
  // spans columns 6 to 14 and the apex is in column 10.
  Surface s(20, 20);
  DrawArrow(s.c, RECT{0, 0, 20, 20}, adDown, 1);  // centre (10, 10)
  const std::vector<std::string> expected = {
      "....................",  // row 8
      "......xxxxxxxxx.....",  // base at Cy - 1
      ".......xxxxxxx......",
      "........xxxxx.......",
      ".........xxx........",
      "..........x.........",  // apex at Cy + 3
      "....................",
  };
  EXPECT_EQ(s.Picture(8, 14, kBlack), expected);
}

TEST(DrawArrow, LeftAndRightPointTheOtherWay) {
  // Size 0 gives four columns of 7, 5, 3 and 1 pixels. The two arrows mirror each other about
  // column 6: the right one has its tip in column 8, the left one in column 4.
  Surface right(12, 12), left(12, 12);
  DrawArrow(right.c, RECT{0, 0, 12, 12}, adRight, 0);  // centre (6, 6): 4 columns
  DrawArrow(left.c, RECT{0, 0, 12, 12}, 9, 0);           // above adRight: left
  EXPECT_EQ(right.Picture(2, 10, kBlack), (std::vector<std::string>{
                                              "............",
                                              ".....x......",
                                              ".....xx.....",
                                              ".....xxx....",
                                              ".....xxxx...",
                                              ".....xxx....",
                                              ".....xx.....",
                                              ".....x......",
                                              "............",
                                          }));
  EXPECT_EQ(left.Picture(2, 10, kBlack), (std::vector<std::string>{
                                             "............",
                                             ".......x....",
                                             "......xx....",
                                             ".....xxx....",
                                             "....xxxx....",
                                             ".....xxx....",
                                             "......xx....",
                                             ".......x....",
                                             "............",
                                         }));
}

TEST(DrawCheckMark, TickPixels) {
  // Seven columns, 2 to 8, have three pixels each. Their top rows go 4, 5, 6 down to the foot in
  // column 4, then 5, 4, 3, 2 up to the right.
  Surface s(13, 13);
  DrawCheckMark(s.c, RECT{0, 0, 13, 13});
  const std::vector<std::string> expected = {
      ".............",  // row 1
      "........x....",
      ".......xx....",
      "..x...xxx....",
      "..xx.xxx.....",
      "..xxxxx......",
      "...xxx.......",
      "....x........",
      ".............",
  };
  EXPECT_EQ(s.Picture(1, 9, kBlack), expected);
}

TEST(PaintArrowButton, ColoursFollowTheStateAndTheCurrentScheme) {
  const TQzArrowBtnColors& d = CurrentSkinColors().ArrowBtn;
  const RECT rect{0, 0, 17, 21};  // centre (8, 10): apex of a size-1 down arrow at (8, 13)
  // The disabled case is also hot and pressed, so it shows that disabled wins over both, with a
  // flat face and its own border and mark.
  struct Case {
    const char* name;
    bool enabled, hot, pressed;
    Color border, mark, faceFrom, faceTo;
    int faceStyle;
  } cases[] = {
      {"normal", true, false, false, d.Border, d.Mark, d.Light, d.Face, gsSplit},
      {"hot", true, true, false, d.BorderOn, d.Mark, d.LightOn, d.FaceOn, gsSplit},
      {"pressed wins over hot", true, true, true, d.BorderPress, d.Mark, d.LightPress, d.FacePress, gsSplit},
      {"disabled", false, true, true, d.BorderDisable, d.MarkDisable, d.FaceDisable, d.FaceDisable, gsVertical},
  };
  for (const auto& c : cases) {
    Surface s(17, 21), face(17, 21);
    PaintArrowButton(s.c, rect, c.enabled, c.hot, c.pressed, adDown, 1);
    // The expected face is laid over the whole rectangle, not inside the border, so its 21 rows
    // split at the same place: rows 0 to 10 above, 11 to 20 below. Column 2 lies between the
    // border and the arrow, whose base starts at column 4.
    PaintGradient(face.c, rect, c.faceStyle, c.faceFrom, c.faceTo);
    EXPECT_EQ(s.At(0, 0), c.border) << c.name;
    EXPECT_EQ(s.At(16, 20), c.border) << c.name;
    EXPECT_EQ(s.At(8, 13), c.mark) << c.name;
    EXPECT_EQ(s.At(4, 9), c.mark) << c.name;  // base row, left end
    for (int y : {1, 5, 10, 11, 15, 19}) EXPECT_EQ(s.At(2, y), face.At(2, y)) << c.name << " row " << y;
  }

  TQzSkinColors custom;
  custom.ArrowBtn.Border = kRed;
  custom.ArrowBtn.Mark = kFuchsia;
  SkinColors = &custom;
  Surface s(17, 21);
  PaintArrowButton(s.c, rect, true, false, false, adDown, 1);
  // Put back at once, before the checks: custom is a local, and the pointer must not outlast it.
  SkinColors = nullptr;
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(8, 13), kFuchsia);
}

TEST(DrawGlyphAndText, GlyphLeavesOutItsTransparentColour) {
  Surface s(40, 20);
  Bitmap glyph(8, 8);
  glyph.GetCanvas().GetBrush().SetColor(kFuchsia);  // bottom-left pixel: the transparent colour
  glyph.GetCanvas().FillRect(RECT{0, 0, 8, 8});
  glyph.GetCanvas().GetBrush().SetColor(kRed);
  glyph.GetCanvas().FillRect(RECT{2, 2, 6, 6});
  s.c.GetBrush().SetStyle(ui::BrushStyle::Clear);
  DrawGlyphAndText(s.c, RECT{0, 0, 40, 20}, glyph, L"", 4, 0, false, true);
  // Glyph at ((40 - 8) / 2, (20 - 8) / 2) = (16, 6): red square at 18..21, 8..11.
  const std::vector<std::string> expected = {
      "........................................",
      "..................xxxx..................",
      "..................xxxx..................",
      "..................xxxx..................",
      "..................xxxx..................",
      "........................................",
  };
  EXPECT_EQ(s.Picture(7, 12, kRed), expected);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NE(s.At(x, y), kFuchsia) << x << "," << y;

  Surface pressed(40, 20);
  pressed.c.GetBrush().SetStyle(ui::BrushStyle::Clear);
  // Pressed moves the glyph one pixel right and down: the red square is now at 19 to 22 and 9 to
  // 12, so its former corner (18, 8) is bare.
  DrawGlyphAndText(pressed.c, RECT{0, 0, 40, 20}, glyph, L"", 4, 0, true, true);
  EXPECT_EQ(pressed.At(18, 8), kWhite);
  EXPECT_EQ(pressed.At(19, 9), kRed);
  EXPECT_EQ(pressed.At(22, 12), kRed);
}

// Columns of `s` holding black text pixels.
std::vector<int> InkColumns(const Surface& s, int top, int bottom) {
  // Columns come in rising order and once each, so front and back are the ends of the text. Only
  // pure black counts; smoothed edge pixels are passed over.
  std::vector<int> columns;
  for (int x = 0; x < s.bmp.GetWidth(); ++x) {
    for (int y = top; y < bottom; ++y) {
      if (s.At(x, y) == kBlack) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

TEST(DrawGlyphAndText, LongCaptionIsCutWithAnEllipsisThreePixelsInside) {
  Surface s(60, 20);
  s.c.GetFont().SetColor(kBlack);
  s.c.GetBrush().SetStyle(ui::BrushStyle::Clear);
  const std::wstring caption = L"HHHHHHHHHHHHHHHHHHHH";
  ASSERT_GT(DrawTextWidth(s.c, caption), 60);
  Bitmap none;
  DrawGlyphAndText(s.c, RECT{0, 0, 60, 20}, none, caption, 4, 0, false, true);
  const auto ink = InkColumns(s, 0, 20);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.front(), 3);
  EXPECT_LT(ink.back(), 57);
  // An H has full-height strokes; a dot of the ellipsis is only one or two
  // pixels high, low on the line.
  int top = 20, bottom = -1, lastTop = 20, lastBottom = -1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (s.At(x, y) != kBlack) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // The last inked column is measured by itself: it must be a low dot, at most two rows high,
      // and not the stroke of a cut H.
      if (x == ink.back()) lastTop = std::min(lastTop, y), lastBottom = std::max(lastBottom, y);
    }
  }
  EXPECT_LE(lastBottom - lastTop, 1) << "the last column is not a dot";
  EXPECT_GE(lastTop, (top + bottom) / 2) << "the dot is not on the base line";
}

TEST(DrawGlyphAndText, CaptionWithoutGlyphIsCentredAlone) {
  auto draw = [](int spacing) {
    // Kept on the heap because a Surface refers to its own bitmap and should not be copied or
    // moved.
    auto s = std::make_unique<Surface>(80, 20);
    s->c.GetFont().SetColor(kBlack);
    s->c.GetBrush().SetStyle(ui::BrushStyle::Clear);
    Bitmap none;
    DrawGlyphAndText(s->c, RECT{0, 0, 80, 20}, none, L"HH", spacing, 0, false, true);
    return s;
  };
  const auto spaced = draw(30);
  const auto plain = draw(0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(spaced->At(x, y), plain->At(x, y)) << "spacing was not dropped";
  // The caption's box is centred: (80 - (width + 1)) div 2.
  const int width = DrawTextWidth(spaced->c, L"HH");
  const auto ink = InkColumns(*spaced, 0, 20);
  ASSERT_FALSE(ink.empty());
  // For a width of 17 this is (80 - 18) / 2 = 31, and the ink may then run from 30 to 48.
  const int left = (80 - (width + 1)) / 2;
  EXPECT_GE(ink.front(), left - 1) << width;
  EXPECT_LE(ink.back(), left + width) << width;
}

TEST(DrawTextWidth, MeasuresAsDrawTextDoes) {
  Surface s(10, 10);
  EXPECT_EQ(DrawTextWidth(s.c, L""), 0);
  EXPECT_EQ(DrawTextWidth(s.c, L"Avançar"), s.c.TextWidth(L"Avançar"));
  EXPECT_GT(DrawTextWidth(s.c, L"WW"), DrawTextWidth(s.c, L"W"));
  EXPECT_EQ(s.At(0, 0), kWhite);
}

TEST(GrayColor, WhiteBlackAndSystemColours) {
  // 255 + 20 is more than a channel can hold; the expected 246 is neither a wrapped value nor 255.
  EXPECT_EQ(GrayColor(kWhite, 20), Gray(246));
  EXPECT_EQ(GrayColor(kBlack, 20), Gray(20));
  EXPECT_EQ(GrayColor(kRed, 20), Gray(105));
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const int v = (GetRValue(face) + GetGValue(face) + GetBValue(face)) / 3;
  EXPECT_EQ(GrayColor(0xFF00000F, 0), Gray(v));  // resolved, not read as its raw bytes
}

TEST(GrayBitmap, EveryPixelBecomesItsGrey) {
  Bitmap bmp(4, 2);
  const Color source[2][4] = {{kRed, kRed, MakeRgb(30, 60, 91), kRed}, {kWhite, kBlack, kBlack, kWhite}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) bmp.SetPixel(x, y, source[y][x]);
  GrayBitmap(bmp, 20);
  // (30 + 60 + 91) / 3 is 60 once truncated, and 20 more makes 80.
  const int expected[2][4] = {{105, 105, 80, 105}, {246, 20, 20, 246}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bmp.GetPixel(x, y), Gray(expected[y][x])) << x << "," << y;
}

}  // namespace
}  // namespace qrl
