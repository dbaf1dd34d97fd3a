/*
 * Rewrites a text's line breaks as CR LF, and tells whether it holds any other kind.
 */
#include "core/line_breaks.h"

namespace qrl {

std::wstring WithCrLfBreaks(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t ch = text[i];
    if (ch != L'\r' && ch != L'\n') {
      result += ch;
      continue;
    }
    result += L"\r\n";
    // The LF of a CR LF is skipped, so the pair gives one break; in "\n\r" nothing is skipped.
    if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
  }
  return result;
}

bool HasBareLineBreak(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n')) return true;
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) return true;
  }
  return false;
}

}  // namespace qrl
