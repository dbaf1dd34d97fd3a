// Pixel checks of the canvas on a real DIB.
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrl::ui {
namespace {

// A white 20 x 12 surface.
struct Surface {
  // The bitmap must be declared before the reference, because members are initialised in
  // declaration order and c is bound to the canvas of bmp.
  Bitmap bmp{20, 12};
  Canvas& c = bmp.GetCanvas();
  Surface() {
    c.GetBrush().SetColor(clWhite);
    c.FillRect(RECT{0, 0, 20, 12});
  }
  // Marks every pixel that differs from white: 'x'; else '.'.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < bmp.GetHeight(); ++y) {
      std::string row;
      for (int x = 0; x < bmp.GetWidth(); ++x) row += bmp.GetPixel(x, y) == clWhite ? '.' : 'x';
      rows.push_back(row);
    }
    return rows;
  }
};

// A pixel position and the colour it must have after drawing.
struct Probe {
  int x, y;
  Color expected;
};

TEST(Canvas, FillRectCoversLeftTopButNotRightBottom) {
  Surface s;
  s.c.GetBrush().SetColor(clRed);
  // Covers columns 2 to 5 and rows 3 to 4. The probes take the first and last covered pixels and
  // their neighbours just outside.
  s.c.FillRect(RECT{2, 3, 6, 5});
  const Probe probes[] = {{2, 3, clRed}, {5, 4, clRed}, {6, 4, clWhite}, {5, 5, clWhite}, {1, 3, clWhite}, {2, 2, clWhite}};
  for (const auto& p : probes) EXPECT_EQ(s.bmp.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrush) {
  Surface s;
  s.c.GetPen().SetColor(clRed);
  s.c.GetBrush().SetColor(clBlue);
  // The right and bottom edges are exclusive here too, so the outline runs along columns 2 and 7
  // and rows 2 and 5.
  s.c.Rectangle(2, 2, 8, 6);
  const Probe probes[] = {
      {2, 2, clRed},   {7, 2, clRed},   {2, 5, clRed},   {7, 5, clRed},  // corners on the last column and row inside
      {3, 3, clBlue},  {6, 4, clBlue},                                   // inside
      {8, 2, clWhite}, {2, 6, clWhite}, {8, 6, clWhite}, {1, 1, clWhite}};
  for (const auto& p : probes) EXPECT_EQ(s.bmp.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(Canvas, RectangleWithClearBrushLeavesInsideAlone) {
  Surface s;
  s.c.GetPen().SetColor(clRed);
  s.c.GetBrush().SetStyle(BrushStyle::Clear);
  s.c.Rectangle(RECT{2, 2, 8, 6});
  EXPECT_EQ(s.bmp.GetPixel(2, 2), clRed);
  EXPECT_EQ(s.bmp.GetPixel(4, 4), clWhite);
  // Back to solid after the clear brush was selected: the new brush is used.
  s.c.GetBrush().SetColor(clLime);
  // Setting a colour was enough to leave the clear style, with no SetStyle call in between.
  s.c.Rectangle(RECT{10, 2, 16, 6});
  EXPECT_EQ(s.bmp.GetPixel(12, 4), clLime);
}

TEST(Canvas, LineToLeavesTheEndPointOut) {
  Surface s;
  s.c.GetPen().SetColor(clBlack);
  s.c.MoveTo(1, 1);
  s.c.LineTo(6, 1);
  // Starts at (6, 1), the point the first line left out, so the corner is drawn once, by this
  // line. It stops at (6, 4).
  s.c.LineTo(6, 5);
  auto pic = s.Picture();
  EXPECT_EQ(pic[1].substr(0, 8), ".xxxxxx.");  // 1..5 from the first line, 6 starts the second
  EXPECT_EQ(s.bmp.GetPixel(6, 4), clBlack);
  EXPECT_EQ(s.bmp.GetPixel(6, 5), clWhite);
  // The pen position moves to the full end point even though that pixel is not drawn.
  POINT pos = s.c.GetPenPos();
  EXPECT_EQ(pos.x, 6);
  EXPECT_EQ(pos.y, 5);
}

TEST(Canvas, PenChangeAfterSelectionTakesEffect) {
  Surface s;
  s.c.GetPen().SetColor(clRed);
  s.c.MoveTo(0, 0);
  s.c.LineTo(5, 0);
  // The red pen has been used on the device context by now, so the change must lead to a new GDI
  // pen being selected before the next line.
  s.c.GetPen().SetColor(clGreen);
  s.c.GetPen().SetWidth(1);
  s.c.MoveTo(0, 1);
  s.c.LineTo(5, 1);
  s.c.GetPen().SetStyle(PenStyle::Clear);
  s.c.MoveTo(0, 2);
  // A clear pen still moves but paints nothing, so row 2 stays white.
  s.c.LineTo(5, 2);
  EXPECT_EQ(s.bmp.GetPixel(2, 0), clRed);
  EXPECT_EQ(s.bmp.GetPixel(2, 1), clGreen);
  EXPECT_EQ(s.bmp.GetPixel(2, 2), clWhite);
}

TEST(Canvas, PolygonIsFilledWithTheBrush) {
  Surface s;
  s.c.GetPen().SetColor(clBlue);
  s.c.GetBrush().SetColor(clRed);
  // The slanted side is where x + y is 10. The probe (9, 9) adds up to 18 and lies well outside,
  // while (2, 2) lies inside.
  const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  s.c.Polygon(tri);
  EXPECT_EQ(s.bmp.GetPixel(2, 2), clRed);   // inside
  EXPECT_EQ(s.bmp.GetPixel(9, 9), clWhite); // beyond the hypotenuse
  EXPECT_EQ(s.bmp.GetPixel(5, 0), clBlue);  // on the outline
}

TEST(Canvas, PolylineDrawsEverySegment) {
  Surface s;
  s.c.GetPen().SetColor(clBlack);
  const POINT pts[] = {{1, 1}, {1, 4}, {4, 4}};
  // The open line ends at (4, 4), and that last pixel is left out just as with LineTo.
  s.c.Polyline(pts);
  EXPECT_EQ(s.bmp.GetPixel(1, 2), clBlack);
  EXPECT_EQ(s.bmp.GetPixel(3, 4), clBlack);
  EXPECT_EQ(s.bmp.GetPixel(4, 4), clWhite);
}

TEST(Canvas, ReleasingABorrowedDcRestoresItsObjects) {
  // Declared outside the inner block so the device context outlives the canvas that borrows it and
  // can be inspected afterwards.
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  HGDIOBJ pen = ::GetCurrentObject(dc.get(), OBJ_PEN);
  HGDIOBJ brush = ::GetCurrentObject(dc.get(), OBJ_BRUSH);
  HGDIOBJ font = ::GetCurrentObject(dc.get(), OBJ_FONT);
  {
    Canvas c(dc.get());
    c.GetPen().SetColor(clRed);
    c.Rectangle(0, 0, 1, 1);
    // Measuring text makes the canvas select its own font, so there is something to restore. The
    // two checks that follow keep the test from passing when nothing was ever selected.
    c.TextWidth(L"abc");
    EXPECT_NE(::GetCurrentObject(dc.get(), OBJ_PEN), pen);
    EXPECT_NE(::GetCurrentObject(dc.get(), OBJ_FONT), font);
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen);
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), brush);
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font);
}

