/*
 * Checks how the %s conversions in configuration templates are filled with folder paths, first in
 * single strings and then in lists of lines. Arguments are used up in order across the whole list,
 * and a template that asks for more than it is given, or for another kind of conversion, throws
 * ConfigFormatError.
 */
#include "core/config_format.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

TEST(ConfigFormat, FillsStringConversions) {
  struct Case {
    const wchar_t* pattern;
    std::vector<std::wstring> args;
    const wchar_t* result;
  };
  // An explicit index also moves the position for later plain conversions: "%1:s %s %0:s" takes b,
  // goes on to c, then returns to a. A width pads on the left, or on the right with a minus, and a
  // precision cuts the text.
  const Case cases[] = {
      {L"-LE\"%s\"\r\n-LN\"%s\"\r\n", {L"C:\\Bpl", L"C:\\Dcp"}, L"-LE\"C:\\Bpl\"\r\n-LN\"C:\\Dcp\"\r\n"},
      {L"%s|%s|%s", {L"a", L"b", L"b"}, L"a|b|b"},
      {L"100%% %s", {L"x"}, L"100% x"},
      {L"no conversion", {L"a", L"b"}, L"no conversion"},     // surplus ignored
      {L"%s", {L"%s and %%"}, L"%s and %%"},                  // arguments are not rescanned
      {L"%S", {L"x"}, L"x"},
      {L"%1:s %s %0:s", {L"a", L"b", L"c"}, L"b c a"},
      {L"[%5s][%-4s][%.2s]", {L"ab", L"cd", L"efgh"}, L"[   ab][cd  ][ef]"},
      {L"", {}, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
    EXPECT_EQ(FormatConfigTemplate(c.pattern, c.args), c.result);
  }
}

TEST(ConfigFormat, TemplatesThatDoNotFitAreErrors) {
  const wchar_t* bad[] = {
      L"%s %s %s",  // three conversions, two arguments
      L"%d",        // a number conversion
      L"%x", L"%f", L"%p", L"%z",
      L"%*s",       // width from an argument
      L"%.*s",
      L"ends in %",
      L"%5",
      L"%2:s",      // index beyond the arguments
  };
  for (const wchar_t* pattern : bad) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(pattern)));
    // With two arguments the valid indexes are 0 and 1, so "%2:s" is already out of range.
    EXPECT_THROW(FormatConfigTemplate(pattern, {L"a", L"b"}), ConfigFormatError);
  }
}

TEST(ConfigFormat, LinesAreJoinedFormattedAndSplitBack) {
  const std::vector<std::wstring> runtime{L"-$D-", L"-LE\"%s\"", L"-LN\"%s\"", L""};
  // Joining the lines first lets the second %s take the second argument; formatted one by one,
  // both lines would get C:\Bpl.
  EXPECT_EQ(FormatConfigLines(runtime, {L"C:\\Bpl", L"C:\\Dcp"}),
            (std::vector<std::wstring>{L"-$D-", L"-LE\"C:\\Bpl\"", L"-LN\"C:\\Dcp\"", L""}));
  const std::vector<std::wstring> design{L"-LE\"%s\"", L"-LN\"%s\"", L"-U\"%s\""};
  EXPECT_EQ(FormatConfigLines(design, DesignConfigArguments(L"C:\\Bpl", L"C:\\Dcp")),
            (std::vector<std::wstring>{L"-LE\"C:\\Bpl\"", L"-LN\"C:\\Dcp\"", L"-U\"C:\\Dcp\""}));
  // The design lines hold three conversions, which the runtime arguments do not cover.
  EXPECT_THROW(FormatConfigLines(design, RuntimeConfigArguments(L"C:\\Bpl", L"C:\\Dcp")),
               ConfigFormatError);
  // A file filled by an earlier installation is left as it is.
  const std::vector<std::wstring> filled{L"-LE\"C:\\Old\"", L"-LN\"C:\\Old\""};
  EXPECT_EQ(FormatConfigLines(filled, {L"C:\\Bpl", L"C:\\Dcp", L"C:\\Dcp"}), filled);
}

}  // namespace
}  // namespace qrl
