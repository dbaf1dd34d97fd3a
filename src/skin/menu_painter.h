// The skin's menu handlers: every item of a skinned menu is measured and
// drawn here. Menu-bar items are vertical gradient buttons; drop-down and
// pop-up items have a gradient icon column, a text area, check marks,
// pictures, separators, captions and shortcuts.
#pragma once

#include <windows.h>

#include "ui/menus/menu_item.h"

namespace qrl {

// True for a top-level item of a main menu (an item on a form's menu bar).
bool IsMenuBarItem(const ui::MenuItem& item);

// Width of the icon column: 24 for drop-down items and for bar items with a
// picture, 0 for bar items without one.
int MenuIconColumnWidth(const ui::MenuItem& item);

// Enlarges the size computed for the item: drop-down items 5 taller and 74
// wider (the icon column and room around the text), bar items 5 wider when
// they carry a picture.
void MenuMeasureItem(ui::MenuItem& item, int& width, int& height);

// Paints the item completely in the colours of the current scheme. The
// canvas comes with the menu font.
void MenuAdvancedDrawItem(ui::MenuItem& item, ui::Canvas& canvas, RECT rect, ui::OwnerDrawState state);

}  // namespace qrl
