// Output of the driver: UTF-8 lines on standard output, messages on standard
// error, whatever the console code page.
#pragma once

#include <string>
#include <string_view>

namespace qrldrive {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

void PrintLine(std::wstring_view text);   // stdout, with a trailing LF
void PrintError(std::wstring_view text);  // stderr, prefixed "qrldrive: "

}  // namespace qrldrive
