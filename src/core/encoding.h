// Conversions between the program's UTF-16 texts and the byte encodings of
// the files it reads and writes: the Windows ANSI code page of the setup's
// users (Windows-1252, Western European, as on Brazilian Windows) and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// Windows-1252 bytes to text. Bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value, as
// Windows does.
std::wstring AnsiToText(std::string_view bytes);

// Text to Windows-1252 bytes. Characters the code page cannot hold become '?'.
// When `lossless` is given it is set to false if any character was replaced.
std::string TextToAnsi(std::wstring_view text, bool* lossless = nullptr);

// UTF-8 to text and back. Invalid UTF-8 sequences become U+FFFD.
std::wstring Utf8ToText(std::string_view bytes);
std::string TextToUtf8(std::wstring_view text);

// UTF-16 little-endian bytes (no byte-order mark) to text.
std::wstring Utf16LeToText(std::string_view bytes);

}  // namespace qrl
