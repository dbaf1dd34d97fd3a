/*
 * Checks the text helpers: parts and positions, trimming, replacing, tokens, case, paths, decimal
 * numbers and the year of a date. Most tests run a table of literal inputs through one or two
 * functions, with the odd inputs (empty, zero, negative, too long) beside the plain ones. The
 * decimal tests take most expected values from the standard library instead. Case mapping goes
 * through replaceable functions held in shared state, so the test that replaces them also has to
 * restore them.
 */
#include "core/text_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace qrl {
namespace {

// Cuts each wide character to a char, which is enough for failure messages because the texts
// passed to it are ASCII.
std::string Narrow(std::wstring_view w) { return std::string(w.begin(), w.end()); }

// A count beyond the length gives the whole text, and zero or a negative count gives none.
TEST(TextParts, LeftAndRight) {
  struct Case {
    const wchar_t* text;
    int count;
    const wchar_t* left;
    const wchar_t* right;
  } cases[] = {
      {L"abc", 5, L"abc", L"abc"}, {L"abc", 3, L"abc", L"abc"}, {L"abc", 2, L"ab", L"bc"},
      {L"abc", 0, L"", L""},       {L"abc", -1, L"", L""},      {L"", 2, L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeftText(c.text, c.count), c.left) << Narrow(c.text) << " " << c.count;
    EXPECT_EQ(RightText(c.text, c.count), c.right) << Narrow(c.text) << " " << c.count;
  }
}

// Positions count from 1, and 0 means not found. "a" stands at 2, 4 and 6 in "banana", so the
// third from the left is at 6 and the third from the right at 2. Even from the right, the position
// returned is counted from the left.
TEST(TextPositions, NthOccurrenceFromEitherSide) {
  struct Case {
    const wchar_t* sub;
    const wchar_t* text;
    int n;
    int pos;
    int rpos;
  } cases[] = {
      {L"a", L"banana", 1, 2, 6},
      {L"a", L"banana", 3, 6, 2},
      {L"a", L"banana", 4, 0, 0},
      {L"a", L"banana", 0, 0, 0},
      {L"a", L"banana", -1, 0, 0},
      {L"aa", L"aaa", 1, 1, 2},  // overlapping occurrences
      {L"aa", L"aaa", 2, 2, 1},
      {L"aa", L"aaa", 3, 0, 0},
      {L"ana", L"banana", 2, 4, 2},
      {L"\\", L"C:\\a\\b", 1, 3, 5},
      {L"", L"abc", 1, 0, 0},
      {L"a", L"", 1, 0, 0},
      {L"abcd", L"abc", 1, 0, 0},  // longer than the text
      {L"A", L"banana", 1, 0, 0},  // case-sensitive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PosNth(c.sub, c.text, c.n), c.pos) << Narrow(c.sub) << " in " << Narrow(c.text) << " #" << c.n;
    EXPECT_EQ(RPosNth(c.sub, c.text, c.n), c.rpos) << Narrow(c.sub) << " in " << Narrow(c.text) << " #" << c.n;
  }
}

// The limit is the character code, not a notion of white space: control codes such as 1 and 31 go,
// the no-break space with code 160 stays, and so do spaces inside the text.
TEST(TextTrim, RemovesCodes32AndBelowOnly) {
  struct Case {
    std::wstring text, left, right, both;
  } cases[] = {
      {L" \t\r\n", L"", L"", L""},
      {L"", L"", L"", L""},
      {L"\x01 a b \x1F", L"a b \x1F", L"\x01 a b", L"a b"},
      {L"\u00A0x\u00A0", L"\u00A0x\u00A0", L"\u00A0x\u00A0", L"\u00A0x\u00A0"},  // no-break space kept
      {L"x", L"x", L"x", L"x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLeftText(c.text), c.left);
    EXPECT_EQ(TrimRightText(c.text), c.right);
    EXPECT_EQ(TrimText(c.text), c.both);
  }
}

// A max of 0 means no limit, while a negative one replaces nothing. Text put in is not searched
// again, so "aaa" with "a" to "aa" ends at six letters. Empty text, an empty old part or an old
// part equal to the new one gives an empty result, not the text unchanged; callers have to be
// ready for that.
TEST(TextReplace, FromTheLeftWithoutRescanning) {
  struct Case {
    const wchar_t *text, *oldP, *newP;
    int max;
    const wchar_t* result;
  } cases[] = {
      {L"aaa", L"a", L"aa", 0, L"aaaaaa"},
      {L"x.y.z", L".", L"", 1, L"xy.z"},
      {L"x.y.z", L".", L"", 0, L"xyz"},
      {L"x.y.z", L".", L"--", 2, L"x--y--z"},
      {L"abc", L"b", L"b", 0, L""},
      {L"", L"a", L"b", 0, L""},
      {L"abc", L"", L"b", 0, L""},
      {L"abc", L"b", L"x", -1, L"abc"},
      {L"abab", L"ab", L"ba", 0, L"baba"},
      {L"aaaa", L"aa", L"b", 0, L"bb"},
      {L"Abc", L"a", L"x", 0, L"Abc"},  // case-sensitive
      {L"abc", L"abcd", L"x", 0, L"abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceSubText(c.text, c.oldP, c.newP, c.max), c.result)
        << Narrow(c.text) << " " << Narrow(c.oldP) << "->" << Narrow(c.newP) << " " << c.max;
}

// The count is separators plus one, except that empty text has 0 tokens, as does any text when the
// separator is the null character. Indexes start at 1. GetToken answers an index out of range with
// empty text, so only TokenCount tells a missing token from an empty one.
TEST(TextTokens, CountAndIndex) {
  EXPECT_EQ(TokenCount(L"", L';'), 0);
  EXPECT_EQ(TokenCount(L"A", L';'), 1);
  EXPECT_EQ(TokenCount(L"A;", L';'), 2);
  EXPECT_EQ(TokenCount(L";;", L';'), 3);
  EXPECT_EQ(TokenCount(L"A;B", L'\0'), 0);
  struct Case {
    const wchar_t* text;
    int index;
    const wchar_t* token;
  } cases[] = {
      {L"A;B;", 1, L"A"}, {L"A;B;", 2, L"B"},   {L"A;B;", 3, L""},  {L"A;B;", 4, L""},
      {L"A;;C", 2, L""},  {L"A;;C", 3, L"C"},   {L"A;;C", 0, L""},  {L"A;;C", -2, L""},
      {L"", 1, L""},      {L" a ;b", 1, L" a "}, {L";x", 1, L""},   {L";x", 2, L"x"},
      {L"abc", 1, L"abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetToken(c.text, L';', c.index), c.token) << Narrow(c.text) << " #" << c.index;
}

TEST(TextCase, LatinLettersIgnoreCase) {
  EXPECT_TRUE(TextEquals(L"Delphi", L"DELPHI"));
  EXPECT_TRUE(TextEquals(L"instalação", L"INSTALAÇÃO"));
  // The capital of U+00FF is U+0178, outside the Latin-1 range, so a fixed distance between small
  // and capital letters does not cover it.
  EXPECT_TRUE(TextEquals(L"\u0151\u017E\u00FF", L"\u0150\u017D\u0178"));  // ő ž ÿ
  EXPECT_FALSE(TextEquals(L"Delphi", L"Delph"));
  EXPECT_FALSE(TextEquals(L"a", L"b"));
  EXPECT_FALSE(TextEquals(L"\u0131", L"I"));  // dotless i is not folded onto ASCII
  // The division sign lies 32 above the multiplication sign, just as small letters lie above their
  // capitals; it must stay as it is, and so must the sharp s.
  EXPECT_EQ(UpperText(L"ação é ÿ ß x÷"), L"AÇÃO É \u0178 ß X÷");
  EXPECT_EQ(UpperText(L"\u013A\u0142\u0107"), L"\u0139\u0141\u0106");  // ĺ ł ć
  EXPECT_TRUE(IsEmptyText(L""));
  EXPECT_FALSE(IsEmptyText(L" "));
}

// This and the next function give results the core mapping does not, so the test can tell which
// one ran.
bool AlwaysEqual(std::wstring_view, std::wstring_view) { return true; }
std::wstring Marked(std::wstring_view t) { return L"<" + std::wstring(t) + L">"; }

TEST(TextCase, SystemFunctionsCanReplaceTheCoreMapping) {
  SetLocaleTextFunctions(AlwaysEqual, Marked);
  EXPECT_TRUE(TextEquals(L"a", L"b"));
  EXPECT_EQ(UpperText(L"a"), L"<a>");
  // Null for both brings the core mapping back. Without it, tests that run later in this process
  // would still use the two functions above.
  SetLocaleTextFunctions(nullptr, nullptr);
  EXPECT_FALSE(TextEquals(L"a", L"b"));
  EXPECT_EQ(UpperText(L"a"), L"A");
}

// A backslash is added only if the folder does not end with one. An empty folder still gets it,
// which makes the path start at the root, and an empty name leaves it at the end.
TEST(Paths, JoinPathAddsOneBackslash) {
  EXPECT_EQ(JoinPath(L"C:\\Temp", L"qrl0"), L"C:\\Temp\\qrl0");
  EXPECT_EQ(JoinPath(L"C:\\Temp\\", L"qrl0"), L"C:\\Temp\\qrl0");
  EXPECT_EQ(JoinPath(L"", L"Comps.pkg"), L"\\Comps.pkg");
  EXPECT_EQ(JoinPath(L"C:\\", L"x"), L"C:\\x");
  EXPECT_EQ(JoinPath(L"dir", L""), L"dir\\");
}

// The library's own conversion is the reference for every integer type and
// its extremes; padding as "%0Nd" gives it for the dates and times logged.
TEST(Decimals, AsTheLibraryWritesThem) {
  // The smallest value is the hard one: its magnitude does not fit the signed type, so negating it
  // before taking the digits would overflow.
  const long long signedCases[] = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -98765, 2147483647LL,
                                   -2147483647LL - 1, std::numeric_limits<long long>::max(),
                                   std::numeric_limits<long long>::min()};
  for (long long v : signedCases) {
    EXPECT_EQ(Decimal(v), std::to_string(v)) << v;
    // Values that fit are written again as int, which covers both ends of that type as well; the
    // others would change in the cast.
    if (v >= INT_MIN && v <= INT_MAX) {
      EXPECT_EQ(Decimal(static_cast<int>(v)), std::to_string(static_cast<int>(v)));
    }
  }
  const unsigned long long unsignedCases[] = {0, 7, 4294967295ULL, 4294967296ULL,
                                              std::numeric_limits<unsigned long long>::max()};
  for (unsigned long long v : unsignedCases) EXPECT_EQ(Decimal(v), std::to_string(v)) << v;
  // A Windows error code of the DWORD kind is never shown as negative.
  EXPECT_EQ(Decimal(static_cast<std::uint32_t>(0x80070005u)), "2147942405");
  EXPECT_EQ(Decimal(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(WideDecimal(-42), L"-42");
  EXPECT_EQ(WideDecimal(std::numeric_limits<std::size_t>::max()),
            std::wstring(std::to_wstring(std::numeric_limits<std::size_t>::max())));
}

// The table holds no negative value because printf counts the sign in the width: "%03d" writes -5
// as -05, while Decimal gives three digits after the sign.
TEST(Decimals, LeadingZerosUpToTheWidthAsked) {
  struct Case {
    int value, minDigits;
  } cases[] = {{0, 1}, {0, 4}, {7, 2}, {2026, 4}, {12345, 3}, {5, 0}, {5, -3}, {999, 3}, {1000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.minDigits);
    char expected[32];
    // A negative width passed through "*" would mean left alignment, so anything below 1 is raised
    // to 1, the plain form without padding.
    std::snprintf(expected, sizeof expected, "%0*d", c.minDigits < 1 ? 1 : c.minDigits, c.value);
    EXPECT_EQ(Decimal(c.value, c.minDigits), expected);
  }
  // The sign does not count as a digit.
  EXPECT_EQ(Decimal(-5, 3), "-005");
  EXPECT_EQ(WideDecimal(3u, 2), L"03");
}

// Day 0 is 30 December 1899, so 2.0 is the first day of 1900 and 36526 the first of 2000. The
// whole part is the day and the fraction the time, also below zero: -693593.5 is still in day
// -693593, the first of year 1. Anything outside years 1 to 9999, and NaN, gives 0; the range has
// to be tested before converting to an integer, as 1e300 does not fit one.
TEST(Dates, YearOfDate) {
  struct Case {
    double date;
    int year;
  } cases[] = {
      {0.0, 1899},       {1.0, 1899},        {2.0, 1900},       {2.75, 1900},
      {-0.5, 1899},      {-1.25, 1899},      {-364.0, 1898},    {36526.0, 2000},
      {36525.99, 1999},  {40179.0, 2010},    {40178.5, 2009},   {-693593.0, 1},
      {-693593.5, 1},    {2958465.9, 9999},  {-693594.0, 0},    {2958466.0, 0},
      {1e300, 0},        {std::nan(""), 0},  {60.0, 1900},      {61.0, 1900},
  };
  for (const auto& c : cases) EXPECT_EQ(YearOfDate(c.date), c.year) << c.date;
}

}  // namespace
}  // namespace qrl
