/*
 * Checks bitmaps and image lists by writing known pixels and reading them back after a resize, a
 * canvas drawing, a trip through a file or a masked draw. Colours that should be left out or
 * replaced are chosen to differ from the picture, so a wrong pixel shows directly. The last test
 * looks at ownership instead: a list attached as shared must outlive its wrapper.
 */
#include "ui/common_controls.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/image_list.h"

#include <gtest/gtest.h>

#include <string>

namespace qrl::ui {
namespace {

// GetTempPathW returns a folder that already ends in a backslash, so the name is appended as it
// is.
std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessSet) {
  Bitmap b(5, 4);
  // The bitmap is 4 rows high, so the bottom-left pixel is (0, 3). The blue one at (0, 0) catches
  // a mix-up of top and bottom.
  b.SetPixel(0, 3, clRed);
  b.SetPixel(0, 0, clBlue);
  EXPECT_EQ(b.GetTransparentColor(), clRed);
  b.SetPixel(0, 3, clLime);
  EXPECT_EQ(b.GetTransparentColor(), clLime) << "follows the picture";
  b.SetTransparentColor(clFuchsia);
  EXPECT_EQ(b.GetTransparentColor(), clFuchsia);
  b.ResetTransparentColor();
  EXPECT_EQ(b.GetTransparentColor(), clLime);
}

TEST(Bitmap, PixelsSurviveResizeAndCanvasDrawing) {
  for (PixelFormat f : {PixelFormat::Bits24, PixelFormat::Bits32}) {
    Bitmap b(3, 3, f);
    b.GetCanvas().GetBrush().SetColor(0x123456);
    b.GetCanvas().FillRect(RECT{0, 0, 3, 3});
    b.SetPixel(2, 2, 0xABCDEF);
    EXPECT_EQ(b.GetPixel(0, 0), 0x123456u);
    // Growing from 3 x 3 to 5 x 4 keeps the old pixels at their places and leaves the new ones
    // black. Column 5 lies just outside, and reading there yields clNone.
    b.SetSize(5, 4);
    EXPECT_EQ(b.GetPixel(2, 2), 0xABCDEFu);
    EXPECT_EQ(b.GetPixel(4, 3), clBlack);
    EXPECT_EQ(b.GetPixel(5, 0), clNone);
    // The canvas still draws on the new surface.
    b.GetCanvas().SetPixel(4, 3, clRed);
    EXPECT_EQ(b.GetPixel(4, 3), clRed);
  }
}

TEST(Bitmap, SavedFileLoadsBackWithTheSamePixels) {
  // Seven pixels of 3 bytes make 21 bytes, and BMP rows are padded to a multiple of 4, here 24. An
  // odd width like this exposes errors in the row length.
  Bitmap b(7, 5, PixelFormat::Bits24);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) b.SetPixel(x, y, MakeRgb(x * 30, y * 50, 7));
  std::wstring path = TempPath(L"qrl_bitmap_roundtrip.bmp");
  ASSERT_TRUE(b.SaveToFile(path));
  Bitmap c;
  ASSERT_TRUE(c.LoadFromFile(path));
  ASSERT_EQ(c.GetWidth(), 7);
  ASSERT_EQ(c.GetHeight(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(c.GetPixel(x, y), MakeRgb(x * 30, y * 50, 7)) << x << "," << y;
  ::DeleteFileW(path.c_str());
  EXPECT_FALSE(c.LoadFromResource(nullptr, L"NO_SUCH_BITMAP"));
}

TEST(ImageList, DrawsMaskedImagesAndGivesThemBack) {
  ImageList list(4, 4);
  Bitmap pic(4, 4);
  pic.GetCanvas().GetBrush().SetColor(clFuchsia);
  pic.GetCanvas().FillRect(RECT{0, 0, 4, 4});
  pic.SetPixel(2, 1, clBlue);
  ASSERT_EQ(list.AddMasked(pic, clFuchsia), 0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetWidth(), 4);
  EXPECT_EQ(list.GetHeight(), 4);

  Bitmap target(10, 10);
  target.GetCanvas().GetBrush().SetColor(clWhite);
  target.GetCanvas().FillRect(RECT{0, 0, 10, 10});
  // The image is placed at (3, 3), so its blue pixel (2, 1) lands on (5, 4). Index 1 fails further
  // down because the only image has index 0.
  ASSERT_TRUE(list.Draw(target.GetCanvas(), 3, 3, 0));
  EXPECT_EQ(target.GetPixel(5, 4), clBlue);
  EXPECT_EQ(target.GetPixel(3, 3), clWhite) << "masked pixel left out";
  EXPECT_FALSE(list.Draw(target.GetCanvas(), 0, 0, 1));

  Bitmap back;
  // The masked pixels come back in the colour passed here, not in the fuchsia they were added
  // with.
  ASSERT_TRUE(list.GetBitmap(0, back, clYellow));
  EXPECT_EQ(back.GetPixel(2, 1), clBlue);
  EXPECT_EQ(back.GetPixel(0, 0), clYellow);
}

TEST(ImageList, SharedListIsNeverDestroyed) {
  const CommonControlsLibrary& comctl = CommonControls();
  HIMAGELIST raw = comctl.ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  {
    ImageList shared;
    // The second argument marks the handle as borrowed. The wrapper must not destroy it, so the
    // test does so at the end.
    shared.Attach(raw, true);
    EXPECT_EQ(shared.GetWidth(), 8);
  }
  int w = 0, h = 0;
  EXPECT_TRUE(comctl.ImageList_GetIconSize(raw, &w, &h)) << "the borrowed list must still exist";
  EXPECT_TRUE(comctl.ImageList_Destroy(raw));
}

}  // namespace
}  // namespace qrl::ui
