// Menus under the skin: the set-up of a form's menus, the sizes of skinned
// items, and the pixels they paint, on the real menu bar and through the
// platform's draw message into bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "win/ui/menus/menu_fixture.h"
#include "skin/menu_painter.h"
#include "skin/primitives.h"
#include "ui/gdi/image_list.h"
#include "win/skin/skin_test_support.h"

namespace qrl::test {
namespace {

using MeasureFn = void (*)(ui::Component*, ui::Canvas&, int&, int&);
using DrawFn = void (*)(ui::Component*, ui::Canvas&, const RECT&, unsigned);

// Both handlers must be the skin's, and each must be stored as a plain function pointer: target
// gives null for an empty handler and for a lambda.
bool HasSkinHandlers(const ui::MenuItem& item) {
  const MeasureFn* m = item.OnMeasureItem.target<MeasureFn>();
  const DrawFn* d = item.OnAdvancedDrawItem.target<DrawFn>();
  return m && *m == &TQzSkinPlus::MenuMeasureItem && d && *d == &TQzSkinPlus::MenuAdvancedDrawItem;
}

// TRUE makes the number a position and not a command id, so separators and items that open a
// sub-menu can be asked for too. A failed call gives false, like a missing flag.
bool IsOwnerDrawn(HMENU menu, UINT position) {
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_FTYPE;
  return ::GetMenuItemInfoW(menu, position, TRUE, &mii) && (mii.fType & MFT_OWNERDRAW);
}

// The form's whole window as its window DC shows it, saved next to the test
// program for a look at the bar.
void SaveWindowShot(ui::Form& f, const std::wstring& name) {
  RECT r;
  ::GetWindowRect(f.Handle(), &r);
  ui::Bitmap bmp(r.right - r.left, r.bottom - r.top);
  // The menu bar lies outside the client area, so only a window DC shows it. Its (0, 0) is the
  // window's corner, like the bitmap's.
  HDC dc = ::GetWindowDC(f.Handle());
  ::BitBlt(bmp.GetCanvas().GetHandle(), 0, 0, bmp.GetWidth(), bmp.GetHeight(), dc, 0, 0, SRCCOPY);
  ::ReleaseDC(f.Handle(), dc);
  wchar_t module[MAX_PATH];
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring dir = module;
  bmp.SaveToFile(dir.substr(0, dir.find_last_of(L"\\/")) + L"\\" + name + L".bmp");
}

// The skin's own gradient of rect on a bitmap of the given size: what an item
// face must show there (the gradient itself is proved by the primitive tests).
std::unique_ptr<ui::Bitmap> Expected(int width, int height, RECT rect, int style, Color from, Color to) {
  auto bmp = std::make_unique<ui::Bitmap>(width, height);
  // GDI may keep drawing calls in a batch; the flush after this one puts the gradient into the
  // bitmap before a caller reads pixels.
  PaintGradient(bmp->GetCanvas(), rect, style, from, to);
  ::GdiFlush();
  return bmp;
}

// Holds the same menus twice: parts on the base class's form, which the skin works on, and
// plain_parts on a form it does not reach. Size tests subtract one from the other, so text widths
// cancel out and the skin's share remains.
class MenuSkinTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    parts.Load(*form);
  }
  void TearDown() override {
    // The plain form goes before the base class is taken down; plain_parts is of no use after
    // this.
    plain.reset();
    SkinTest::TearDown();
  }
  // The same form, not owned by the application, so the skin never sees it.
  MenuFormParts& Plain() {
    // Built on the first call and then kept, so settings made through one call still hold in the
    // next. A test that uses plain directly must have called this before, as it is null until
    // then.
    if (!plain) {
      plain = std::make_unique<ui::Form>(nullptr);
      plain_parts.Load(*plain);
    }
    return plain_parts;
  }
  // A 16 by 16 picture: a red 8 by 8 square on the list's transparent white.
  void GiveImages() {
    ui::Bitmap pic(16, 16);
    ui::Canvas& c = pic.GetCanvas();
    c.GetBrush().SetColor(ui::clWhite);
    c.FillRect(RECT{0, 0, 16, 16});
    c.GetBrush().SetColor(ui::clRed);
    c.FillRect(RECT{4, 4, 12, 12});
    // The first picture gets index 0, which the tests give to their items; a second call in one
    // test would get 1 and fail here.
    ASSERT_EQ(images.AddMasked(pic, ui::clWhite), 0);
    parts.MnuMain->SetImages(&images);
  }
  const TQzMenuItemColors& item() const { return colors().MenuItem; }
  const TQzMainMenuColors& bar() const { return colors().MainMenu; }

