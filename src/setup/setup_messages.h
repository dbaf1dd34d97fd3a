// Messages of the setup shell shown to the user. "|" starts a new line and
// style tags (<B>, <I>, <U>, <R>) are dropped: this plain box stands in until
// the library's own message dialog is wired in.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qrl {

// The text as the plain box shows it: "|" as a line break, tags removed.
std::wstring PlainMessageText(std::wstring_view text);

void ShowSetupError(HWND owner, std::wstring_view text);
// True when the user answered Yes.
bool AskSetupConfirmation(HWND owner, std::wstring_view text);

}  // namespace qrl
