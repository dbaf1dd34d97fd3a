/*
 * Paints a skinned page control in two layers: the page frame and strip background go straight to
 * the client canvas, then the tabs are composed one at a time in an off-screen bitmap and copied
 * over it. PaintPageControl decides by message whether the background is due, reads the cursor
 * once and passes it to PaintTab with the shared bitmap. The active tab comes last, because in the
 * Tabs style its rectangle is grown over its neighbours.
 */
#include "skin/page_control_painter.h"

#include <windows.h>
#include <commctrl.h>

#include "core/skin_colors.h"
#include "skin/control_canvas.h"
#include "skin/hook_window_proc.h"
#include "skin/primitives.h"
#include "ui/controls/page_control.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/image_list.h"

namespace qrl {

namespace {

Color ParentColour(const ui::Control& c) { return c.Parent() ? c.Parent()->GetColor() : c.GetColor(); }

// One painting's tabs share the mouse position (asked of the system once) and
// one off-screen bitmap with its canvas and font.
void PaintTab(ui::Canvas& canvas, ui::TabSheet& sheet, POINT cursor, ui::Bitmap& bitmap) {
  ui::PageControl& pc = *sheet.PageControl();
  const int tabIndex = sheet.TabIndex();
  if (tabIndex < 0) return;  // a hidden tab has no rectangle
  RECT t{};
  if (!::SendMessageW(pc.Handle(), TCM_GETITEMRECT, tabIndex, reinterpret_cast<LPARAM>(&t))) return;
  const bool tabs = pc.Style() == ui::TabStyle::Tabs;
  if (tabs) t.right -= 1;
  // Hover is tested on the rectangle before it grows, so the active tab's extra margin does not
  // count.
  const bool hot = ::PtInRect(&t, cursor) != 0;
  const bool active = pc.ActivePage() == &sheet;
  const SkinScale px(pc);
  if (active && tabs) {
    t.left -= px(2);
    t.right += px(2);
    t.top -= px(2);
  }
  const int bw = t.right - t.left + 1;
  // For a tab 20 high, bh is 24 and f ends at 23, so Rectangle draws its lower edge in row 22. The
  // final copy takes bh - 3 = 21 rows and leaves that edge out, so the tab has no bottom line; 21
  // is also the height of t once the active tab's bottom moves down by 1.
  const int bh = tabs ? t.bottom - t.top + 4 : t.bottom - t.top;
  bitmap.SetSize(bw, bh);
  ui::Canvas& bc = bitmap.GetCanvas();
  bc.GetBrush().SetStyle(ui::BrushStyle::Solid);
  bc.GetBrush().SetColor(ParentColour(pc));
  bc.FillRect(RECT{0, 0, bw, bh});
  RECT f{0, 0, bw - 1, bh - 1};

  const TQzTabButtonColors& c = CurrentSkinColors().TabButton;
  const bool flat = pc.Style() == ui::TabStyle::FlatButtons;
  // An idle flat button gets neither face nor frame, so the parent's colour filled in above shows
  // through.
  if (!flat || active || hot) {
    if (!sheet.Enabled())
      PaintGradient(bc, f, gsVertical, c.FaceDisable, c.LightDisable);
    else if (active)
      PaintGradient(bc, f, gsSplit, c.LightSelect, c.FaceSelect);
    else if (hot)
      PaintGradient(bc, f, gsSplit, c.LightOn, c.FaceOn);
    else
      PaintGradient(bc, f, gsSplit, c.Light, c.Face);
  }
  // Without the clear brush, Rectangle would fill over the gradient just painted.
  bc.GetBrush().SetStyle(ui::BrushStyle::Clear);
  if (active || hot || !flat) {
    bc.GetPen().SetColor(c.Border);
    bc.Rectangle(f);
  }

  ui::Bitmap glyph;
  int layout = 0;
  if (pc.Images() && sheet.ImageIndex() >= 0) {
    pc.Images()->GetBitmap(sheet.ImageIndex(), glyph);
    if (pc.TabPosition() == ui::TabPosition::Left || pc.TabPosition() == ui::TabPosition::Right) layout = 2;
    if (!sheet.Enabled()) GrayBitmap(glyph, 20);
  }
  bc.GetFont().Assign(pc.GetFont());
  bc.GetFont().SetColor(!sheet.Enabled() ? c.TextDisable : active ? c.TextSelect : hot ? c.TextOn : c.Text);
  DrawGlyphAndText(bc, f, glyph, sheet.Text(), px(4), layout, false, true);
  if (pc.Focused() && active) {
    f = Deflated(f, px(3));
    bc.GetPen().SetColor(0);
    bc.DrawFocusRect(f);
  }

  if (active)
    t.bottom += 1;
  else if (pc.TabPosition() == ui::TabPosition::Bottom)
    ::OffsetRect(&t, 0, 1);
  const RECT s = tabs ? RECT{0, 0, bw, bh - 3} : RECT{0, 0, bw, bh};
  canvas.CopyRect(t, bc, s);
}

}  // namespace

void PaintPageControl(THookWindowProc& hook) {
  // The reference cast throws std::bad_cast for any other control; PainterFor gives the
  // PageControl painter to page controls only.
  auto& pc = dynamic_cast<ui::PageControl&>(*hook.FControl);
  ui::Canvas canvas;
  OpenClientCanvas(canvas, pc);
  const TQzPageControlColors& c = CurrentSkinColors().PageControl;
  pc.SetColor(c.Face);
  switch (hook.FMsg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
      break;  // only the tabs follow the mouse
    default: {
      const RECT client = pc.ClientRect();
      RECT d = client;
      ::SendMessageW(pc.Handle(), TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&d));
      RECT r = client;
      // TCM_ADJUSTRECT turned d into the page area. With d.top at 24 the frame starts at 22 and
      // the strip fills rows 0 to 21.
      r.top = d.top - 2;
      canvas.GetBrush().SetColor(c.Face);
      canvas.GetPen().SetColor(c.Border);
      canvas.Rectangle(r);
      r = client;
      r.bottom = d.top - 2;
      canvas.GetBrush().SetColor(ParentColour(pc));
      canvas.FillRect(r);
      break;
    }
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  cursor = pc.ScreenToClient(cursor);
  ui::Bitmap bitmap;
  ui::TabSheet* active = pc.ActivePage();
  for (int i = 0; i < pc.PageCount(); ++i)
    if (pc.Pages(i) != active) PaintTab(canvas, *pc.Pages(i), cursor, bitmap);
  if (active) PaintTab(canvas, *active, cursor, bitmap);
}

}  // namespace qrl
