/*
 * Checks that WithCrLfBreaks turns each lone CR, lone LF or CRLF pair into one CRLF, and that
 * HasBareLineBreak, which looks for a CR or LF outside such a pair, finds none in its results.
 */
#include "core/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace qrl {
namespace {

// Spells the breaks out so that a failed comparison shows which characters differ; the cast to
// char suits the ASCII texts used here.
std::string Visible(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out += c == L'\r' ? std::string("<CR>") : c == L'\n' ? std::string("<LF>") : std::string(1, char(c));
  return out;
}

// A CR takes an LF right after it into the same break, so \r\r\n\n counts as three: CR, CRLF, LF.
TEST(LineBreaks, EveryBreakBecomesCrLf) {
  const struct {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"", L""},
      {L"one line", L"one line"},
      {L"a\nb\n", L"a\r\nb\r\n"},            // a Unix text file
      {L"a\r\nb\r\n", L"a\r\nb\r\n"},        // already right: unchanged
      {L"a\rb", L"a\r\nb"},                  // old Mac line ends
      {L"a\n\nb", L"a\r\n\r\nb"},            // an empty line stays one
      {L"a\r\n\nb", L"a\r\n\r\nb"},
      {L"a\n\rb", L"a\r\n\r\nb"},            // LF then CR: two breaks
      {L"\r\r\n\n", L"\r\n\r\n\r\n"},
      {L"x\r", L"x\r\n"},
      {L"\n", L"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.text));
    const std::wstring result = WithCrLfBreaks(c.text);
    EXPECT_EQ(Visible(result), Visible(c.expected));
    EXPECT_FALSE(HasBareLineBreak(result));
    EXPECT_EQ(WithCrLfBreaks(result), result) << "a second pass changes nothing";
  }
}

// A CR followed by another CR is bare even when the second one starts a CRLF, as in a\r\r\n.
TEST(LineBreaks, BareBreaksAreFoundAnywhere) {
  const struct {
    const wchar_t* text;
    bool bare;
  } cases[] = {
      {L"", false},        {L"abc", false},   {L"a\r\nb", false}, {L"\r\n", false},
      {L"a\nb", true},     {L"a\rb", true},   {L"\n", true},      {L"\r", true},
      {L"a\r\n\n", true},  {L"a\r\r\n", true}, {L"a\r\nb\r", true}, {L"\nb\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Visible(c.text));
    EXPECT_EQ(HasBareLineBreak(c.text), c.bare);
  }
}

}  // namespace
}  // namespace qrl
