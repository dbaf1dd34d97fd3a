// Names compared the way Windows compares file, folder, registry key and
// value names: unit by unit, without regard to case, by one fixed upper-case
// mapping that no user locale changes (under a Turkish locale "FILE" and
// "file" are still one name). Text shown to people keeps the locale's rules.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// The capital a UTF-16 unit folds to; itself when it has none. Letters
// whose capital folds back to another letter (dotless i, long s, micro
// sign, final sigma, title-case digraphs) stay as they are, as Windows
// keeps them; halves of surrogate pairs are never folded.
wchar_t OrdinalUpper(wchar_t c);
std::wstring OrdinalUpperText(std::wstring_view text);

// Negative, zero or positive as a sorts before, with or after b once both
// are folded (a shorter text before a longer one it begins).
int CompareOrdinalNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsOrdinalNoCase(std::wstring_view a, std::wstring_view b);
// Whether text begins with prefix, so compared.
bool StartsWithOrdinalNoCase(std::wstring_view text, std::wstring_view prefix);

}  // namespace qrl