  MenuFormParts parts;
  MenuFormParts plain_parts;
  std::unique_ptr<ui::Form> plain;
  ui::ImageList images{16, 16};
};

TEST_F(MenuSkinTest, QueuedFormGetsOwnerDrawnMenusWithTheSkinsHandlersOnEveryItem) {
  // Nothing here calls InitMenus. The form waits in the queue until the main window is woken and
  // messages are pumped, and the menus are checked after that.
  ASSERT_FALSE(skin->FormMenuQueue().empty()) << "the form was queued when it was created";
  ui::GetApplication().WakeMainWindow();
  PumpFor(100);
  EXPECT_TRUE(skin->FormMenuQueue().empty());

  EXPECT_TRUE(parts.MnuMain->OwnerDraw());
  EXPECT_TRUE(parts.MnuPopup->OwnerDraw());
  for (ui::MenuItem* i : {parts.MniArquivo, parts.MniAbrir, parts.MniSalvar, parts.MniLinha, parts.MniAuto,
                          parts.MniOculto, parts.MniAjuda, parts.MniCopiar, parts.MniColar})
    EXPECT_TRUE(HasSkinHandlers(*i)) << std::string(i->Caption().begin(), i->Caption().end());
  EXPECT_EQ(parts.measured, 0);
  HMENU menuBar = parts.MnuMain->Handle();
  EXPECT_TRUE(IsOwnerDrawn(menuBar, 0));
  EXPECT_TRUE(IsOwnerDrawn(menuBar, 1));
  EXPECT_TRUE(IsOwnerDrawn(::GetSubMenu(menuBar, 0), 2)) << "separators too";
}

TEST_F(MenuSkinTest, MenuWhoseTagIsTheSkipTagIsLeftAlone) {
  // The tag must be set before InitMenus runs. MnuPopup, with the same number, is passed over
  // together with its items, while MnuMain is set up as usual.
  skin->SetSkipTag(5);
  parts.MnuPopup->SetTag(5);
  skin->InitMenus(form);
  EXPECT_TRUE(parts.MnuMain->OwnerDraw());
  EXPECT_FALSE(parts.MnuPopup->OwnerDraw());
  EXPECT_FALSE(parts.MniCopiar->OnAdvancedDrawItem);
  EXPECT_TRUE(HasSkinHandlers(*parts.MniAbrir));
}

TEST_F(MenuSkinTest, SkinnedItemsAreTallerAndWiderThanUnskinned) {
  GiveImages();
  parts.MniArquivo->SetImageIndex(0);
  Plain().MniArquivo->SetImageIndex(0);
  Plain().MniAuto->OnMeasureItem = nullptr;  // the skin replaces the form's own handler
  skin->InitMenus(form);
  struct Case {
    ui::MenuItem* skinned;
    ui::MenuItem* unskinned;
    int wider, taller;
  };
  // Drop-down and pop-up items gain 74 by 5 pixels, the separator included. Bar items keep their
  // height; only MniArquivo, which has a picture, gains 5 in width. Its plain twin has the index
  // but no image list.
  const Case cases[] = {
      {parts.MniAbrir, Plain().MniAbrir, 74, 5},    {parts.MniLinha, Plain().MniLinha, 74, 5},
      {parts.MniAuto, Plain().MniAuto, 74, 5},      {parts.MniCopiar, Plain().MniCopiar, 74, 5},
      {parts.MniAjuda, Plain().MniAjuda, 0, 0},     {parts.MniArquivo, Plain().MniArquivo, 5, 0},
  };
  for (const Case& c : cases) {
    const SIZE s = MeasureThroughForm(*form, *c.skinned);
    const SIZE u = MeasureThroughForm(*plain, *c.unskinned);
    EXPECT_EQ(s.cx - u.cx, c.wider) << std::string(c.skinned->Caption().begin(), c.skinned->Caption().end());
    EXPECT_EQ(s.cy - u.cy, c.taller) << std::string(c.skinned->Caption().begin(), c.skinned->Caption().end());
  }
}

