#include "core/log_format.h"

#include "core/encoding.h"
#include "core/message_markup.h"
#include "core/text_functions.h"

namespace qrl {

std::string FormatLogLine(const LogTime& t, std::wstring_view text) {
  const std::string stamp = Decimal(t.year, 4) + "-" + Decimal(t.month, 2) + "-" + Decimal(t.day, 2) + " " +
                            Decimal(t.hour, 2) + ":" + Decimal(t.minute, 2) + ":" + Decimal(t.second, 2) + "." +
                            Decimal(t.millisecond, 3) + "  ";
  const std::string indent(stamp.size(), ' ');
  std::string out = stamp;
  size_t start = 0;
  while (true) {
    size_t end = text.find_first_of(L"\r\n", start);
    out += TextToUtf8(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos
                                                                         : end - start));
    out += "\r\n";
    if (end == std::wstring_view::npos) break;
    // CR LF, a bare CR and a bare LF each end one line.
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
    if (start >= text.size()) break;
    out += indent;
  }
  return out;
}

std::wstring PlainMessageText(std::wstring_view message) {
  // The box's own rules: tags removed as it removes them, then its line
  // breaks (carriage returns) as the log's.
  std::wstring out;
  for (wchar_t c : ApplyTextTags(GetDialogText(message)).text) {
    if (c == L'\r') out += L"\r\n";
    else out += c;
  }
  return out;
}

}  // namespace qrl
