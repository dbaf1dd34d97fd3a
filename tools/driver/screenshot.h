// Pictures of windows, saved as 24-bit BMP files.
#pragma once

#include <windows.h>

#include <string>

namespace qrldrive {

// Copies the window (or only its client area) from the screen, after bringing
// it to the top; with `print_window` asks the window to paint itself into a
// bitmap instead (works for covered windows, but not every control answers).
bool SaveScreenshot(HWND hwnd, const std::wstring& path, bool client_only, bool print_window,
                    std::wstring* error);

}  // namespace qrldrive