TEST_F(MenuSkinTest, RealMenuBarMeasuresItsItemsAgainWithTheSkin) {
  GiveImages();
  parts.MniArquivo->SetImageIndex(0);
  Plain().MniArquivo->SetImageIndex(0);
  // With the plain bar owner-drawn too, both bars get their item sizes by the measure message, and
  // the difference is the skin's alone.
  Plain().MnuMain->SetOwnerDraw(true);
  form->Show();
  plain->SetBounds(40, 320, form->Width(), form->Height());
  plain->Show();
  // The form is shown before this call, so its bar may already have sizes without the skin; the
  // test wants the skin's sizes after the pump.
  skin->InitMenus(form);
  PumpFor(150);
  auto width = [](ui::Form& f, UINT position) {
    // Zeroed, so that a failed GetMenuItemRect gives width 0; the check for more than 0 below
    // catches a plain bar without a layout.
    RECT r{};
    ::GetMenuItemRect(f.Handle(), ::GetMenu(f.Handle()), position, &r);
    return r.right - r.left;
  };
  EXPECT_GT(width(*plain, 0), 0);
  EXPECT_EQ(width(*form, 0) - width(*plain, 0), 5) << "bar item with a picture";
  EXPECT_EQ(width(*form, 1), width(*plain, 1)) << "bar item without one";
}

TEST_F(MenuSkinTest, BarFillerOnTheRealMenuBarRightOfTheLastItem) {
  form->Show();
  skin->InitMenus(form);
  ::DrawMenuBar(form->Handle());
  PumpFor(200);
  SaveWindowShot(*form, L"skinned_menu_bar");
  RECT wr, last;
  ::GetWindowRect(form->Handle(), &wr);
  ASSERT_TRUE(::GetMenuItemRect(form->Handle(), ::GetMenu(form->Handle()), 1, &last));
  // GetMenuItemRect answers in screen coordinates, WindowPixel counts from the window's corner: an
  // item at 131 in a window at 100 has top 31.
  const int top = last.top - wr.top, bottom = last.bottom - wr.top;
  const int lastRight = last.right - wr.left;
  const int clientRight = form->ClientToScreen({form->ClientWidth(), 0}).x - wr.left;
  ASSERT_LT(lastRight + 4, clientRight);
  auto face = Expected(1, bottom - top, RECT{0, 0, 1, bottom - top}, gsVertical, bar().Light, bar().Face);
  EXPECT_EQ(WindowPixel(*form, lastRight + 2, top), face->GetPixel(0, 0));
  EXPECT_EQ(WindowPixel(*form, clientRight - 1, top), face->GetPixel(0, 0));
  EXPECT_EQ(WindowPixel(*form, clientRight - 1, bottom - 1), face->GetPixel(0, bottom - top - 1));
  // Row by row the strip matches the last item's own gradient.
  for (int y = top; y < bottom; ++y) {
    // At rest the last item has no frame, so its last column is bare gradient and serves as the
    // pattern for two columns of the strip.
    EXPECT_EQ(WindowPixel(*form, clientRight - 1, y), WindowPixel(*form, lastRight - 1, y)) << "row " << y;
    EXPECT_EQ(WindowPixel(*form, lastRight + 10, y), WindowPixel(*form, lastRight - 1, y)) << "row " << y;
  }
  EXPECT_NE(WindowPixel(*form, clientRight - 1, bottom - 1), WindowPixel(*form, clientRight - 1, top));
}

