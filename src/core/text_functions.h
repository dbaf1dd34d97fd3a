// Text helpers shared by the forms and stages: parts, n-th occurrences,
// tokens, trimming, replacement and comparison. Positions are 1-based and
// counted in characters; out-of-range counts give the empty results noted.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qrl {

std::wstring LeftText(std::wstring_view text, int count);
std::wstring RightText(std::wstring_view text, int count);

// Position of the n-th occurrence (occurrences may overlap), 0 when absent or
// when n < 1 or either text is empty. RPosNth counts from the right and gives
// the position of the occurrence's first character.
int PosNth(std::wstring_view subText, std::wstring_view text, int n);
int RPosNth(std::wstring_view subText, std::wstring_view text, int n);

// Remove leading / trailing characters of code 32 or below.
std::wstring TrimLeftText(std::wstring_view text);
std::wstring TrimRightText(std::wstring_view text);
std::wstring TrimText(std::wstring_view text);

// Replaces up to maxCount occurrences from the left (0: all; negative: none);
// inserted text is not searched again. Returns an empty text when `text` or
// `oldPattern` is empty or the two patterns are equal.
std::wstring ReplaceSubText(std::wstring_view text, std::wstring_view oldPattern,
                            std::wstring_view newPattern, int maxCount);

// Separators plus one; 0 for an empty text or a separator of code 0.
int TokenCount(std::wstring_view text, wchar_t separator);
// The index-th token (from 1), untrimmed; empty beyond TokenCount or for index < 1.
std::wstring GetToken(std::wstring_view text, wchar_t separator, int index);

// Case-insensitive equality and upper case "by the user's locale". The core
// maps ASCII, Latin-1 and Latin Extended-A letters; the Windows build may
// install the system's own functions with SetLocaleTextFunctions.
bool TextEquals(std::wstring_view a, std::wstring_view b);
std::wstring UpperText(std::wstring_view text);
bool IsEmptyText(std::wstring_view text);

// The core's locale-independent mapping, always available (profile names
// and tests use it directly).
std::wstring UpperTextLatin(std::wstring_view text);
bool TextEqualsLatin(std::wstring_view a, std::wstring_view b);

// A key of a non-empty text such that two texts have equal keys exactly when
// TextEquals holds, for lookups by name. False when no such key can be made
// (equality installed without a key function, or the system refused): the
// caller then compares instead.
bool TextKey(std::wstring_view text, std::string& key);

using TextEqualsFn = bool (*)(std::wstring_view, std::wstring_view);
using UpperTextFn = std::wstring (*)(std::wstring_view);
using TextKeyFn = bool (*)(std::wstring_view, std::string&);
// Replaces the functions behind TextEquals, UpperText and TextKey; nullptr
// restores the core mapping (for the key: none when `equals` is given).
// Call once at start-up, before any other thread exists.
void SetLocaleTextFunctions(TextEqualsFn equals, UpperTextFn upper, TextKeyFn key = nullptr);

// The decimal digits of an integer, at least minDigits of them (leading
// zeros), after a minus sign when it is negative: what std::to_wstring and
// "%0Nd" give for the numbers the setup shows or logs. Written out here
// because the C library's formatting, which those go through, would bring
// some 34 KiB into the setup.
std::string DecimalMagnitude(unsigned long long magnitude, bool negative, int minDigits);
template <class Int>
std::string Decimal(Int value, int minDigits = 1) {
  static_assert(std::is_integral_v<Int>);
  bool negative = false;
  if constexpr (std::is_signed_v<Int>) negative = value < 0;
  // The magnitude of the most negative value fits only once unsigned.
  const auto magnitude = static_cast<unsigned long long>(value);
  return DecimalMagnitude(negative ? 0 - magnitude : magnitude, negative, minDigits);
}
template <class Int>
std::wstring WideDecimal(Int value, int minDigits = 1) {
  const std::string digits = Decimal(value, minDigits);
  return std::wstring(digits.begin(), digits.end());
}

// Folder followed by name, with exactly one backslash between them when the
// folder does not already end in one; an empty folder gives "\" + name.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// A backslash-separated path and each of its parents, outermost first,
// below its first `rootLength` characters (a drive's "C:\\", a share's
// "\\\\server\\share\\"; 0 for a registry key).
std::vector<std::wstring> PathsDownTo(const std::wstring& path, std::size_t rootLength);

// Calendar year of a date-time value (days since 30 December 1899, time of
// day as the fraction; negative values count back, the fraction being the
// time of that day). 0 for values outside years 1 to 9999 or not a number.
int YearOfDate(double date);

}  // namespace qrl
