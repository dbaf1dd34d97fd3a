// Bit buttons: stock kinds, form-file properties and the glyph cell each
// state shows when the button paints itself.
#include <gtest/gtest.h>

#include "win/ui/controls/controls_support.h"
#include "ui/controls/bit_btn.h"

namespace qrl::ui::test {
namespace {

// Checks a bit button from its properties to its pixels. Stock kinds are tried on bare buttons and
// through form text, where stored properties must win over what the kind brings. The rule that
// picks a glyph cell is first tested alone as a static function, then again by painting a button
// into a bitmap with Snapshot and reading single pixels. The last test sends the Escape dialog key
// straight to a button and follows the result to its form.
class BitBtnTest : public UiTest {};

TEST_F(BitBtnTest, StockKindsSetCaptionResultAndCancel) {
  struct Case {
    BitBtnKind kind;
    const wchar_t* caption;
    ModalResult result;
    bool cancel;
  };
  // Caption, modal result and the cancel flag all follow from the kind. No is a cancel button as
  // well as Cancel, while Close and Help carry mrNone and so no result of their own.
  const Case cases[] = {
      {BitBtnKind::OK, L"&OK", mrOk, false},          {BitBtnKind::Cancel, L"&Cancelar", mrCancel, true},
      {BitBtnKind::Yes, L"&Sim", mrYes, false},        {BitBtnKind::No, L"&N\u00E3o", mrNo, true},
      {BitBtnKind::Abort, L"&Abortar", mrAbort, false}, {BitBtnKind::Retry, L"&Repetir", mrRetry, false},
      {BitBtnKind::Ignore, L"&Ignorar", mrIgnore, false}, {BitBtnKind::All, L"&Todos", mrAll, false},
      {BitBtnKind::Help, L"A&juda", mrNone, false},     {BitBtnKind::Close, L"&Fechar", mrNone, false},
  };
  for (const Case& c : cases) {
    // A fresh button for each kind, so nothing set by the previous kind can hide a value that
    // SetKind failed to set.
    BitBtn b(nullptr);
    b.SetKind(c.kind);
    EXPECT_EQ(b.Caption(), c.caption);
    EXPECT_EQ(b.GetModalResult(), c.result) << b.Caption();
    EXPECT_EQ(b.Cancel(), c.cancel) << b.Caption();
    EXPECT_FALSE(b.Default()) << "a stock kind never makes a default button";
  }
  // The cancel behaviour of a stock kind can be switched off afterwards.
  BitBtn b(nullptr);
  // SetCancel changes the flag alone: the modal result that came with the kind stays.
  b.SetKind(BitBtnKind::Cancel);
  b.SetCancel(false);
  EXPECT_FALSE(b.Cancel());
  EXPECT_EQ(b.GetModalResult(), mrCancel);
}

TEST_F(BitBtnTest, FormFileKeepsItsCaptionAndSetsLayout) {
  // BtnA stores a caption and Cancel = False that contradict bkCancel, and a NumGlyphs outside the
  // range. BtnB stores only its kind, so it shows the stock values and the defaults of Spacing and
  // Margin.
  auto f = FormFromText(LR"(object F: TForm
  object BtnA: TBitBtn
    Caption = 'Sair'
    Kind = bkCancel
    Cancel = False
    Layout = blGlyphTop
    Spacing = 7
    Margin = 2
    NumGlyphs = 9
  end
  object BtnB: TBitBtn
    Left = 90
    Kind = bkNo
  end
end
)");
  auto& a = Find<BitBtn>(*f, L"BtnA");
  EXPECT_EQ(a.Caption(), L"Sair") << "a stored caption wins over the stock one";
  EXPECT_FALSE(a.Cancel());
  EXPECT_EQ(a.GetModalResult(), mrCancel);
  EXPECT_EQ(a.Layout(), ButtonLayout::GlyphTop);
  EXPECT_EQ(a.Spacing(), 7);
  EXPECT_EQ(a.Margin(), 2);
  EXPECT_EQ(a.NumGlyphs(), 4) << "cells are kept within 1..4";
  auto& b = Find<BitBtn>(*f, L"BtnB");
  EXPECT_EQ(b.Caption(), L"&N\u00E3o");
  EXPECT_TRUE(b.Cancel());
  // Button types are numbers sharing one field, not separate bits, so the field is masked out and
  // compared as a whole.
  EXPECT_EQ(::GetWindowLongW(b.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(b.Spacing(), 4) << "default kept";
  EXPECT_EQ(b.Margin(), -1);
  // BS_DEFPUSHBUTTON lives in the same type field as BS_OWNERDRAW, so marking the button as
  // default through the style would replace owner drawing.
  b.SetDefault(true);
  EXPECT_EQ(::GetWindowLongW(b.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "still owner-drawn when default";
  EXPECT_TRUE(errors.empty());
}

TEST_F(BitBtnTest, GlyphCellRule) {
  struct Case {
    int cells;
    bool enabled, down;
    int expected;
  };
  // Disabled is looked at before down: with 3 cells a disabled, pressed button takes cell 1, not
  // 2. Down takes cell 2 only if there are at least 3 cells, and whatever has no cell of its own
  // falls back to cell 0, as with 2 cells, enabled and down.
  const Case cases[] = {{1, false, true, 0}, {1, true, true, 0},  {2, false, false, 1}, {2, true, true, 0},
                        {3, true, true, 2},  {3, false, true, 1}, {4, true, false, 0},  {4, true, true, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(BitBtn::GlyphCell(c.cells, c.enabled, c.down), c.expected)
        << c.cells << " cells, enabled " << c.enabled << ", down " << c.down;
}

// The painted button shows the chosen cell: 8 x 8 cells in red, green, blue
// and yellow, centred on a 40 x 30 button without caption.
TEST_F(BitBtnTest, PaintedButtonShowsTheCellOfItsState) {
  auto f = FormFromText(L"object F: TForm\n  object Btn: TBitBtn\n    Width = 40\n    Height = 30\n  end\nend\n");
  auto& btn = Find<BitBtn>(*f, L"Btn");
  const Color colours[] = {clRed, clLime, clBlue, clYellow};
  struct Case {
    int cells;
    bool enabled, down;
    Color centre;
  };
  const Case cases[] = {{3, true, false, clRed}, {3, false, false, clLime}, {3, true, true, clBlue},
                        {4, true, true, clBlue}, {2, true, true, clRed},    {2, false, false, clLime},
                        {1, false, false, clRed}};
  // One button serves all cases, so each round sets glyph, cell count and enabled state anew and
  // ends by clearing the pressed state.
  for (const Case& c : cases) {
    Bitmap glyph(8 * c.cells, 8);
    for (int i = 0; i < c.cells; ++i) {
      // Cell i covers columns i * 8 up to but not including i * 8 + 8, so with 3 cells blue fills
      // columns 16 to 23.
      RECT r{i * 8, 0, i * 8 + 8, 8};
      glyph.GetCanvas().GetBrush().SetColor(colours[i]);
      glyph.GetCanvas().FillRect(r);
    }
    // Set to a colour that no cell uses. Otherwise the bottom-left pixel, here red, would decide
    // the transparent colour and the first cell would vanish.
    glyph.SetTransparentColor(clFuchsia);
    btn.SetGlyph(glyph);
    btn.SetNumGlyphs(c.cells);
    btn.SetEnabled(c.enabled);
    ::SendMessageW(btn.Handle(), BM_SETSTATE, c.down, 0);
    Bitmap shot;
    Snapshot(btn, shot);
    // A pressed picture moves one pixel right and down.
    int shift = c.down ? 1 : 0;
    // The cell's top left corner is at (16, 11), or (17, 12) when pressed.
    int x = (40 - 8) / 2 + shift, y = (30 - 8) / 2 + shift;
    const std::string what = std::to_string(c.cells) + " cells, enabled " + std::to_string(c.enabled) +
                             ", down " + std::to_string(c.down);
    // Two opposite corners of the cell are read, so a wrong offset or a cell cut short shows up as
    // well as a wrong colour.
    EXPECT_EQ(shot.GetPixel(x, y), c.centre) << what;
    EXPECT_EQ(shot.GetPixel(x + 7, y + 7), c.centre) << what;
    EXPECT_NE(shot.GetPixel(x - 1, y + 4), c.centre) << what << ": the cell is 8 wide";
    EXPECT_NE(shot.GetPixel(x + 8, y + 4), c.centre) << what << ": the cell is 8 wide";
    ::SendMessageW(btn.Handle(), BM_SETSTATE, FALSE, 0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(BitBtnTest, TransparentColourLeavesTheFaceVisible) {
  auto f = FormFromText(L"object F: TForm\n  object Btn: TBitBtn\n    Width = 40\n    Height = 30\n  end\nend\n");
  auto& btn = Find<BitBtn>(*f, L"Btn");
  Bitmap glyph(8, 8);
  RECT all{0, 0, 8, 8};
  glyph.GetCanvas().GetBrush().SetColor(clFuchsia);
  glyph.GetCanvas().FillRect(all);
  glyph.SetPixel(3, 3, clBlue);  // bottom-left stays fuchsia: the transparent colour
  btn.SetGlyph(glyph);
  Bitmap shot;
  Snapshot(btn, shot);
  // The glyph starts at (16, 11), so its blue pixel (3, 3) is found at (19, 14), while the fuchsia
  // one at (1, 1) must let the button face through at (17, 12).
  EXPECT_EQ(shot.GetPixel(16 + 3, 11 + 3), clBlue);
  EXPECT_EQ(shot.GetPixel(16 + 1, 11 + 1), ColorToRGB(clBtnFace));
}

TEST_F(BitBtnTest, CancelKindAnswersEscapeAndSetsTheFormResult) {
  auto f = FormFromText(L"object F: TForm\n  object Btn: TBitBtn\n    Kind = bkNo\n  end\nend\n");
  auto& btn = Find<BitBtn>(*f, L"Btn");
  int clicks = 0;
  btn.OnClick = [&](Component*) { ++clicks; };
  // The return value tells whether the button took the key: 1 here, and 0 once Cancel is off, when
  // neither a click nor a new result may follow.
  EXPECT_EQ(btn.Perform(CM_DIALOGKEY, VK_ESCAPE), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f->GetModalResult(), mrNo);
  btn.SetCancel(false);
  EXPECT_EQ(btn.Perform(CM_DIALOGKEY, VK_ESCAPE), 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qrl::ui::test
