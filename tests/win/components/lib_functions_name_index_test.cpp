// The locale's comparison and sort keys agree with each other; the copy
// stage's file name lookup, under that locale, still answers as the ordinal
// comparison Windows uses for file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "core/copy_rules.h"
#include "core/ordinal_case.h"
#include "core/unit_name_index.h"

namespace qrl {
namespace {

struct LocaleText : testing::Test {
  LocaleText() { UseLocaleTextFunctions(); }
  ~LocaleText() override { SetLocaleTextFunctions(nullptr, nullptr); }
};

// Accents, sharp s against ss, dotted and dotless i, ligatures, composed and
// decomposed letters, ignorable characters, full-width letters, and texts of
// different lengths that a locale may still find equal.
const std::vector<std::wstring> kTexts{
    L"XGrid", L"xgrid", L"XGRID", L"XGrid2", L"XGri", L"XGridd",
    L"A\u00E7\u00E3o", L"A\u00C7\u00C3O", L"Acao", L"ACAO",
    L"Stra\u00DFe", L"STRASSE", L"Strasse", L"STRA\u00DFE", L"Strase",
    L"Xi", L"XI", L"X\u0131", L"X\u0130", L"Xi\u0307",
    L"\u00C6sir", L"AEsir", L"\u00E6sir", L"Aesir",
    L"\u00E9t\u00E9", L"e\u0301te\u0301", L"\u00C9T\u00C9", L"ete",
    L"XSoft\u00ADHyphen", L"XSoftHyphen", L"X\u200BZero", L"XZero",
    L"\uFF38Wide", L"XWide", L"xwide",
    L"\u03B1\u03B2\u03B3", L"\u0391\u0392\u0393",
    L"X-Dash", L"XDash", L"X'Dash", L"X Space", L"XSpace",
    L"\u00FF", L"\u0178", L"y",
};

TEST_F(LocaleText, SortKeysAreEqualExactlyWhenTheComparisonSaysEqual) {
  std::vector<std::string> keys(kTexts.size());
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    ASSERT_TRUE(TextKey(kTexts[i], keys[i])) << testing::PrintToString(kTexts[i]);
  int equalPairs = 0;
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    for (std::size_t j = 0; j < kTexts.size(); ++j) {
      const bool equal = TextEquals(kTexts[i], kTexts[j]);
      equalPairs += (i != j && equal);
      EXPECT_EQ(keys[i] == keys[j], equal)
          << testing::PrintToString(kTexts[i]) << " vs " << testing::PrintToString(kTexts[j]);
    }
  // Case alone makes some of the pairs equal.
  EXPECT_GT(equalPairs, 10);
}

TEST_F(LocaleText, IndexAnswersAsTheSearchInEveryOrder) {
  // Forward and reversed: which of several equal names is first changes.
  std::vector<std::wstring> names = kTexts;
  for (int pass = 0; pass < 2; ++pass) {
    const UnitNameIndex index(names);
    for (const auto& q : kTexts) {
      std::size_t first = UnitNameIndex::npos;
      for (std::size_t i = 0; i < names.size() && first == UnitNameIndex::npos; ++i)
        if (EqualsOrdinalNoCase(names[i], q)) first = i;
      EXPECT_EQ(index.Find(q), first) << testing::PrintToString(q);
    }
    std::reverse(names.begin(), names.end());
  }
}

TEST_F(LocaleText, CopyDecisionsByIndexAreTheSearchingOnes) {
  // Every second name checked; queries include names of no component.
  std::vector<bool> checked(kTexts.size());
  for (std::size_t i = 0; i < checked.size(); ++i) checked[i] = i % 2 == 0;
  const auto isChecked = [&checked](std::size_t i) { return checked[i]; };
  const UnitNameIndex index(kTexts);
  int wanted = 0;
  std::vector<std::wstring> files;
  for (const auto& t : kTexts) {
    files.push_back(t + L".pas");
    files.push_back(t + L".Dcu");
  }
  for (const wchar_t* other : {L"XNone.pas", L"QRLLib140.dpk", L"qrldsg140.RES", L"XUnitDSG.pas", L"noext"})
    files.push_back(other);
  for (const auto& f : files) {
    const bool byIndex = IsFileWanted(f, 14, index, isChecked);
    wanted += byIndex;
    EXPECT_EQ(byIndex, IsFileWanted(f, 14, kTexts, checked)) << testing::PrintToString(f);
  }
  EXPECT_GT(wanted, 0);
  EXPECT_LT(wanted, static_cast<int>(files.size()));
}

}  // namespace
}  // namespace qrl
