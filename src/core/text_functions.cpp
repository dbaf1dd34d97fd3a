/*
 * Text helpers for searching, trimming, tokens, case folding, paths and numbers, plus the year of
 * a date value. Positions and token indexes count from 1, and 0 means not found. TextEquals,
 * UpperText and TextKey go through three replaceable functions and fall back to built-in Latin
 * rules while those are null; the rest depends on no shared state.
 */
#include "core/text_functions.h"

#include <cmath>

namespace qrl {
namespace {

// Shared by the whole process and read without a lock, so SetLocaleTextFunctions must not run
// while another thread compares text.
TextEqualsFn g_equals = nullptr;
UpperTextFn g_upper = nullptr;
TextKeyFn g_key = nullptr;

bool MatchesAt(std::wstring_view text, size_t at, std::wstring_view sub) {
  // compare shortens the range at the end of the text, so a sub longer than the rest simply
  // differs. A position beyond the text's size would throw.
  return text.compare(at, sub.size(), sub) == 0;
}

// Folds ASCII, Latin-1 and Latin Extended-A one character to one, so the length never changes;
// TextEqualsLatin relies on that when it compares sizes first.
wchar_t UpperChar(wchar_t c) {
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c >= 0x100 && c <= 0x17F) {
    // Dotless i and long s would fold onto ASCII letters: leave them.
    if (c == 0x131 || c == 0x17F || c == 0x130 || c == 0x138 || c == 0x149) return c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return (c % 2 == 0) ? c - 1 : c;  // pairs start on an odd code
    if (c == 0x178) return c;
    // In the remaining ranges the capital has the even code: 0x101 becomes 0x100, whereas 0x13A
    // above becomes 0x139.
    return (c % 2 == 1) ? c - 1 : c;
  }
  return c;
}

// Days since 1 March of year 0 to a civil year (proleptic Gregorian).
long long YearFromDays(long long z) {
  z += 719468;  // days from 0000-03-01 to 1970-01-01
  // An era is 400 years or 146097 days. Years start in March here, which puts the leap day last.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  // Months count from March, so 10 and 11 are January and February of the next civil year. For
  // 1970-01-01, y is 1969, doy 306 and mp 10, giving 1970.
  return y + (mp >= 10 ? 1 : 0);
}

}  // namespace

std::wstring LeftText(std::wstring_view text, int count) {
  // Must precede the cast, which would turn a negative count into a huge one.
  if (count <= 0) return {};
  return std::wstring(text.substr(0, static_cast<size_t>(count)));
}

std::wstring RightText(std::wstring_view text, int count) {
  if (count <= 0) return {};
  const size_t n = static_cast<size_t>(count);
  return std::wstring(n >= text.size() ? text : text.substr(text.size() - n));
}

// Advances one character at a time, so overlapping matches count: the second "aa" in "aaaa" is at
// 2.
int PosNth(std::wstring_view subText, std::wstring_view text, int n) {
  if (n < 1 || text.empty() || subText.empty()) return 0;
  int found = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    if (MatchesAt(text, p, subText) && ++found == n) return static_cast<int>(p) + 1;
  }
  return 0;
}

// Counts matches from the end but still returns a position from the start: for "ab" in "abab", n =
// 1 gives 3.
int RPosNth(std::wstring_view subText, std::wstring_view text, int n) {
  if (n < 1 || text.empty() || subText.empty()) return 0;
  int found = 0;
  for (size_t p = text.size(); p-- > 0;) {
    if (MatchesAt(text, p, subText) && ++found == n) return static_cast<int>(p) + 1;
  }
  return 0;
}

std::wstring TrimLeftText(std::wstring_view text) {
  size_t b = 0;
  while (b < text.size() && static_cast<unsigned>(text[b]) <= 32) ++b;
  return std::wstring(text.substr(b));
}

std::wstring TrimRightText(std::wstring_view text) {
  size_t e = text.size();
  while (e > 0 && static_cast<unsigned>(text[e - 1]) <= 32) --e;
  return std::wstring(text.substr(0, e));
}

std::wstring TrimText(std::wstring_view text) { return TrimRightText(TrimLeftText(text)); }

