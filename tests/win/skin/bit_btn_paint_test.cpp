// Pixels of skinned bit buttons: which glyph cell shows in which state.
#include "win/skin/skin_test_support.h"
#include "ui/controls/bit_btn.h"
#include "ui/gdi/bitmap.h"

namespace qrl::test {
namespace {

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kYellow = 0x00FFFF;
constexpr Color kFuchsia = 0xFF00FF;

// A glyph of `cells` 16 x 16 cells in red, green, blue and yellow, each with
// its bottom-left pixel in the transparent fuchsia.
void MakeGlyph(ui::Bitmap& glyph, int cells) {
  const Color colours[] = {kRed, kGreen, kBlue, kYellow};
  glyph.SetSize(16 * cells, 16);
  for (int i = 0; i < cells; ++i) {
    glyph.GetCanvas().GetBrush().SetColor(colours[i]);
    glyph.GetCanvas().FillRect(RECT{16 * i, 0, 16 * (i + 1), 16});
    glyph.SetPixel(16 * i, 15, kFuchsia);
  }
}

TEST_F(SkinTest, BitBtnShowsTheGlyphCellOfItsState) {
  struct Case {
    int cells;
    bool enabled;
    bool down;
    Color shown;
  } cases[] = {
      {1, false, false, kRed},  {1, true, true, kRed},    {2, false, false, kGreen}, {2, true, true, kRed},
      {3, true, true, kBlue},   {3, false, false, kGreen}, {4, true, false, kRed},
  };
  std::vector<ui::BitBtn*> buttons;
  int top = 5;
  for (const Case& k : cases) {
    auto* b = new ui::BitBtn(form);
    b->SetParent(form);
    b->SetBounds(10, top, 100, 28);
    ui::Bitmap glyph;
    MakeGlyph(glyph, k.cells);
    b->SetGlyph(glyph);
    b->SetNumGlyphs(k.cells);
    b->SetEnabled(k.enabled);
    buttons.push_back(b);
    top += 32;
  }
  ShowSkinned();
  for (size_t i = 0; i < buttons.size(); ++i) {
    ui::BitBtn& b = *buttons[i];
    if (cases[i].down) b.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 14));
    // Without a caption the glyph alone is centred.
    EXPECT_EQ(ClientPixel(b, 50, 14), cases[i].shown) << "case " << i;
    EXPECT_EQ(ClientPixel(b, 0, 0), cases[i].enabled ? colors().Button.Border : colors().Button.BorderDisable);
    if (cases[i].down) {
      b.Perform(WM_LBUTTONUP, 0, MAKELPARAM(50, 14));
      ::ReleaseCapture();
    }
  }
}

}  // namespace
}  // namespace qrl::test
