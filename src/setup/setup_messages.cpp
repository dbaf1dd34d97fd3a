/*
 * Turns marked-up message text into plain text and shows it in the system's message box, as an
 * error or as a Yes/No question.
 */
#include "setup/setup_messages.h"

#include <cwctype>

#include "ui/string_table.h"

namespace qrl {

std::wstring PlainMessageText(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'|') {
      out += L"\r\n";
      continue;
    }
    // Only a single letter between the brackets, in either case, counts as a tag; other text is
    // kept. "<b>A|B" becomes "A", a line break, "B".
    if (text[i] == L'<' && i + 2 < text.size() && text[i + 2] == L'>') {
      const wchar_t tag = static_cast<wchar_t>(std::towupper(text[i + 1]));
      if (tag == L'B' || tag == L'I' || tag == L'U' || tag == L'R') {
        // The loop's own step then passes the ">".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void ShowSetupError(HWND owner, std::wstring_view text) {
  ::MessageBoxW(owner, PlainMessageText(text).c_str(), ui::ResString(L"TitleError").c_str(),
                MB_OK | MB_ICONERROR);
}

bool AskSetupConfirmation(HWND owner, std::wstring_view text) {
  return ::MessageBoxW(owner, PlainMessageText(text).c_str(), ui::ResString(L"TitleConfirmation").c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace qrl