std::wstring ReplaceSubText(std::wstring_view text, std::wstring_view oldPattern,
                            std::wstring_view newPattern, int maxCount) {
  if (text.empty() || oldPattern.empty() || oldPattern == newPattern) return {};
  // A negative maxCount replaces nothing; 0 means no limit.
  if (maxCount < 0) return std::wstring(text);
  // Building the result while scanning the original is the same as replacing
  // in place and skipping the inserted text, without the quadratic copying.
  std::wstring out;
  out.reserve(text.size());
  int done = 0;
  size_t p = 0;
  while (p < text.size()) {
    if ((maxCount == 0 || done < maxCount) && MatchesAt(text, p, oldPattern)) {
      out.append(newPattern);
      p += oldPattern.size();
      ++done;
    } else {
      out.push_back(text[p++]);
    }
  }
  return out;
}

int TokenCount(std::wstring_view text, wchar_t separator) {
  if (text.empty() || separator == 0) return 0;
  int count = 1;
  for (wchar_t c : text)
    if (c == separator) ++count;
  return count;
}

std::wstring GetToken(std::wstring_view text, wchar_t separator, int index) {
  if (index < 1 || TokenCount(text, separator) < index) return {};
  // Start after the (index-1)-th separator, end at the next one or the end.
  size_t begin = 0;
  // The count check above guarantees that each separator exists. Without it, npos + 1 would wrap
  // to 0 and restart at the first token. For "a;;b" and index 3, begin goes 0, 2, 3.
  for (int i = 1; i < index; ++i) begin = text.find(separator, begin) + 1;
  const size_t end = text.find(separator, begin);
  return std::wstring(text.substr(begin, end == std::wstring_view::npos ? end : end - begin));
}

std::wstring UpperTextLatin(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = UpperChar(c);
  return out;
}

bool TextEqualsLatin(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

bool TextEquals(std::wstring_view a, std::wstring_view b) {
  return g_equals ? g_equals(a, b) : TextEqualsLatin(a, b);
}

std::wstring UpperText(std::wstring_view text) {
  return g_upper ? g_upper(text) : UpperTextLatin(text);
}

bool IsEmptyText(std::wstring_view text) { return text.empty(); }

bool TextKey(std::wstring_view text, std::string& key) {
  if (g_key) return g_key(text, key);
  // With a foreign comparison but no matching key function, a Latin key could disagree with
  // TextEquals, so none is given and key stays untouched.
  if (g_equals) return false;
  // Latin equality is equality of the upper-cased texts.
  const std::wstring upper = UpperTextLatin(text);
  // The key is the raw memory of the wide characters, meant for comparing rather than for display.
  key.assign(reinterpret_cast<const char*>(upper.data()), upper.size() * sizeof(wchar_t));
  return true;
}

// The three must agree: texts that are equal need equal keys. Passing null for all restores the
// Latin rules.
void SetLocaleTextFunctions(TextEqualsFn equals, UpperTextFn upper, TextKeyFn key) {
  g_equals = equals;
  g_upper = upper;
  g_key = key;
}

std::string DecimalMagnitude(unsigned long long magnitude, bool negative, int minDigits) {
  char digits[24];  // 20 digits at most
  int count = 0;
  // Digits come out lowest first and are reversed below; testing at the end lets 0 yield one
  // digit. The sign is not counted in minDigits: 5, negative, with 3 gives "-005".
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string text = negative ? "-" : "";
  if (minDigits > count) text.append(static_cast<size_t>(minDigits - count), '0');
  while (count > 0) text += digits[--count];
  return text;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring out(folder);
  // An empty folder also gets a backslash, so the result then starts with one.
  if (out.empty() || out.back() != L'\\') out.push_back(L'\\');
  out.append(name);
  return out;
}

// Lists each folder level below the root, parents first: "C:\a\b" with rootLength 3 gives "C:\a"
// and "C:\a\b".
std::vector<std::wstring> PathsDownTo(const std::wstring& path, std::size_t rootLength) {
  std::vector<std::wstring> paths;
  std::size_t at = rootLength;
  while (at < path.size()) {
    std::size_t next = path.find(L'\\', at);
    if (next == std::wstring::npos) next = path.size();
    // Skips the empty piece between doubled backslashes.
    if (next > at) paths.push_back(path.substr(0, next));
    at = next + 1;
  }
  return paths;
}

int YearOfDate(double date) {
  // 1 January 0001 and 31 December 9999 as date values.
  if (!std::isfinite(date) || std::fabs(date) > 1e7) return 0;
  // The fraction is the time of day even before day 0, so -1.25 belongs to day -1. The size check
  // above keeps this cast within range.
  const long long day = static_cast<long long>(std::trunc(date));  // toward zero
  if (day < -693593 || day > 2958465) return 0;
  // Day 0 is 1899-12-30, which is 25569 days before 1970-01-01.
  return static_cast<int>(YearFromDays(day - 25569));
}

}  // namespace qrl
