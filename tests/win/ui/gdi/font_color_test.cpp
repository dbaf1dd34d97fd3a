/*
 * Checks colour values and fonts against what Windows itself reports, through GetSysColor and
 * through GetObjectW on the font handle. Fonts are tested for three things that depend on each
 * other: the settings, the change notifications and the GDI handle made from the settings. A real
 * change notifies once, an equal value not at all, and a change of colour alone keeps the handle.
 */
#include "ui/gdi/color.h"
#include "ui/gdi/font.h"

#include <gtest/gtest.h>

namespace qrl::ui {
namespace {

TEST(Color, SystemColoursResolveThroughGetSysColor) {
  const int indexes[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_BTNSHADOW, COLOR_GRAYTEXT};
  for (int i : indexes) EXPECT_EQ(ColorToRGB(SystemColor(i)), ::GetSysColor(i)) << i;
  // A system colour is its GetSysColor index under a high byte of FF: COLOR_BTNFACE is 15, hence
  // 0F, and COLOR_WINDOW is 5.
  EXPECT_EQ(clBtnFace, 0xFF00000Fu);
  EXPECT_EQ(clWindow, 0xFF000005u);
}

TEST(Color, PlainColoursKeepTheirChannels) {
  EXPECT_EQ(ColorToRGB(0xC39D75), 0xC39D75u);
  EXPECT_EQ(ColorToRGB(clWhite), 0xFFFFFFu);
  // GDI keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
  // notation. In the same way 219, 226, 230 are DB, E2, E6 and read E6E2DB.
  EXPECT_EQ(RedOf(0xC39D75), 0x75);
  EXPECT_EQ(GreenOf(0xC39D75), 0x9D);
  EXPECT_EQ(BlueOf(0xC39D75), 0xC3);
  EXPECT_EQ(MakeRgb(219, 226, 230), 0xE6E2DBu);
  EXPECT_FALSE(IsSystemColor(clNone));
  EXPECT_EQ(ColorToRGB(clNone) >> 24, 0u) << "high byte must never reach GDI";
}

TEST(Font, SizeAndHeightConvertAt96Dpi) {
  struct Case { int size, height; };
  // The height is the size times 96 / 72, rounded and negative: 8 gives 10.67 and so -11, 10 gives
  // 13.33 and so -13. Back again, 11 * 72 / 96 is 8.25, which rounds to 8.
  const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {24, -32}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontHeightFromSize(c.size), c.height) << c.size;
    EXPECT_EQ(FontSizeFromHeight(c.height), c.size) << c.height;
  }
  Font f;
  f.SetSize(10);
  EXPECT_EQ(f.GetHeight(), -13);
  f.SetHeight(-16);
  EXPECT_EQ(f.GetSize(), 12);
}

TEST(Font, ChangesNotifyOnceAndRecreateTheHandle) {
  Font f;
  int changes = 0;
  f.SetOnChange([&] { ++changes; });
  HFONT before = f.Handle();
  LOGFONTW lf{};
  ASSERT_EQ(::GetObjectW(before, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -11);

  f.SetHeight(-20);
  f.SetHeight(-20);  // unchanged: no notification
  f.SetStyle(fsBold | fsUnderline);
  EXPECT_EQ(changes, 2);
  // The handle is asked for again, since the one fetched before the changes no longer describes
  // this font.
  ASSERT_EQ(::GetObjectW(f.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_FALSE(lf.lfItalic);

  Font other;
  other.SetName(L"Courier New");
  other.SetPitch(FontPitch::Fixed);
  other.SetColor(clRed);
  // Name, pitch and colour all change, yet the count rises by one only. The bold and underline set
  // before are replaced as well.
  f.Assign(other);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(f.GetName(), L"Courier New");
  EXPECT_EQ(f.GetColor(), clRed);
  EXPECT_EQ(f.GetPitch(), FontPitch::Fixed);
  EXPECT_EQ(f.GetStyle(), 0);
}

// Canvases take their control's font before every painting: the same font
// keeps its handle, and the colour, which is no part of it, never drops it.
TEST(Font, SameFontKeepsItsHandleAndItsColourFollows) {
  Font f;
  int changes = 0;
  f.SetOnChange([&] { ++changes; });
  const HFONT handle = f.Handle();
  Font same;
  // Both fonts still have their default settings, so the assignment changes nothing.
  f.Assign(same);
  EXPECT_EQ(changes, 0);
  same.SetColor(clBlue);
  f.Assign(same);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.GetColor(), clBlue);
  f.SetColor(clRed);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.Handle(), handle);
  LOGFONTW lf{};
  // An equal handle value alone would not prove much, so GDI is asked whether it still refers to a
  // font.
  ASSERT_EQ(::GetObjectW(handle, sizeof(lf), &lf), static_cast<int>(sizeof(lf))) << "still a live font";

  Font bold;
  bold.SetStyle(fsBold);
  f.Assign(bold);
  EXPECT_EQ(changes, 3);
  ASSERT_EQ(::GetObjectW(f.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfWeight, FW_BOLD) << "a different font is made again";
  EXPECT_EQ(f.GetColor(), bold.GetColor());
}

TEST(Font, LogFontRoundTrip) {
  Font f;
  f.SetName(L"Arial");
  f.SetHeight(-14);
  f.SetStyle(fsItalic | fsStrikeOut);
  f.SetCharset(ANSI_CHARSET);
  // A LOGFONT has no colour field, so the colour is not part of this round trip.
  LOGFONTW lf = f.GetLogFont();
  Font g;
  g.AssignLogFont(lf);
  EXPECT_EQ(g.GetName(), L"Arial");
  EXPECT_EQ(g.GetHeight(), -14);
  EXPECT_EQ(g.GetStyle(), fsItalic | fsStrikeOut);
  EXPECT_EQ(g.GetCharset(), ANSI_CHARSET);
}

}  // namespace
}  // namespace qrl::ui