TEST_F(MenuSkinTest, OnlyTheLastBarItemPaintsTheRestOfTheBar) {
  skin->InitMenus(form);
  const int width = form->Width();
  // The frame counts as equally thick left and right: a form 400 wide with a client width of 384
  // has 8 on each side, so the strip ends at 392.
  const int edge = width - (width - form->ClientWidth()) / 2;
  auto face = Expected(1, 20, RECT{0, 0, 1, 20}, gsVertical, bar().Light, bar().Face);
  const Color top = face->GetPixel(0, 0);
  auto first = DrawThroughForm(*form, *parts.MniArquivo, width, 20, RECT{0, 0, 60, 20}, 0);
  EXPECT_EQ(first->GetPixel(59, 0), top);
  // The bitmap still holds 0xFF00FF where nothing was painted, so the pair of checks finds the
  // exact end: column 59 is painted, column 60 is not.
  EXPECT_EQ(first->GetPixel(60, 0), 0xFF00FFu) << "nothing right of an earlier item";
  auto last = DrawThroughForm(*form, *parts.MniAjuda, width, 20, RECT{60, 0, 110, 20}, 0);
  EXPECT_EQ(last->GetPixel(110, 0), top);
  EXPECT_EQ(last->GetPixel(edge - 1, 0), top);
  EXPECT_EQ(last->GetPixel(edge - 1, 19), last->GetPixel(109, 19));
  EXPECT_EQ(last->GetPixel(edge, 0), 0xFF00FFu) << "the strip ends at the client area's right edge";
  EXPECT_EQ(last->GetPixel(59, 0), 0xFF00FFu);
}

