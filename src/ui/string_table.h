// The program's Portuguese messages: one "Key=Text" line each, UTF-8,
// embedded as the RCDATA resource "MENSAGENS".
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qrl::ui {

// Parses "Key=Text" lines; blank lines and lines starting with ';' are skipped.
std::map<std::wstring, std::wstring, std::less<>> ParseStringTable(std::wstring_view text);
// The message of that key from the embedded table; throws when it is missing.
std::wstring ResString(std::wstring_view key);

}  // namespace qrl::ui
