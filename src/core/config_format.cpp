/*
 * Fills string conversions in a configuration template from a list of arguments. A single
 * left-to-right pass copies plain text and expands each conversion, with a running argument index
 * carried from one to the next. The line-based form joins its lines, formats them as one text and
 * splits the result again. Malformed patterns end in a ConfigFormatError that quotes the pattern's
 * first 80 characters.
 */
#include "core/config_format.h"

#include "core/encoding.h"
#include "core/package_source.h"

namespace qrl {
namespace {

[[noreturn]] void Fail(std::wstring_view pattern, const char* why) {
  std::string what = "Format '";
  what += TextToUtf8(pattern.substr(0, 80));
  what += "': ";
  what += why;
  throw ConfigFormatError(what);
}

// Reads a decimal number at `pos`, -1 when there is none.
long ReadNumber(std::wstring_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] < L'0' || text[pos] > L'9') return -1;
  long value = 0;
  while (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9') {
    // Further digits are consumed but no longer counted, so a long run cannot overflow: "1234567"
    // gives 123456.
    if (value < 100000) value = value * 10 + (text[pos] - L'0');
    ++pos;
  }
  return value;
}

}  // namespace

std::wstring FormatConfigTemplate(std::wstring_view pattern,
                                  const std::vector<std::wstring>& args) {
  std::wstring out;
  size_t next = 0;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const wchar_t c = pattern[pos++];
    if (c != L'%') {
      out += c;
      continue;
    }
    if (pos >= pattern.size()) Fail(pattern, "a '%' ends the text");
    if (pattern[pos] == L'%') {
      out += L'%';
      ++pos;
      continue;
    }
    // %[index:][-][width][.precision]type
    size_t cursor = pos;
    // Read through a separate cursor because the digits may be an index or a width. Without a
    // colon after them, `pos` has not moved and they are read again as the width.
    long number = ReadNumber(pattern, cursor);
    if (number >= 0 && cursor < pattern.size() && pattern[cursor] == L':') {
      // An index also redirects what follows: "%1:s %s" takes arguments 1 and 2, counted from 0.
      next = static_cast<size_t>(number);
      pos = cursor + 1;
    }
    bool left = false;
    if (pos < pattern.size() && pattern[pos] == L'-') {
      left = true;
      ++pos;
    }
    if (pos < pattern.size() && pattern[pos] == L'*') Fail(pattern, "a '*' width needs a number");
    const long width = ReadNumber(pattern, pos);
    long precision = -1;
    if (pos < pattern.size() && pattern[pos] == L'.') {
      ++pos;
      if (pos < pattern.size() && pattern[pos] == L'*')
        Fail(pattern, "a '*' precision needs a number");
      precision = ReadNumber(pattern, pos);
      // A dot without digits means precision 0, which yields an empty value.
      if (precision < 0) precision = 0;
    }
    if (pos >= pattern.size()) Fail(pattern, "the conversion has no type");
    const wchar_t type = pattern[pos++];
    if (type != L's' && type != L'S') Fail(pattern, "only string conversions fit");
    if (next >= args.size()) Fail(pattern, "more conversions than arguments");
    std::wstring value = args[next++];
    if (precision >= 0 && static_cast<size_t>(precision) < value.size())
      value.resize(static_cast<size_t>(precision));
    // Padding is measured after the cut: "%-6.3s" with "abcdef" gives "abc" and three blanks.
    const size_t pad =
        width > 0 && static_cast<size_t>(width) > value.size() ? width - value.size() : 0;
    if (!left) out.append(pad, L' ');
    out += value;
    if (left) out.append(pad, L' ');
  }
  return out;
}

// Formatting the joined text lets the argument index run on across lines; formatting each line
// alone would restart it at 0.
std::vector<std::wstring> FormatConfigLines(const std::vector<std::wstring>& lines,
                                            const std::vector<std::wstring>& args) {
  std::wstring text;
  for (const auto& line : lines) {
    text += line;
    text += L"\r\n";
  }
  return SplitLines(FormatConfigTemplate(text, args));
}

std::vector<std::wstring> RuntimeConfigArguments(const std::wstring& dplOutputDir,
                                                 const std::wstring& dcpOutputDir) {
  return {dplOutputDir, dcpOutputDir};
}

// The second folder appears twice because each conversion without an index uses up one entry.
std::vector<std::wstring> DesignConfigArguments(const std::wstring& dplOutputDir,
                                                const std::wstring& dcpOutputDir) {
  return {dplOutputDir, dcpOutputDir, dcpOutputDir};
}

}  // namespace qrl
