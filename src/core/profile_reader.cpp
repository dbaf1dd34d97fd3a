/*
 * Parses INI text once, in the constructor, into a list of section names and a flat list of
 * entries that refer to their section by index. Lookups then scan those lists in file order, so
 * the first match wins. The typed readers all go through Find, and ReadBool goes through
 * ReadInteger, so matching, quote removal and fallbacks follow one set of rules.
 */
#include "core/profile_reader.h"

#include <cstdint>

#include "core/text_functions.h"

namespace qrl {
namespace {

// Blanks as the profile reader strips them: white space and the old
// end-of-file mark.
bool IsProfileSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
         c == 0x1A;
}

std::wstring_view Strip(std::wstring_view s) {
  while (!s.empty() && IsProfileSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsProfileSpace(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

ProfileReader::ProfileReader(std::wstring_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // Either character ends a line; a CR LF pair yields an extra empty line, which is skipped
    // below.
    size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = text.size();
    const std::wstring_view line = Strip(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == L';') continue;
    if (line.front() == L'[') {
      // The last bracket closes the name, so "[a]b]" is section "a]b" and text after it is
      // dropped. Without a closing bracket the line is read as a key.
      const size_t close = line.rfind(L']');
      if (close != std::wstring_view::npos) {
        sections_.emplace_back(line.substr(1, close - 1));
        continue;
      }
    }
    if (sections_.empty()) continue;  // keys before any section belong to none
    // The first "=" splits the line, so "a=b=c" has the value "b=c".
    const size_t eq = line.find(L'=');
    Entry e;
    // A repeated section name gets an index of its own, which is how Find can leave its keys out.
    e.section = sections_.size() - 1;
    if (eq == std::wstring_view::npos) {
      // A line without "=" is a key with an empty value, so Find reports it as present.
      e.key.assign(line);
    } else {
      e.key.assign(Strip(line.substr(0, eq)));
      e.value.assign(Strip(line.substr(eq + 1)));
    }
    entries_.push_back(std::move(e));
  }
}

std::optional<std::wstring> ProfileReader::Find(std::wstring_view section,
                                                std::wstring_view key) const {
  // Only the first section of a name is searched, as Windows does.
  size_t index = 0;
  while (index < sections_.size() && !TextEqualsLatin(sections_[index], section)) ++index;
  if (index == sections_.size()) return std::nullopt;
  for (const auto& e : entries_) {
    if (e.section != index || !TextEqualsLatin(e.key, key)) continue;
    std::wstring_view v = e.value;
    // One pair of enclosing quotes is dropped.
    if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front()) {
      v.remove_prefix(1);
      v.remove_suffix(1);
    }
    return std::wstring(v);
  }
  return std::nullopt;
}

std::wstring ProfileReader::ReadString(std::wstring_view section, std::wstring_view key,
                                       std::wstring_view fallback) const {
  auto v = Find(section, key);
  return v ? *v : std::wstring(fallback);
}

int ProfileReader::ReadInteger(std::wstring_view section, std::wstring_view key,
                               int fallback) const {
  auto v = Find(section, key);
  if (!v) return fallback;
  // An empty value is not a number either and gives the fallback.
  return ParseProfileInteger(*v).value_or(fallback);
}

bool ProfileReader::ReadBool(std::wstring_view section, std::wstring_view key,
                             bool fallback) const {
  // Any number but 0 is true; words such as "true" are not numbers and give the fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::optional<int> ParseProfileInteger(std::wstring_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  bool hex = false;
  if (i < text.size() && text[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a lone sign or a bare prefix has no digits.
  if (i == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = hex ? HexDigit(text[i]) : (text[i] >= L'0' && text[i] <= L'9' ? text[i] - L'0' : -1);
    if (d < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
    // Testing after each digit keeps the 64-bit accumulator from overflowing, however long the
    // text is.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
  if (!hex && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
  // Hexadecimal spans the full 32 bits and wraps to a signed value.
  auto bits = static_cast<std::uint32_t>(value);
  // Negating while unsigned avoids signed overflow for -2147483648. "$FFFFFFFF" and "-$1" both end
  // as -1.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace qrl
