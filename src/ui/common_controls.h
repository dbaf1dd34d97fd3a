// The common controls library (comctl32.dll), loaded at run time by its full
// path in the system folder. Windows does not always take it from there: it
// is no known DLL, so an import of it would be looked for beside the program
// first, where a downloaded setup may lie next to a planted copy. The
// program imports none of its functions; it calls them through here.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace qrl::ui {

struct CommonControlsLibrary {
  decltype(&::InitCommonControlsEx) InitCommonControlsEx;
  decltype(&::ImageList_Create) ImageList_Create;
  decltype(&::ImageList_Destroy) ImageList_Destroy;
  decltype(&::ImageList_GetIconSize) ImageList_GetIconSize;
  decltype(&::ImageList_GetImageCount) ImageList_GetImageCount;
  decltype(&::ImageList_AddMasked) ImageList_AddMasked;
  decltype(&::ImageList_Draw) ImageList_Draw;
  decltype(&::ImageList_DrawEx) ImageList_DrawEx;
  decltype(&::ImageList_GetIcon) ImageList_GetIcon;
};

// The library's functions, loaded once, with its window classes of `classes`
// (ICC_ flags of InitCommonControlsEx) registered: call it with them before
// making such a window (from the thread that makes windows). Throws
// std::runtime_error when the system's copy cannot be loaded.
const CommonControlsLibrary& CommonControls(DWORD classes = 0);

}  // namespace qrl::ui
