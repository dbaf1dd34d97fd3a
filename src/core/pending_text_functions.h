// Stand-in for text_functions.h until it lands; same names and rules, so the
// switch is an include change. Removed once the shared header is on main.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// Counts past the end are harmless, since substr stops at the end of the text.
inline std::wstring LeftText(std::wstring_view text, int count) {
  if (count <= 0) return {};
  return std::wstring(text.substr(0, static_cast<size_t>(count)));
}

inline std::wstring RightText(std::wstring_view text, int count) {
  if (count <= 0) return {};
  // Returning the whole text here keeps the subtraction below from wrapping under zero.
  if (static_cast<size_t>(count) >= text.size()) return std::wstring(text);
  return std::wstring(text.substr(text.size() - static_cast<size_t>(count)));
}

// Strips every character up to and including the space, so tabs and line breaks go too; a text of
// nothing else gives an empty string.
inline std::wstring TrimText(std::wstring_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= L' ') ++b;
  while (e > b && text[e - 1] <= L' ') --e;
  return std::wstring(text.substr(b, e - b));
}

inline wchar_t PendingUpper(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
  // The accented Latin-1 letters also lie 32 above their capitals (0xE9 becomes 0xC9); 0xF7 is the
  // division sign and has none.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 32);
  return c;
}

inline std::wstring UpperText(std::wstring_view text) {
  std::wstring r(text);
  for (auto& c : r) c = PendingUpper(c);
  return r;
}

inline bool TextEquals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (PendingUpper(a[i]) != PendingUpper(b[i])) return false;
  return true;
}

inline std::wstring ReplaceSubText(std::wstring_view text, std::wstring_view oldPattern,
                                   std::wstring_view newPattern, int maxCount) {
  // These cases give an empty string, not the text unchanged, so callers must rule them out first.
  if (text.empty() || oldPattern.empty() || oldPattern == newPattern) return {};
  std::wstring s(text);
  // A negative maxCount replaces nothing; 0 means no limit.
  if (maxCount < 0) return s;
  size_t p = 0;
  int done = 0;
  while ((maxCount == 0 || done < maxCount) && p < s.size()) {
    if (s.compare(p, oldPattern.size(), oldPattern) == 0) {
      ++done;
      s.replace(p, oldPattern.size(), newPattern);
      // Stepping over the replacement keeps it from being matched again: "aaa" with "aa" to "a"
      // gives "aa", not "a".
      p += newPattern.size();
    } else {
      ++p;
    }
  }
  return s;
}

inline int TokenCount(std::wstring_view text, wchar_t separator) {
  if (text.empty() || separator == 0) return 0;
  // Separators plus one, so empty tokens count: "a;" has two.
  int n = 1;
  for (wchar_t c : text)
    if (c == separator) ++n;
  return n;
}

inline std::wstring GetToken(std::wstring_view text, wchar_t separator, int index) {
  if (index <= 0 || TokenCount(text, separator) < index) return {};
  size_t start = 0;
  // The count checked above guarantees that each find succeeds. For "a;b;c" and index 3, start
  // goes 0, 2, 4.
  for (int i = 1; i < index; ++i) start = text.find(separator, start) + 1;
  size_t end = text.find(separator, start);
  if (end == std::wstring_view::npos) end = text.size();
  return std::wstring(text.substr(start, end - start));
}

inline std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring r(folder);
  if (r.empty() || r.back() != L'\\') r += L'\\';
  r += name;
  return r;
}

}  // namespace qrl
