// Working controls of another process like a person: clicks and key presses.
#pragma once

#include <windows.h>

#include <string>

namespace qrldrive {

// A left click at a point of the window's client area: mouse move, button
// down and up, queued for the control's own window procedure (never lost,
// never waited for). Returns at
// once; the program handles the click in its turn, so a click that opens a
// modal window returns while that window runs.
void ClickAt(HWND hwnd, POINT client);

// Presses a button: BM_CLICK for plain buttons, a mouse click at its centre
// for owner-drawn ones or when `mouse` is set. Queued, as ClickAt.
void PressButton(HWND button, bool mouse);

// Checks or unchecks a check box by clicking it (a three-state box may need
// more than one click), each click handled before the state is read again.
// False when the state did not come.
bool SetCheck(HWND box, bool checked, bool mouse);

// Presses a key, given as "Enter", "Esc", "Tab", "Space", "Up", "F4", a
// letter or a digit, with any of the prefixes "Ctrl+", "Alt+", "Shift+".
// By default the window is brought to the foreground and the key goes through
// the system's input queue (so the target sees the modifiers in its key
// state); with `post` the key messages are posted to the focused control
// instead (no Ctrl: posted keys do not change the key state).
bool IsKnownKey(const std::wstring& key);
// The window is brought to the foreground within `timeoutMs`.
bool PressKey(HWND top, const std::wstring& key, bool post, DWORD timeoutMs, std::wstring* error);

}  // namespace qrldrive
