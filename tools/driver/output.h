// Output of the driver: UTF-8 lines on standard output, messages on standard
// error, whatever the console code page.
#pragma once

#include <string>
#include <string_view>

#include "session/session.h"

namespace qrldrive {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

void PrintLine(std::wstring_view text);   // stdout, with a trailing LF
void PrintError(std::wstring_view text);  // stderr, prefixed "qrldrive: "

// In a session (the "serve" command) everything goes to standard output, in
// order: a message line starts with kMessageMark and the end of each
// command's reply is a line of kEndMark and its exit code, so that the
// other side can tell them from the command's own lines.
constexpr char kMessageMark = qrl::session::kMessageMark;
void SetSessionOutput(bool on);
void PrintEnd(int code, const std::string& id);  // kEndMark, the code, and " ID" when given

}  // namespace qrldrive
