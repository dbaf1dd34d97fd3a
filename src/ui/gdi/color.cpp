/*
 * Turns a stored colour into the plain RGB value GDI takes.
 */
#include "ui/gdi/color.h"

namespace qrl::ui {

COLORREF ColorToRGB(Color c) {
  if (IsSystemColor(c)) return ::GetSysColor(static_cast<int>(c & 0xFF)) & 0x00FFFFFFu;
  return c & 0x00FFFFFFu;
}

}  // namespace qrl::ui
