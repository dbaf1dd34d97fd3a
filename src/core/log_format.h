// Lines of the setup's log: a time stamp, then the text. A text of several
// lines keeps them, each continuation indented under the first, so that every
// line of the file either starts with a time stamp or belongs to the one
// above it.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

struct LogTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// "2026-12-16 14:05:09.042  text" with CR LF line ends, in UTF-8.
std::string FormatLogLine(const LogTime& time, std::wstring_view text);

// A message box's text as one readable line: "|" (the boxes' line break)
// becomes a line break and the style tags (<b>, <i>, <u>, <r>) are dropped.
std::wstring PlainMessageText(std::wstring_view message);

}  // namespace qrl
