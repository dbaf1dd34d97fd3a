/*
 * Answers the three menu messages a window receives by finding the MenuItem behind each and
 * letting it measure, draw or click. HandleMenuMessage first resolves the item and returns false
 * with Result untouched if there is none. Only then does it act, inside one try block. Measure and
 * Draw set up their canvas through the same font helper, so sizes are computed with the font used
 * for drawing.
 */
#include "ui/menus/menu_messages.h"

#include <windows.h>

#include <algorithm>

#include "ui/application.h"
#include "ui/gdi/canvas.h"
#include "ui/handles.h"
#include "ui/menus/menu_item.h"

namespace qrl::ui {

namespace {

void UseMenuFont(Canvas& canvas) {
  NONCLIENTMETRICSW ncm{};
  // The system call checks cbSize to know which layout it gets, so it must be set first. If the
  // call fails, the canvas keeps its own font and only the colour changes.
  ncm.cbSize = sizeof(ncm);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    canvas.GetFont().AssignLogFont(ncm.lfMenuFont);
  canvas.GetFont().SetColor(clMenuText);
}

// WM_MEASUREITEM brings no device context, so the screen's is borrowed and given back by the
// canvas's deleter. The item receives the incoming sizes and may change them.
void Measure(MenuItem& item, MEASUREITEMSTRUCT& mis) {
  HDC screen = ::GetDC(nullptr);
  Canvas canvas;
  canvas.SetOwnedHandle(screen, [](HDC dc) { ::ReleaseDC(nullptr, dc); });
  UseMenuFont(canvas);
  int width = static_cast<int>(mis.itemWidth), height = static_cast<int>(mis.itemHeight);
  item.MeasureItem(canvas, width, height);
  // The fields are unsigned: without the clamp a width of -1 would become 4294967295.
  mis.itemWidth = static_cast<UINT>(std::max(width, 0));
  mis.itemHeight = static_cast<UINT>(std::max(height, 0));
}

void Draw(MenuItem& item, const DRAWITEMSTRUCT& dis) {
  Canvas canvas(dis.hDC);
  UseMenuFont(canvas);
  // The item's drawing leaves the menu's device context as it found it.
  ScopedDcState state(dis.hDC);
  item.AdvancedDrawItem(canvas, dis.rcItem, dis.itemState);
  canvas.ReleaseHandle();
}

}  // namespace

bool HandleMenuMessage(Message& msg) {
  MenuItem* item = nullptr;
  switch (msg.Msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(msg.LParam);
      if (mis->CtlType != ODT_MENU || !(item = MenuItem::FromItemData(mis->itemData))) return false;
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam);
      if (dis->CtlType != ODT_MENU || !(item = MenuItem::FromItemData(dis->itemData))) return false;
      break;
    }
    // An accelerator also has LParam 0 but carries 1 in the high word, so it is not taken here.
    case WM_COMMAND:
      // A menu choice: no control window, notification code 0.
      if (msg.LParam != 0 || HIWORD(msg.WParam) != 0 || !(item = MenuItem::FromCommand(LOWORD(msg.WParam))))
        return false;
      break;
    default:
      return false;
  }
  try {
    if (msg.Msg == WM_MEASUREITEM) Measure(*item, *reinterpret_cast<MEASUREITEMSTRUCT*>(msg.LParam));
    else if (msg.Msg == WM_DRAWITEM) Draw(*item, *reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam));
    else item->Click();
  } catch (...) {
    GetApplication().HandleCurrentException();
  }
  // This is reached after a caught exception too, so a failing item still counts as handled.
  msg.Result = msg.Msg == WM_COMMAND ? 0 : TRUE;
  return true;
}

}  // namespace qrl::ui
