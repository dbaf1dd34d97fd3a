/*
 * Binds comctl32.dll functions at run time and registers window classes on demand. The first
 * CommonControls call loads the module and fills one table of function pointers, which later calls
 * share. A missing module, a missing function or a refused registration ends in
 * std::runtime_error.
 */
#include "ui/common_controls.h"

#include <stdexcept>
#include <string>

#include "ui/dll_search.h"

namespace qrl::ui {

namespace {

template <class Function>
void Resolve(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  if (!function) throw std::runtime_error(std::string("comctl32.dll has no ") + name);
}

const CommonControlsLibrary& Load() {
  // If the lambda throws, the static stays uninitialised and the next call tries the whole load
  // again.
  static const CommonControlsLibrary library = [] {
    HMODULE module = LoadSystemLibrary(L"comctl32.dll");
    if (!module) throw std::runtime_error("comctl32.dll could not be loaded from the system folder");
    CommonControlsLibrary l{};
    Resolve(module, "InitCommonControlsEx", l.InitCommonControlsEx);
    Resolve(module, "ImageList_Create", l.ImageList_Create);
    Resolve(module, "ImageList_Destroy", l.ImageList_Destroy);
    Resolve(module, "ImageList_GetIconSize", l.ImageList_GetIconSize);
    Resolve(module, "ImageList_GetImageCount", l.ImageList_GetImageCount);
    Resolve(module, "ImageList_AddMasked", l.ImageList_AddMasked);
    Resolve(module, "ImageList_Draw", l.ImageList_Draw);
    Resolve(module, "ImageList_DrawEx", l.ImageList_DrawEx);
    Resolve(module, "ImageList_GetIcon", l.ImageList_GetIcon);
    return l;
  }();
  return library;
}

}  // namespace

const CommonControlsLibrary& CommonControls(DWORD classes) {
  const CommonControlsLibrary& library = Load();
  // Each class once: this is asked for every control made.
  static DWORD registered = 0;
  // With registered 4 and classes 6 the mask gives 4, not 6, so a request goes out. The default 0
  // passes without one.
  if ((registered & classes) != classes) {
    INITCOMMONCONTROLSEX request{sizeof request, classes};
    if (!library.InitCommonControlsEx(&request)) throw std::runtime_error("the common controls could not be registered");
    // Recorded after success only, so a failed registration is tried again.
    registered |= classes;
  }
  return library;
}

}  // namespace qrl::ui
