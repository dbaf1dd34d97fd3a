/*
 * A UnitNameIndex must answer as a plain linear search over the same names does, so most checks
 * compare the two for a shared list of names and queries. The text functions can be replaced
 * globally, and the fixture puts the core's own back after each test. One test installs misleading
 * functions to show that the index ignores them, another compares file decisions taken through the
 * index with those taken by searching, and the last checks text keys against text equality.
 */
#include "core/unit_name_index.h"

#include <gtest/gtest.h>

#include "core/copy_rules.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"

namespace qrl {
namespace {

// The reference answer: the lowest matching position, or npos, which is also what Find returns for
// an unknown name.
std::size_t FirstEqual(const std::vector<std::wstring>& names, std::wstring_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (EqualsOrdinalNoCase(names[i], name)) return i;
  return UnitNameIndex::npos;
}

// Positions matter to the tests below. Names 0 and 1, 5 and 6, and the two empty ones at 2 and 7
// are equal without case, so a wrong choice among duplicates shows.
const std::vector<std::wstring> kNames{L"XGrid", L"xgrid", L"", L"XEdit", L"\u00C7\u00E3o",
                                       L"XDup", L"XDUP", L"", L"X", L"XGrid2"};
// Besides matches in another case there are near misses: a name cut short, one with a letter too
// many, and one differing only in an accent.
const std::vector<std::wstring> kQueries{L"XGRID", L"xGrid", L"", L"xedit", L"\u00E7\u00C3O",
                                         L"xdup", L"X", L"x", L"XGrid2", L"XGri",
                                         L"XGridd", L"Other", L"\u00E7ao"};

// Restores the core's own functions whatever a test installed.
struct CoreTextFunctions : testing::Test {
  // Done in the destructor so that a failed assertion cannot leave a substitute installed for the
  // next test.
  ~CoreTextFunctions() override { SetLocaleTextFunctions(nullptr, nullptr); }
};

TEST_F(CoreTextFunctions, IndexGivesTheFirstEqualNameLikeASearch) {
  const UnitNameIndex index(kNames);
  for (const auto& q : kQueries) {
    SCOPED_TRACE(testing::PrintToString(q));
    EXPECT_EQ(index.Find(q), FirstEqual(kNames, q));
  }
  EXPECT_EQ(index.Find(L"xgrid"), 0u);   // the first of two equal names
  EXPECT_EQ(index.Find(L"XDup"), 5u);
  EXPECT_EQ(index.Find(L""), 2u);        // empty equals only empty
  EXPECT_EQ(index.Find(L"XGri"), UnitNameIndex::npos);
  EXPECT_EQ(UnitNameIndex({}).Find(L"XGrid"), UnitNameIndex::npos);
}

// Far too generous: under this comparison "xylophone" equals "XGrid", which the index must still
// not find.
bool FirstLetterEquals(std::wstring_view a, std::wstring_view b) {
  return !a.empty() && !b.empty() && TextEqualsLatin(a.substr(0, 1), b.substr(0, 1));
}
std::wstring Same(std::wstring_view text) { return std::wstring(text); }
// Wrong on purpose: every text gets the same key.
bool OneKey(std::wstring_view, std::string& key) {
  key = "k";
  return true;
}

TEST_F(CoreTextFunctions, TheUsersLocaleFunctionsDoNotChangeTheAnswers) {
  // Unit names are file names: whatever comparison and keys the locale
  // installs, the index answers as the ordinal search.
  SetLocaleTextFunctions(FirstLetterEquals, Same, OneKey);
  // Built after the substitutes are installed, so both filling and searching the index run under
  // them.
  const UnitNameIndex index(kNames);
  for (const auto& q : kQueries) {
    SCOPED_TRACE(testing::PrintToString(q));
    EXPECT_EQ(index.Find(q), FirstEqual(kNames, q));
  }
  EXPECT_EQ(index.Find(L"xylophone"), UnitNameIndex::npos);
  EXPECT_EQ(index.Find(L"\u00E7\u00C3O"), 4u);  // folded as Windows folds file names
}

TEST_F(CoreTextFunctions, FileDecisionsByIndexMatchTheSearchingOnes) {
  // Runs parallel to kNames: entries 0, 6 and 8 are unchecked, and 6 repeats a checked name.
  const std::vector<bool> checked{false, true, true, true, true, true, false, true, false, true};
  const auto isChecked = [&checked](std::size_t i) { return i < checked.size() && checked[i]; };
  const UnitNameIndex index(kNames);
  for (const auto& q : kQueries) {
    for (const wchar_t* ext : {L".pas", L".DCU", L""}) {
      const std::wstring file = q + ext;
      SCOPED_TRACE(testing::PrintToString(file));
      EXPECT_EQ(IsFileWanted(file, 7, index, isChecked), IsFileWanted(file, 7, kNames, checked));
    }
  }
  // Entry 0 (unchecked) decides for "xgrid", though entry 1 is checked.
  EXPECT_FALSE(IsFileWanted(L"XGRID.pas", 7, index, isChecked));
  EXPECT_TRUE(IsFileWanted(L"xedit.pas", 7, index, isChecked));
  // Neither this name nor the next is in the list, and both files are wanted.
  EXPECT_TRUE(IsFileWanted(L"QRLLib70.dpk", 7, index, isChecked));
  EXPECT_TRUE(IsFileWanted(L"XOtherDsg.pas", 7, index, isChecked));
}

TEST_F(CoreTextFunctions, LatinKeysAreEqualExactlyWhenTheTextsAre) {
  const std::wstring texts[] = {L"abc", L"ABC", L"ab", L"abcd", L"\u00E9", L"\u00C9", L"e", L"\u0131", L"I"};
  for (const auto& a : texts)
    for (const auto& b : texts) {
      // Equal keys must mean equal texts and the reverse, for each ordered pair, a text with
      // itself included.
      std::string ka, kb;
      ASSERT_TRUE(TextKey(a, ka));
      ASSERT_TRUE(TextKey(b, kb));
      EXPECT_EQ(ka == kb, TextEquals(a, b)) << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
}

}  // namespace
}  // namespace qrl
