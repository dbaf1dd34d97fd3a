/*
 * Measures and draws owner-drawn menu items in the skin's colours, both those on the menu bar and
 * those in drop-down menus. IsMenuBarItem separates the two kinds, and sizes, backgrounds and text
 * colours all follow from its answer. MenuAdvancedDrawItem works from back to front: background,
 * check mark, picture, then either the separator line or the caption. The icon column width is
 * shared by measuring and drawing, so a change to it affects both.
 */
#include "skin/menu_painter.h"

#include "core/skin_colors.h"
#include "skin/primitives.h"
#include "ui/control.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"
#include "ui/gdi/image_list.h"
#include "ui/menus/menu.h"

namespace qrl {

namespace {

constexpr int kIconColumn = 24;

// The picture of the item: from its parent's sub-menu images, else from its
// menu's images; empty when neither is set or the index is out of range.
void FetchImage(const ui::MenuItem& item, ui::Bitmap& out) {
  const ui::ImageList* images = nullptr;
  if (const ui::MenuItem* parent = item.Parent(); parent && parent->SubMenuImages())
    images = parent->SubMenuImages();
  else if (const ui::Menu* menu = item.GetParentMenu(); menu && menu->Images())
    images = menu->Images();
  if (images) images->GetBitmap(item.ImageIndex(), out);
}

// The empty part of the bar right of the last item, up to the right edge of
// the form's client area (the bar is drawn in window coordinates).
void PaintBarRest(const ui::MenuItem& item, ui::Canvas& canvas, const RECT& a) {
  const ui::MenuItem* parent = item.Parent();
  // Only the last item paints the rest of the bar, so it is filled once, after the final caption's
  // area.
  if (!parent || item.MenuIndex() != parent->Count() - 1) return;
  const auto* form = dynamic_cast<const ui::Control*>(item.Owner());
  if (!form) return;
  // Takes half the difference between outer and client width as the border on one side: a form 816
  // wide with a client width of 800 gives 816 - 8 = 808.
  const int right = form->Width() - (form->Width() - form->ClientWidth()) / 2;
  const TQzMainMenuColors& c = CurrentSkinColors().MainMenu;
  PaintGradient(canvas, RECT{a.right, a.top, right, a.bottom}, gsVertical, c.Light, c.Face);
}

void PaintBarBackground(ui::Canvas& canvas, RECT& a, ui::OwnerDrawState state) {
  const TQzMainMenuColors& c = CurrentSkinColors().MainMenu;
  if (state & ui::odHotLight) {
    canvas.GetPen().SetColor(c.BorderOn);
    canvas.Rectangle(a);
    ::InflateRect(&a, -1, -1);
    PaintGradient(canvas, a, gsVertical, c.LightOn, c.FaceOn);
  } else if (state & ui::odSelected) {
    canvas.GetPen().SetColor(c.BorderPress);
    canvas.Rectangle(a);
    ::InflateRect(&a, -1, -1);
    PaintGradient(canvas, a, gsVertical, c.LightPress, c.FacePress);
  } else {
    PaintGradient(canvas, a, gsVertical, c.Light, c.Face);
  }
}

void PaintDropDownBackground(ui::Canvas& canvas, RECT& a, const RECT& icon, const RECT& text,
                             ui::OwnerDrawState state) {
  const TQzMenuItemColors& c = CurrentSkinColors().MenuItem;
  // A highlighted item gets one frame and one gradient across icon column and text; otherwise the
  // two areas are filled separately, each with its own colours.
  if (state & (ui::odHotLight | ui::odSelected)) {
    canvas.GetPen().SetColor(c.BorderOn);
    canvas.Rectangle(a);
    ::InflateRect(&a, -1, -1);
    PaintGradient(canvas, a, gsSplit, c.LightOn, c.FaceOn);
  } else {
    PaintGradient(canvas, icon, gsHorizontal, c.Icon, c.IconLight);
    PaintGradient(canvas, text, gsHorizontal, c.Face, c.Light);
  }
}

// Disabled is tested first, so a disabled item keeps its dimmed text even while highlighted. On
// the bar, hot wins over selected, in the same order as in PaintBarBackground, which keeps text
// and background matched.
Color CaptionColour(const ui::MenuItem& item, bool bar, ui::OwnerDrawState state) {
  const TQzSkinColors& s = CurrentSkinColors();
  if (bar) {
    if (!item.Enabled()) return s.MainMenu.TextDisable;
    if (state & ui::odHotLight) return s.MainMenu.TextOn;
    if (state & ui::odSelected) return s.MainMenu.TextPress;
    return s.MainMenu.Text;
  }
  if (!item.Enabled()) return s.MenuItem.TextDisable;
  if (state & (ui::odHotLight | ui::odSelected)) return s.MenuItem.TextOn;
  return s.MenuItem.Text;
}

}  // namespace

// The cast gives null for a null parent as well as for one of another type, so such items are
// treated as drop-down items.
bool IsMenuBarItem(const ui::MenuItem& item) {
  return dynamic_cast<const ui::MainMenu*>(item.GetParentComponent()) != nullptr;
}

int MenuIconColumnWidth(const ui::MenuItem& item) {
  if (!IsMenuBarItem(item)) return kIconColumn;
  return item.ImageIndex() != -1 ? kIconColumn : 0;
}

// Adds to the width and height passed in, so the caller must supply the starting size: a drop-down
// item of 100 by 15 becomes 174 by 20. A bar item without a picture keeps its size.
void MenuMeasureItem(ui::MenuItem& item, int& width, int& height) {
  if (!IsMenuBarItem(item)) {
    height += 5;
    width += kIconColumn + 50;
  } else if (item.ImageIndex() != -1) {
    width += 5;
  }
}

void MenuAdvancedDrawItem(ui::MenuItem& item, ui::Canvas& canvas, RECT rect, ui::OwnerDrawState state) {
  const bool bar = IsMenuBarItem(item);
  RECT a = rect;
  if (bar) PaintBarRest(item, canvas, a);

  const int column = MenuIconColumnWidth(item);
  // Both areas are taken from the full rectangle before the background painters shrink a by their
  // border, so picture and caption don't shift when the item is highlighted.
  const RECT icon{a.left, a.top, a.left + column, a.bottom};
  RECT text{a.left + column, a.top, a.right, a.bottom};

  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  if (bar) PaintBarBackground(canvas, a, state);
  else PaintDropDownBackground(canvas, a, icon, text, state);

  if (!bar && item.Checked()) {
    // Centres a mark of about 9 by 10 pixels in the icon column. With a column of 24 by 20 the
    // insets are (24 - 9) / 2 = 7 and (20 - 10) / 2 = 5, which leaves 10 by 10.
    RECT mark = icon;
    ::InflateRect(&mark, -((icon.right - icon.left - 9) / 2), -((icon.bottom - icon.top - 10) / 2));
    canvas.GetPen().SetColor(CurrentSkinColors().MenuItem.Mark);
    DrawCheckMark(canvas, mark);
  }

  if (item.ImageIndex() != -1) {
    ui::Bitmap picture;
    FetchImage(item, picture);
    canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
    if (!item.Enabled()) GrayBitmap(picture, 20);
    DrawGlyphAndText(canvas, icon, picture, L"", 0, 0, false, true);
  }

  // A separator ends here, so no caption or shortcut is drawn over its line.
  if (item.IsLine()) {
    const int y = (text.top + text.bottom) / 2;
    canvas.GetPen().SetColor(CurrentSkinColors().MenuItem.Line);
    canvas.MoveTo(text.left + 6, y);
    canvas.LineTo(text.right, y);
    return;
  }

  canvas.GetBrush().SetStyle(ui::BrushStyle::Clear);
  canvas.GetFont().SetColor(CaptionColour(item, bar, state));
  canvas.GetFont().SetStyle(item.Default() ? ui::fsBold : ui::FontStyles{0});
  text.left += 6;
  text.right -= 6;
  canvas.DrawText(item.Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // Caption and shortcut share one rectangle, aligned to opposite sides; only the width added in
  // MenuMeasureItem helps keep them apart.
  if (!bar) canvas.DrawText(ShortCutToText(item.ShortCut()), text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

}  // namespace qrl