TEST(Canvas, OwnedDcIsReleasedOnce) {
  int released = 0;
  {
    Canvas c;
    // The canvas calls this function when it gives the handle up. The lambda holds released by
    // reference, so the counter has to be declared before the canvas's block.
    c.SetOwnedHandle(::CreateCompatibleDC(nullptr), [&](HDC dc) {
      ++released;
      ::DeleteDC(dc);
    });
    c.FillRect(RECT{0, 0, 1, 1});
  }
  EXPECT_EQ(released, 1);
}

TEST(Canvas, TextIsMeasuredAndDrawnInTheFontColour) {
  Surface s;
  s.c.GetFont().SetColor(clBlack);
  s.c.GetBrush().SetStyle(BrushStyle::Clear);
  int w1 = s.c.TextWidth(L"i");
  // Ten letters, so a width over five times that of one leaves plenty of room for rounding and
  // spacing.
  int w5 = s.c.TextWidth(L"iiiiiiiiii");
  EXPECT_GT(w1, 0);
  EXPECT_GT(w5, w1 * 5);
  EXPECT_GT(s.c.TextHeight(L"M"), 8);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only writes the size needed into r. As r starts at 0, its right edge is the text
  // width.
  s.c.DrawText(L"WWW", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.right, s.c.TextWidth(L"WWW"));
  EXPECT_EQ(s.bmp.GetPixel(0, 0), clWhite) << "DT_CALCRECT must not draw";
  s.c.TextOut(1, 0, L"W");
  // Counts only pixels of exactly clBlack, so blended edge pixels are ignored.
  int dark = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) dark += s.bmp.GetPixel(x, y) == clBlack;
  EXPECT_GT(dark, 3);
}

