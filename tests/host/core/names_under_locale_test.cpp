// Paths and file names compare the same under every user locale: with a
// Turkish one installed (where the capital of i is the dotted İ and the
// small letter of I the dotless ı), a folder typed in capitals is still the
// folder the IDE reports in small letters.
#include <gtest/gtest.h>

#include "core/copy_rules.h"
#include "core/ordinal_case.h"
#include "core/package_source.h"
#include "core/registration.h"
#include "core/running_ide.h"
#include "core/setup_options.h"
#include "core/text_functions.h"
#include "core/unit_name_index.h"

namespace qrl {
namespace {

wchar_t TurkishUpper(wchar_t c) {
  if (c == L'i') return L'\u0130';
  if (c == L'\u0131') return L'I';
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
}
bool TurkishEquals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (TurkishUpper(a[i]) != TurkishUpper(b[i])) return false;
  return true;
}
std::wstring TurkishUpperText(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = TurkishUpper(c);
  return upper;
}

class NamesUnderTurkishLocale : public testing::Test {
 protected:
  void SetUp() override { SetLocaleTextFunctions(TurkishEquals, TurkishUpperText); }
  void TearDown() override { SetLocaleTextFunctions(nullptr, nullptr); }
};

TEST_F(NamesUnderTurkishLocale, TheLocaleItselfTellsIAndiApart) {
  EXPECT_FALSE(TextEquals(L"C:\\DELPHI7", L"c:\\delphi7")) << "the trap is set";
}

TEST_F(NamesUnderTurkishLocale, TheRunningIdeIsFoundInAnyLetterCase) {
  const std::vector<ProcessImage> processes = {{7, L"c:\\delphi7\\bin\\delphi32.exe"}};
  EXPECT_EQ(IdeProcesses(processes, L"C:\\DELPHI7\\BIN\\DELPHI32.EXE").size(), 1u);
}

TEST_F(NamesUnderTurkishLocale, FoldersInsideTheIdeAndOnTheSearchPathAreRecognized) {
  EXPECT_EQ(LibraryEntry(7, L"C:\\DELPHI7\\QRLComps", L"c:\\delphi7"), L"$(DELPHI)\\QRLComps");
  EXPECT_EQ(MergeSearchPath(L"$(DELPHI)\\Lib;C:\\QRL\\LIB", L"c:\\qrl\\lib"), std::nullopt);
}

TEST_F(NamesUnderTurkishLocale, AFolderTypedInCapitalsIsTheEarlierInstallationsFolder) {
  EXPECT_TRUE(SameFolder(L"C:\\DELPHI\\QRL", L"c:\\delphi\\qrl\\"));
}

TEST_F(NamesUnderTurkishLocale, UnitFilesAreCopiedWhateverTheLetterCase) {
  const std::vector<std::wstring> units{L"XGrid", L"XEdit"};
  const std::vector<bool> checked{true, false};
  const auto isChecked = [&checked](std::size_t i) { return checked[i]; };
  const UnitNameIndex index(units);
  EXPECT_EQ(index.Find(L"XGRID"), 0u);
  EXPECT_EQ(index.Find(L"xgrid"), 0u);
  EXPECT_EQ(index.Find(L"XEDIT"), 1u);
  EXPECT_TRUE(IsFileWanted(L"XGRID.PAS", 7, index, isChecked));
  EXPECT_TRUE(IsFileWanted(L"XGRID.PAS", 7, units, checked));
  // The package files and design units are named with an i too.
  EXPECT_TRUE(IsFileWanted(L"qrllib70.dcp", 7, index, isChecked));
  EXPECT_TRUE(IsFileWanted(L"qrldsg70.bpl", 7, units, checked));
}

TEST_F(NamesUnderTurkishLocale, APackageSourceInCapitalsIsReadAndItsUnitsKnown) {
  const TextLines source{L"PACKAGE QRLLIB70;", L"", L"REQUIRES", L"  RTL;", L"", L"CONTAINS",
                         L"  XGRID IN 'XGRID.PAS';", L"", L"END."};
  const TextLines composed = ComposeRuntimePackage(source, 7, {L"xgrid"}, {true}, true);
  ASSERT_FALSE(composed.empty()) << "not read as a package";
  int listed = 0;
  for (const std::wstring& line : composed) listed += OrdinalUpperText(line).find(L"XGRID IN ") != std::wstring::npos;
  EXPECT_EQ(listed, 1) << "the unit already listed was listed again";
}

}  // namespace
}  // namespace qrl