TEST_F(MenuSkinTest, BarItemFramesAndFacesByState) {
  skin->InitMenus(form);
  struct Case {
    UINT state;
    Color frame, from, to;
  };
  // Hot and selected together take the hot colours. PaintArrowButton ranks them the other way
  // round: there pressed wins over hot.
  const Case cases[] = {
      {ODS_HOTLIGHT, bar().BorderOn, bar().LightOn, bar().FaceOn},
      {ODS_SELECTED, bar().BorderPress, bar().LightPress, bar().FacePress},
      {ODS_HOTLIGHT | ODS_SELECTED, bar().BorderOn, bar().LightOn, bar().FaceOn},
  };
  for (const Case& c : cases) {
    auto b = DrawThroughForm(*form, *parts.MniArquivo, 100, 20, RECT{0, 0, 60, 20}, c.state);
    // The gradient starts inside the one-pixel frame. RECT's right and bottom are exclusive, so it
    // covers columns 1 to 58 and rows 1 to 18.
    auto face = Expected(100, 20, RECT{1, 1, 59, 19}, gsVertical, c.from, c.to);
    EXPECT_EQ(b->GetPixel(0, 0), c.frame) << c.state;
    EXPECT_EQ(b->GetPixel(59, 19), c.frame) << c.state;
    EXPECT_EQ(b->GetPixel(30, 0), c.frame) << c.state;
    for (POINT p : {POINT{1, 1}, POINT{58, 1}, POINT{1, 10}, POINT{58, 18}})
      EXPECT_EQ(b->GetPixel(p.x, p.y), face->GetPixel(p.x, p.y)) << c.state << " at " << p.x << "," << p.y;
  }
  // At rest: no frame, the gradient from the first row.
  auto rest = DrawThroughForm(*form, *parts.MniArquivo, 100, 20, RECT{0, 0, 60, 20}, 0);
  auto face = Expected(100, 20, RECT{0, 0, 60, 20}, gsVertical, bar().Light, bar().Face);
  for (POINT p : {POINT{0, 0}, POINT{30, 0}, POINT{59, 0}, POINT{0, 19}, POINT{59, 19}})
    EXPECT_EQ(rest->GetPixel(p.x, p.y), face->GetPixel(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_NE(rest->GetPixel(0, 19), rest->GetPixel(0, 0));

  // Caption colours: normal, hot, selected, disabled.
  const RECT caption{6, 1, 59, 19};
  EXPECT_GT(CountColour(*rest, caption, bar().Text), 0);
  auto hot = DrawThroughForm(*form, *parts.MniArquivo, 100, 20, RECT{0, 0, 60, 20}, ODS_HOTLIGHT);
  EXPECT_GT(CountColour(*hot, caption, bar().TextOn), 0);
  EXPECT_EQ(CountColour(*hot, caption, bar().Text), 0);
  auto pressed = DrawThroughForm(*form, *parts.MniArquivo, 100, 20, RECT{0, 0, 60, 20}, ODS_SELECTED);
  EXPECT_GT(CountColour(*pressed, caption, bar().TextPress), 0);
  // The state passed below is still ODS_HOTLIGHT without a disabled flag: the disabled text colour
  // follows from the item itself and wins over the hot one.
  parts.MniArquivo->SetEnabled(false);
  auto off = DrawThroughForm(*form, *parts.MniArquivo, 100, 20, RECT{0, 0, 60, 20}, ODS_HOTLIGHT);
  EXPECT_GT(CountColour(*off, caption, bar().TextDisable), 0);
  EXPECT_EQ(CountColour(*off, caption, bar().TextOn), 0);
}

constexpr RECT kItem{0, 0, 200, 24};
// Text starts 6 right of the 24-pixel icon column, hence 30; rows 1 to 22 leave out the frame of a
// highlighted item.
constexpr RECT kCaption{30, 1, 120, 23};
constexpr RECT kShortcut{140, 1, 194, 23};

TEST_F(MenuSkinTest, DropDownItemAtRestHighlightedAndDisabled) {
  skin->InitMenus(form);
  auto rest = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  auto column = Expected(200, 24, RECT{0, 0, 24, 24}, gsHorizontal, item().Icon, item().IconLight);
  for (POINT p : {POINT{0, 0}, POINT{0, 23}, POINT{12, 3}, POINT{23, 12}})
    EXPECT_EQ(rest->GetPixel(p.x, p.y), column->GetPixel(p.x, p.y)) << "icon column, no frame, at " << p.x;
  EXPECT_NE(rest->GetPixel(23, 12), rest->GetPixel(0, 12)) << "the column fades toward IconLight";
  EXPECT_EQ(rest->GetPixel(24, 0), item().Face) << "text area";
  EXPECT_EQ(rest->GetPixel(199, 23), item().Light);
  EXPECT_GT(CountColour(*rest, kCaption, item().Text), 0);
  EXPECT_GT(CountColour(*rest, kShortcut, item().Text), 0) << "Ctrl+O, right-aligned";

  auto lit = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, ODS_SELECTED);
  EXPECT_EQ(lit->GetPixel(0, 0), item().BorderOn);
  EXPECT_EQ(lit->GetPixel(199, 23), item().BorderOn);
  // Inside the frame there are 22 rows, 11 for each half: row 11 is the last of the upper half and
  // row 12 the first of the lower. The face also covers the icon column, so (1, 1) belongs to it.
  auto split = Expected(200, 24, RECT{1, 1, 199, 23}, gsSplit, item().LightOn, item().FaceOn);
  for (POINT p : {POINT{1, 1}, POINT{100, 1}, POINT{1, 11}, POINT{100, 12}, POINT{198, 22}})
    EXPECT_EQ(lit->GetPixel(p.x, p.y), split->GetPixel(p.x, p.y)) << "split face, icon column too, at " << p.x << ","
                                                                   << p.y;
  EXPECT_NE(lit->GetPixel(100, 12), lit->GetPixel(100, 11)) << "the sharp step at the middle";
  EXPECT_GT(CountColour(*lit, kCaption, item().TextOn), 0);
  EXPECT_EQ(CountColour(*lit, kCaption, item().Text), 0);
  // In a drop-down, hot and selected must match to the pixel, unlike on the bar, where each has
  // colours of its own.
  auto hot = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, ODS_HOTLIGHT);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(hot->GetPixel(x, y), lit->GetPixel(x, y)) << x << "," << y;

  auto off = DrawThroughForm(*form, *parts.MniSalvar, 200, 24, kItem, ODS_SELECTED);
  EXPECT_GT(CountColour(*off, kCaption, item().TextDisable), 0);
  EXPECT_GT(CountColour(*off, kShortcut, item().TextDisable), 0) << "Ctrl+S";
  EXPECT_EQ(CountColour(*off, kCaption, item().TextOn), 0);
  EXPECT_EQ(CountColour(*off, kShortcut, item().TextOn), 0);

  auto none = DrawThroughForm(*form, *parts.MniAuto, 200, 24, kItem, 0);
  EXPECT_EQ(CountColour(*none, kShortcut, item().Text), 0) << "no shortcut, nothing on the right";
}

