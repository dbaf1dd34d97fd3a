// Finding windows of another process and reading their texts and states.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace qrldrive {

struct WindowQuery {
  std::wstring title;   // caption wanted
  bool prefix = false;  // the caption only has to start with `title`
  DWORD pid = 0;        // 0: any process
};

struct WindowInfo {
  HWND hwnd = nullptr;
  DWORD pid = 0;
  int id = 0;
  std::wstring cls;
  std::wstring text;
  bool visible = false;
  bool enabled = false;
};

// The text as shown: WM_GETTEXT (edits and rich edits answer it across
// processes), falling back to the caption the system keeps.
std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);
WindowInfo Describe(HWND hwnd);

// "&Avançar" shows as "Avançar": a wanted caption with "&" must match
// exactly, one without it matches the shown text with its mnemonics removed.
std::wstring StripMnemonic(std::wstring_view text);
bool CaptionMatches(std::wstring_view shown, std::wstring_view wanted);

std::vector<WindowInfo> TopLevelWindows(DWORD pid);
// The best current match: visible and enabled first (a modal dialog disables
// its owner), then visible, then any. Null when none matches.
HWND FindTopLevel(const WindowQuery& query);

// Every descendant in the order the system enumerates them.
std::vector<HWND> Descendants(HWND top);

// A child by selector: "#ID" (control id), "Class:N" (the N-th descendant of
// that window class, from 0) or a caption. Captions prefer visible windows,
// and buttons when `buttons_first`.
HWND FindChild(HWND top, const std::wstring& selector, bool buttons_first);

bool IsButtonClass(const std::wstring& cls);
bool ClassIs(HWND hwnd, std::wstring_view cls);

}  // namespace qrldrive
