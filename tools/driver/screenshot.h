// Pictures of windows, saved as 24-bit BMP files.
#pragma once

#include <windows.h>

#include <string>

namespace qrldrive {

// Copies the window (or only its client area) from the screen, after bringing
// it to the top. (PrintWindow is no way out for covered windows here: under
// Wine it hands our device context to the other process, which cannot use it.)
bool SaveScreenshot(HWND hwnd, const std::wstring& path, bool client_only, std::wstring* error);

}  // namespace qrldrive