TEST_F(MenuSkinTest, DefaultItemCaptionIsBold) {
  skin->InitMenus(form);
  auto bold = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  parts.MniAbrir->SetDefault(false);
  auto plainText = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  // Bold strokes cover more of the white text area.
  const int area = (kCaption.right - kCaption.left) * (kCaption.bottom - kCaption.top);
  // The rectangle is 90 by 22, 1980 pixels. Counting what is not Face, instead of what is Text,
  // takes in the smoothed edges of the strokes too.
  EXPECT_GT(area - CountColour(*bold, kCaption, item().Face), area - CountColour(*plainText, kCaption, item().Face));
}

TEST_F(MenuSkinTest, CheckMarkCentredInTheIconColumn) {
  skin->InitMenus(form);
  // Subtracting the corner (7, 7) gives the tick's own coordinates: (9, 11) is (2, 4), where its
  // first column begins, and (11, 15) is (4, 8), its lowest point.
  auto checked = DrawThroughForm(*form, *parts.MniAuto, 200, 24, kItem, 0);
  // The tick's box is the 24 by 24 column less 7 on every side: (7, 7).
  for (POINT p : {POINT{9, 11}, POINT{9, 13}, POINT{10, 12}, POINT{11, 13}, POINT{11, 15}, POINT{13, 11},
                  POINT{15, 9}, POINT{15, 11}})
    EXPECT_EQ(checked->GetPixel(p.x, p.y), item().Mark) << p.x << "," << p.y;
  EXPECT_NE(checked->GetPixel(9, 10), item().Mark);
  EXPECT_NE(checked->GetPixel(16, 8), item().Mark) << "a line leaves its end point out";
  auto unchecked = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  EXPECT_EQ(CountColour(*unchecked, RECT{0, 0, 24, 24}, item().Mark), 0);
}

TEST_F(MenuSkinTest, SeparatorIsOneLineOverBothBackgrounds) {
  skin->InitMenus(form);
  auto b = DrawThroughForm(*form, *parts.MniLinha, 200, 9, RECT{0, 0, 200, 9}, 0);
  EXPECT_EQ(b->GetPixel(30, 4), item().Line) << "6 right of the icon column";
  EXPECT_EQ(b->GetPixel(199, 4), item().Line);
  EXPECT_EQ(b->GetPixel(29, 4), item().Face);
  EXPECT_EQ(b->GetPixel(100, 3), item().Face);
  EXPECT_EQ(b->GetPixel(100, 5), item().Face);
  // The icon column stays 24 wide on an item of only 9 rows, so its width does not follow the
  // height here.
  auto column = Expected(200, 9, RECT{0, 0, 24, 9}, gsHorizontal, item().Icon, item().IconLight);
  EXPECT_EQ(b->GetPixel(0, 4), column->GetPixel(0, 4));
  EXPECT_EQ(b->GetPixel(20, 4), column->GetPixel(20, 4)) << "the line starts right of the column";
  // 200 columns less the 30 before the line leave 170.
  EXPECT_EQ(CountColour(*b, RECT{0, 0, 200, 9}, item().Line), 170) << "nothing but the line";
}

