// The DPI a window is laid out for. The program declares itself DPI-aware in
// its manifest (per monitor where Windows knows it, the system's DPI before),
// so Windows leaves the scaling to it: forms are scaled from their 96-DPI
// values when they are made, and again when they move to a monitor of
// another DPI.
#pragma once

#include <windows.h>

namespace qrl::ui {

// The system's DPI (that of the primary monitor at logon): what a window is
// made for before it knows its monitor.
int ScreenDpi();
// The DPI of the monitor the window is on: GetDpiForWindow (Windows 10
// 1607), else the system's.
int WindowDpi(HWND window);
// A system metric (SM_CXVSCROLL, ...) for that DPI: GetSystemMetricsForDpi,
// else the system's value, which is for the system's DPI, scaled.
int SystemMetricForDpi(int index, int dpi);

// Test seam: every DPI above is `dpi` until called again with 0.
void SetDpiForTests(int dpi);

}  // namespace qrl::ui
