// The messages a window receives for the menus it shows: the size and the
// drawing of owner-drawn items and the command of a chosen item.
#pragma once

#include "ui/messages.h"

namespace qrl::ui {

// Handles WM_MEASUREITEM and WM_DRAWITEM of menu items and WM_COMMAND of a
// menu choice; false for every other message. An exception from an item's
// handler is shown by the application's error box.
bool HandleMenuMessage(Message& msg);

}  // namespace qrl::ui