TEST_F(MenuSkinTest, PicturesInTheIconColumnGreyWhenDisabled) {
  GiveImages();
  skin->InitMenus(form);
  auto bare = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  parts.MniAbrir->SetImageIndex(0);
  parts.MniSalvar->SetImageIndex(0);
  auto on = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  // The picture sits at (24 - 16) / 2 = 4, so its red square, 4 to 11, covers 8 to 15 in the
  // column. (7, 7) is just outside it, and (5, 5) falls on the picture's white, where the column
  // must show through.
  EXPECT_EQ(on->GetPixel(12, 12), ui::clRed) << "16 by 16 centred in the 24 by 24 column";
  EXPECT_EQ(on->GetPixel(8, 8), ui::clRed);
  EXPECT_NE(on->GetPixel(7, 7), ui::clRed);
  EXPECT_EQ(on->GetPixel(5, 5), bare->GetPixel(5, 5)) << "the picture's white is left out";
  auto off = DrawThroughForm(*form, *parts.MniSalvar, 200, 24, kItem, 0);
  // (255 + 0 + 0) / 3 is 85, and 20 more makes 105.
  EXPECT_EQ(off->GetPixel(12, 12), MakeRgb(105, 105, 105)) << "grey of red, 20 brighter";
  EXPECT_EQ(CountColour(*off, RECT{0, 0, 24, 24}, ui::clRed), 0);

  // Sub-menu images of the parent win over the menu's images.
  ui::ImageList other(16, 16);
  ui::Bitmap blue(16, 16);
  blue.GetCanvas().GetBrush().SetColor(ui::clWhite);
  blue.GetCanvas().FillRect(RECT{0, 0, 16, 16});
  blue.GetCanvas().GetBrush().SetColor(ui::clBlue);
  blue.GetCanvas().FillRect(RECT{4, 4, 12, 12});
  ASSERT_EQ(other.AddMasked(blue, ui::clWhite), 0);
  parts.MniArquivo->SetSubMenuImages(&other);
  auto sub = DrawThroughForm(*form, *parts.MniAbrir, 200, 24, kItem, 0);
  EXPECT_EQ(sub->GetPixel(12, 12), ui::clBlue);
  // The list is a local and ends with this test, while the menu lives on until TearDown, so the
  // menu must let go of it.
  parts.MniArquivo->SetSubMenuImages(nullptr);
}

}  // namespace
}  // namespace qrl::test

namespace qrl::test {
namespace {

// What a timer saw while a pop-up menu was open: the first two items' places
// on screen and the menu window's pixels, after the first item was
// highlighted with the Down key.
struct OpenMenuView {
  HWND owner = nullptr;
  HMENU menu = nullptr;
  RECT items[2]{};
  RECT window{};
  std::unique_ptr<ui::Bitmap> pixels;
  int ticks = 0;
};
// A timer procedure is given no pointer of the caller's, so the view reaches it through this
// global. It is set only while OpenAndLook runs, for one menu at a time.
OpenMenuView* g_view = nullptr;

// #32768 is the window class of pop-up menus. out holds the address of an HWND that is written
// only on a match, so the caller must set it to null first.
BOOL CALLBACK FindVisibleMenuWindow(HWND wnd, LPARAM out) {
  wchar_t cls[16] = {};
  ::GetClassNameW(wnd, cls, 16);
  if (std::wstring(cls) == L"#32768" && ::IsWindowVisible(wnd)) {
    *reinterpret_cast<HWND*>(out) = wnd;
    return FALSE;
  }
  return TRUE;
}

// Runs every 80 ms from the menu's message loop, while Popup has not yet returned. Tick 2 sends
// the Down key, tick 5, some 240 ms later, takes the picture, and from tick 6 on the menu is
// closed.
void CALLBACK LookAtOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  OpenMenuView& v = *g_view;
  ++v.ticks;
  if (v.ticks == 2) ::PostMessageW(v.owner, WM_KEYDOWN, VK_DOWN, 0);
  if (v.ticks == 5) {
    ::GetMenuItemRect(nullptr, v.menu, 0, &v.items[0]);  // the menu window finds itself
    ::GetMenuItemRect(nullptr, v.menu, 1, &v.items[1]);
    HWND popup = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindVisibleMenuWindow, reinterpret_cast<LPARAM>(&popup));
    if (popup) {
      ::GetWindowRect(popup, &v.window);
      v.pixels = std::make_unique<ui::Bitmap>(v.window.right - v.window.left, v.window.bottom - v.window.top);
      HDC dc = ::GetWindowDC(popup);
      ::BitBlt(v.pixels->GetCanvas().GetHandle(), 0, 0, v.pixels->GetWidth(), v.pixels->GetHeight(), dc, 0, 0,
               SRCCOPY);
      ::ReleaseDC(popup, dc);
    }
  }
  // Repeated at each further tick, because the test is stuck in Popup until the menu is gone.
  if (v.ticks >= 6) ::EndMenu();  // never wait for a person
}

