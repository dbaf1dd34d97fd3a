/*
 * Reads strings, numbers and name lists through one call, Profile, which enlarges its buffer until
 * the answer fits. Integers and booleans are read as text first and then parsed, so a bad number
 * falls back to the default. Section and key lists arrive as one block of null-separated names
 * that SplitNulls takes apart, and the existence checks search those lists. Nothing is cached
 * here, so each query asks the system again.
 */
#include "ui/ini_file.h"

#include "ui/string_list.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace qrl::ui {

IniFile::IniFile(const std::wstring& file_name) : file_name_(file_name) {
  // With no buffer the function returns the size needed including the final null; the second call
  // returns the length without it. For an 8-character path need is 9 and got is 8, hence the test
  // got < need. On failure the name stays as given.
  DWORD need = ::GetFullPathNameW(file_name.c_str(), 0, nullptr, nullptr);
  if (need == 0) return;
  std::wstring full(need, L'\0');
  DWORD got = ::GetFullPathNameW(file_name.c_str(), need, full.data(), nullptr);
  if (got > 0 && got < need) {
    full.resize(got);
    file_name_ = full;
  }
}

std::wstring IniFile::Profile(const wchar_t* section, const wchar_t* ident, const wchar_t* default_value) const {
  // The function truncates silently: grow until the result leaves room.
  std::vector<wchar_t> buf(1024);
  for (;;) {
    DWORD n = ::GetPrivateProfileStringW(section, ident, default_value, buf.data(), static_cast<DWORD>(buf.size()),
                                         file_name_.c_str());
    // A cut-off value returns size - 1, a cut-off name list size - 2, because a list ends in two
    // nulls. With 1024 characters the limits are 1023 and 1022; a result that reaches its limit
    // may be incomplete and is read again.
    DWORD limit = static_cast<DWORD>(buf.size()) - ((section && ident) ? 1 : 2);
    if (n < limit) return std::wstring(buf.data(), n);
    if (buf.size() >= (1u << 24)) return std::wstring(buf.data(), n);
    buf.resize(buf.size() * 4);
  }
}

std::wstring IniFile::ReadString(const std::wstring& section, const std::wstring& ident,
                                 const std::wstring& default_value) const {
  return Profile(section.c_str(), ident.c_str(), default_value.c_str());
}

bool ParseIniInteger(const std::wstring& text, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  int base = 10;
  if (i < text.size() && text[i] == L'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  // Refuses empty text as well as a bare sign or prefix such as "-" or "$".
  if (i >= text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    wchar_t c = text[i];
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return false;
    // The range check after each digit keeps v below 2^32, so the next multiplication cannot
    // overflow 64 bits however long the text is.
    v = v * base + d;
    // Hexadecimal may spell the full 32 bits (0xFFFFFFFF is -1).
    if (v > (base == 16 ? 0xFFFFFFFFll : 0x80000000ll)) return false;
  }
  if (base == 10) {
    if (negative) v = -v;
    // The loop lets 2147483648 through so that its negative can be read: "-2147483648" passes
    // here, "2147483648" does not.
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<int>(v);
  } else {
    value = static_cast<int>(static_cast<std::uint32_t>(v));
    if (negative) value = -value;
  }
  return true;
}

int IniFile::ReadInteger(const std::wstring& section, const std::wstring& ident, int default_value) const {
  int v = 0;
  // A missing key reads as empty text, which does not parse, so it ends at the default just like a
  // malformed number.
  return ParseIniInteger(ReadString(section, ident, L""), v) ? v : default_value;
}

bool IniFile::ReadBool(const std::wstring& section, const std::wstring& ident, bool default_value) const {
  return ReadInteger(section, ident, default_value ? 1 : 0) != 0;
}

namespace {

// "A\0B\0" gives A and B. An empty name marks the end of the list.
void SplitNulls(const std::wstring& block, StringList& out) {
  out.Clear();
  size_t start = 0;
  while (start < block.size() && block[start] != L'\0') {
    size_t end = block.find(L'\0', start);
    if (end == std::wstring::npos) end = block.size();
    out.Add(block.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

void IniFile::ReadSection(const std::wstring& section, StringList& idents) const {
  // A null key name asks the profile function for the section's key names instead of a value.
  SplitNulls(Profile(section.c_str(), nullptr, L""), idents);
}

void IniFile::ReadSections(StringList& sections) const { SplitNulls(Profile(nullptr, nullptr, L""), sections); }

bool IniFile::SectionExists(const std::wstring& section) const {
  StringList all;
  ReadSections(all);
  return all.IndexOf(section) >= 0;
}

bool IniFile::ValueExists(const std::wstring& section, const std::wstring& ident) const {
  StringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

}  // namespace qrl::ui
