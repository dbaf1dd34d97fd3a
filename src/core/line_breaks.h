// Line breaks as the standard multi-line edit control wants them. Windows'
// edit control breaks a line only at CR LF (unless told otherwise); a text
// with bare LF line ends shows there as one run-on line.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// The text with every line break (CR LF, a lone LF or a lone CR) written as
// CR LF; "\n\r" is two breaks.
std::wstring WithCrLfBreaks(std::wstring_view text);

// Whether the text holds a CR not followed by LF, or an LF not preceded by CR.
bool HasBareLineBreak(std::wstring_view text);

}  // namespace qrl