TEST(Canvas, DrawOfATransparentBitmapSkipsItsKeyColour) {
  Surface s;
  Bitmap pic(4, 4);
  pic.GetCanvas().GetBrush().SetColor(clLime);  // key: bottom-left pixel
  pic.GetCanvas().FillRect(RECT{0, 0, 4, 4});
  pic.SetPixel(1, 1, clRed);
  // No key colour was set, so it is the bottom-left pixel, which is lime. Drawn at (5, 5), the red
  // pixel (1, 1) lands on (6, 6), and the lime around it must leave the white surface alone.
  pic.SetTransparent(true);
  s.c.Draw(5, 5, pic);
  EXPECT_EQ(s.bmp.GetPixel(6, 6), clRed);
  EXPECT_EQ(s.bmp.GetPixel(5, 5), clWhite);
  pic.SetTransparent(false);
  s.c.Draw(10, 5, pic);
  EXPECT_EQ(s.bmp.GetPixel(10, 5), clLime);
}

TEST(Canvas, BrushCopyReplacesKeyWithBrushOrLeavesItOut) {
  Surface s;
  Bitmap pic(3, 3);
  pic.GetCanvas().GetBrush().SetColor(clLime);
  pic.GetCanvas().FillRect(RECT{0, 0, 3, 3});
  pic.SetPixel(1, 1, clRed);
  s.c.GetBrush().SetColor(clBlue);
  // With a solid brush the key pixels are painted in the brush colour. With the clear brush
  // further down they are skipped and the surface shows through.
  s.c.BrushCopy(RECT{0, 0, 3, 3}, pic, RECT{0, 0, 3, 3}, clLime);
  EXPECT_EQ(s.bmp.GetPixel(0, 0), clBlue);
  EXPECT_EQ(s.bmp.GetPixel(1, 1), clRed);
  s.c.GetBrush().SetStyle(BrushStyle::Clear);
  s.c.BrushCopy(RECT{5, 0, 8, 3}, pic, RECT{0, 0, 3, 3}, clLime);
  EXPECT_EQ(s.bmp.GetPixel(5, 0), clWhite);
  EXPECT_EQ(s.bmp.GetPixel(6, 1), clRed);
}

TEST(Canvas, CopyRectAndPixels) {
  Surface s;
  s.c.SetPixel(1, 1, clRed);
  EXPECT_EQ(s.c.GetPixel(1, 1), clRed);
  EXPECT_EQ(s.c.GetPixel(100, 100), clNone);
  Bitmap other(4, 4);
  // Source (1, 1) goes to (0, 0) and source (2, 2), still white, to (1, 1). The white pixel shows
  // that the copy reached beyond the first one.
  other.GetCanvas().CopyRect(RECT{0, 0, 2, 2}, s.c, RECT{1, 1, 3, 3});
  EXPECT_EQ(other.GetPixel(0, 0), clRed);
  EXPECT_EQ(other.GetPixel(1, 1), clWhite);
}

}  // namespace
}  // namespace qrl::ui
