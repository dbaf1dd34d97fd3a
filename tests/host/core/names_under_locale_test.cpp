// Paths and file names compare the same under every user locale: with a
// Turkish one installed (where the capital of i is the dotted İ and the
// small letter of I the dotless ı), a folder typed in capitals is still the
// folder the IDE reports in small letters.
#include <gtest/gtest.h>

#include "core/registration.h"
#include "core/running_ide.h"
#include "core/text_functions.h"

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

}  // namespace
}  // namespace qrl
