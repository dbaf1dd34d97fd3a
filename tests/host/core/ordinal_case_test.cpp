#include "core/ordinal_case.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

TEST(OrdinalCase, NamesEqualAsWindowsComparesThem) {
  struct Case {
    std::wstring a, b;
    bool equal;
  };
  const Case cases[] = {
      {L"C:\\DELPHI\\QRL", L"c:\\delphi\\qrl", true},
      {L"QRLLib70.DPK", L"qrllib70.dpk", true},
      {L"", L"", true},
      {L"a", L"", false},
      {L"a", L"ab", false},
      // The Turkish trap: a Turkish locale pairs i with the dotted capital
      // and I with the dotless small letter; names do neither.
      {L"FILE", L"file", true},
      {L"\u0130", L"i", false},  // capital I with dot
      {L"\u0130", L"I", false},
      {L"\u0131", L"I", false},  // dotless i
      {L"\u0131", L"i", false},
      {L"\u0130", L"\u0130", true},
      // Latin-1 and beyond.
      {L"\u00e4\u00f6\u00fc\u00e7\u00e3", L"\u00c4\u00d6\u00dc\u00c7\u00c3", true},
      {L"\u00ff", L"\u0178", true},  // y with diaeresis: its capital lies outside Latin-1
      {L"\u00f7", L"\u00d7", false},  // division and multiplication signs are no letters
      {L"\u0101\u0107", L"\u0100\u0106", true},  // every other letter in Latin Extended-A
      {L"\u03b1\u03c3", L"\u0391\u03a3", true},  // Greek
      {L"\u0434\u0451", L"\u0414\u0401", true},  // Cyrillic
      {L"\uff41", L"\uff21", true},              // full-width a
      // No letter folds into another that folds back elsewhere.
      {L"\u017f", L"S", false},   // long s
      {L"\u017f", L"s", false},
      {L"\u00b5", L"\u039c", false},  // micro sign, Greek capital mu
      {L"\u03c2", L"\u03a3", false},  // final sigma
      {L"\u03c2", L"\u03c3", false},
      {L"\u01c5", L"\u01c4", false},  // title-case Dz with caron
      {L"\u01c6", L"\u01c4", true},
      {L"\u00df", L"SS", false},      // sharp s has no one-unit capital
      {L"\u212a", L"k", false},       // Kelvin sign is a capital already
      // Units, not characters: a pair's halves are compared as they are.
      {L"\U00010428", L"\U00010400", false},  // Deseret small and capital long i
      {L"\U00010400", L"\U00010400", true},
      {L"\U00010061", L"\U00010041", false},  // on the host one wide unit, never cut to 'a'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.a) + " / " + testing::PrintToString(c.b));
    EXPECT_EQ(EqualsOrdinalNoCase(c.a, c.b), c.equal);
    EXPECT_EQ(EqualsOrdinalNoCase(c.b, c.a), c.equal);
    EXPECT_EQ(CompareOrdinalNoCase(c.a, c.b) == 0, c.equal);
    EXPECT_EQ(OrdinalUpperText(c.a) == OrdinalUpperText(c.b), c.equal);
  }
}

TEST(OrdinalCase, OrderIsByFoldedUnits) {
  struct Case {
    std::wstring a, b;
    int sign;
  };
  const Case cases[] = {
      {L"a", L"B", -1},      // a folds to A, before B
      {L"_", L"a", 1},       // _ (5F) after A (41), though before a (61)
      {L"abc", L"ABCD", -1},  // a shorter text before the longer it begins
      {L"abd", L"ABC", 1},
      {L"\u00e9", L"F", 1},   // no locale collation: E with acute after F
      {L"\u00e9", L"\u00c9", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.a) + " / " + testing::PrintToString(c.b));
    const int r = CompareOrdinalNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    const int back = CompareOrdinalNoCase(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
  }
}

TEST(OrdinalCase, TheMappingIsOneToOneAndStable) {
  int letters = 0;
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const auto c = static_cast<wchar_t>(u);
    const wchar_t upper = OrdinalUpper(c);
    if (upper == c) continue;
    ++letters;
    SCOPED_TRACE(u);
    EXPECT_EQ(OrdinalUpper(upper), upper) << "a capital folds no further";
    EXPECT_FALSE(u >= 0xD800 && u <= 0xDFFF) << "surrogates stay";
    EXPECT_FALSE(u >= 0x80 && static_cast<unsigned>(upper) < 0x80) << "nothing folds into ASCII";
  }
  // Every mapping of the table is there, and no more: 26 ASCII letters among them.
  EXPECT_EQ(letters, 1163);
}

TEST(OrdinalCase, PrefixesCompareTheSameWay) {
  EXPECT_TRUE(StartsWithOrdinalNoCase(L"C:\\Delphi7\\Lib", L"c:\\DELPHI7"));
  EXPECT_TRUE(StartsWithOrdinalNoCase(L"abc", L""));
  EXPECT_FALSE(StartsWithOrdinalNoCase(L"ab", L"abc"));
  EXPECT_FALSE(StartsWithOrdinalNoCase(L"\u0131stanbul", L"I"));
}

}  // namespace
}  // namespace qrl
