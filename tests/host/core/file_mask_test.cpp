#include "core/file_mask.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// The copy stage's passes select files by these masks, as a folder listing
// with the same mask did.
TEST(FileMask, MatchesAsAFolderListingDoes) {
  struct Case {
    const wchar_t* name;
    const wchar_t* mask;
    bool matches;
  };
  const Case cases[] = {
      {L"XGrid.pas", L"X*.*", true},
      {L"xgrid.DCU", L"X*.*", true},           // any letter case
      {L"X", L"X*.*", true},                   // "*.*" takes a name without a dot
      {L"XGrid", L"X*.*", true},
      {L"X.a.b", L"X*.*", true},
      {L"QRLLib70.dpk", L"X*.*", false},
      {L"AX.pas", L"X*.*", false},
      {L"QRLLib70.dpk", L"QRLLib70.*", true},
      {L"qrllib70.CFG", L"QRLLib70.*", true},
      {L"QRLLib70", L"QRLLib70.*", true},      // no extension at all
      {L"QRLLib700.dpk", L"QRLLib70.*", false},
      {L"QRLLib7.dpk", L"QRLLib70.*", false},
      {L"QRLLib70dpk", L"QRLLib70.*", false},
      {L"QRLLib.hlp", L"QRLLib.hlp", true},
      {L"QRLLIB.HLP", L"QRLLib.hlp", true},
      {L"QRLLib.hlp.bak", L"QRLLib.hlp", false},
      {L"QRLLib.hl", L"QRLLib.hlp", false},
      {L"\u00C9dit.pas", L"\u00E9*.*", true},  // folded as Windows folds names
      {L"a.pas", L"?.pas", true},
      {L"ab.pas", L"?.pas", false},
      {L"aXbXc", L"*X*X*", true},
      {L"aXb", L"*X*X*", false},
      {L"anything", L"*", true},
      {L"", L"*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " " + testing::PrintToString(std::wstring(c.mask)));
    EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches);
  }
}

}  // namespace
}  // namespace qrl
