// A program that imports comctl32.dll and msimg32.dll as setup.exe once did:
// beside DLLs planted under those names (tests/e2e/arch_test.sh) it shows
// that the trap springs for a program that imports them. It calls nothing
// of theirs unless asked to; the imports alone load them.
#include <windows.h>
#include <commctrl.h>

int wmain(int argc, wchar_t**) {
  if (argc > 1) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&init);
    HDC dc = ::GetDC(nullptr);
    ::TransparentBlt(dc, 0, 0, 1, 1, dc, 0, 0, 1, 1, 0);
    ::ReleaseDC(nullptr, dc);
  }
  return 0;
}
