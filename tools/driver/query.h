// Reading texts that have no window of their own (labels painted by their
// parent form) through a small private protocol the target program answers:
//
//   The driver sends the registered window message "QrlDriveQuery" to the
//   form, with WPARAM = a window of the driver and LPARAM = a global atom
//   holding the component's name (for example "LabEntrada").
//   A form that knows the name replies, before returning 1 from the message,
//   with WM_COPYDATA to that window: dwData = kQueryReplyTag, lpData = the
//   component's text in UTF-16 without a terminator. Otherwise it returns 0.
#pragma once

#include <windows.h>

#include <string>

namespace qrldrive {

inline constexpr wchar_t kQueryMessageName[] = L"QrlDriveQuery";
inline constexpr ULONG_PTR kQueryReplyTag = 0x51524C31;  // "QRL1"

// The text of the named component of `form`; false when the form does not
// answer or does not know the name.
bool QueryComponentText(HWND form, const std::wstring& name, std::wstring* text);

}  // namespace qrldrive