OpenMenuView OpenAndLook(ui::Form& owner, ui::PopupMenu& menu) {
  OpenMenuView view;
  view.owner = owner.Handle();
  view.menu = menu.Handle();
  g_view = &view;
  // Without a window, SetTimer ignores the id passed and returns a new one, which KillTimer needs.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 80, &LookAtOpenMenu);
  // Popup blocks until the menu closes, so the view and the timer must be ready before it. The
  // timer is stopped before g_view is cleared, because a tick dereferences it.
  menu.Popup(owner.Left() + 30, owner.Top() + 60);
  ::KillTimer(nullptr, timer);
  g_view = nullptr;
  return view;
}

TEST_F(MenuSkinTest, OpenPopUpShowsSkinnedItemsTallerAndWiderOnScreen) {
  form->Show();
  Plain();
  plain->SetBounds(40, 320, form->Width(), form->Height());
  plain->Show();
  skin->InitMenus(form);
  // Owner-drawn like the skinned menu, so that both are measured in the same way.
  Plain().MnuPopup->SetOwnerDraw(true);
  PumpFor(100);

  OpenMenuView skinned = OpenAndLook(*form, *parts.MnuPopup);
  OpenMenuView unskinned = OpenAndLook(*plain, *Plain().MnuPopup);
  EXPECT_TRUE(parts.clicked.empty()) << "the menus were closed without a choice";
  auto width = [](const RECT& r) { return r.right - r.left; };
  auto height = [](const RECT& r) { return r.bottom - r.top; };
  // Guards against a menu that never opened: its rectangles would still be zero.
  ASSERT_GT(height(unskinned.items[0]), 0);
  EXPECT_EQ(height(skinned.items[0]) - height(unskinned.items[0]), 5);
  EXPECT_EQ(width(skinned.items[0]) - width(unskinned.items[0]), 74);

  // The open menu's own pixels: the highlighted first item framed, the second
  // at rest with its icon column and white text area.
  ASSERT_TRUE(skinned.pixels);
  const ui::Bitmap& b = *skinned.pixels;
  const RECT first = skinned.items[0], second = skinned.items[1];
  // Item places are in screen coordinates, while the picture starts at the menu window's corner.
  const int x0 = first.left - skinned.window.left, y0 = first.top - skinned.window.top;
  EXPECT_EQ(b.GetPixel(x0, y0), item().BorderOn);
  EXPECT_EQ(b.GetPixel(x0 + width(first) - 1, y0 + height(first) - 1), item().BorderOn);
  const int x1 = second.left - skinned.window.left, y1 = second.top - skinned.window.top;
  const int h1 = height(second);
  auto column = Expected(24, h1, RECT{0, 0, 24, h1}, gsHorizontal, item().Icon, item().IconLight);
  EXPECT_EQ(b.GetPixel(x1, y1), column->GetPixel(0, 0));
  // The column's gradient runs left to right, so its row 0 also serves for the item's last row.
  EXPECT_EQ(b.GetPixel(x1 + 23, y1 + h1 - 1), column->GetPixel(23, 0));
  EXPECT_EQ(b.GetPixel(x1 + 24, y1), item().Face);
  EXPECT_GT(CountColour(b, RECT{x1 + 30, y1, x1 + width(second) - 6, y1 + h1}, item().Text), 0) << "Colar";
}

}  // namespace
}  // namespace qrl::test
