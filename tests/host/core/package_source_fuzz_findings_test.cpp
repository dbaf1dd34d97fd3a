// Inputs found by fuzzing, kept as plain cases: a blank or control character
// between a package-source entry and its separator; two names that meet
// where the text between them was rewritten; a clause ended anew after an
// entry with a form comment; an entry over two lines renamed where it
// stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/package_source.h"

namespace qrl {
namespace {

std::size_t Count(const TextLines& lines, const std::wstring& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(PackageSourceEntries, BlankBeforeTheSeparatorIsNotPartOfTheEntry) {
  for (const std::wstring gap : {L" ", L"\t", L"\x01", L"  \x0c"}) {
    SCOPED_TRACE(static_cast<int>(gap.back()));
    const TextLines source = {L"package QRLLib70;", L"{$R *.RES}" + gap + L";", L"requires",
                              L"  vcl" + gap + L",",  L"  rtl;", L"contains", L"  XA in 'XA.pas'" + gap + L";",
                              L"end."};
    EXPECT_EQ(ReadPackageSection(source, L"requires"), (TextLines{L"vcl", L"rtl"}));
    EXPECT_EQ(ReadPackageSection(source, L"contains"), (TextLines{L"XA in 'XA.pas'"}));

    const std::vector<std::wstring> units{L"XA"};
    const TextLines first = ComposeRuntimePackage(source, 7, units, {true}, true);
    // The resource line goes below the line as it was written, once.
    EXPECT_EQ(Count(first, L"{$R *.RES}" + gap + L";"), 1u);
    EXPECT_EQ(Count(first, L"{$R 'XA.dcr'}"), 1u);
    EXPECT_EQ(ReadPackageSection(first, L"contains"), (TextLines{L"XA in 'XA.pas'"}));
    // A second installation over the first changes nothing.
    EXPECT_EQ(ComposeRuntimePackage(first, 7, units, {true}, true), first);
  }
}

TEST(PackageSourceEntries, NamesThatMeetWhereAFileNameWentStayApart) {
  // "XA in 'XA.pas'er" reads as two entries, XA and er (the compiler would
  // stop at the missing comma). XA cannot leave without a separator of its
  // own and is renamed where it stands; for version 3 its new entry has no
  // file name, and what follows must not join it into "xaer".
  const TextLines source{L"package QRLLib30;", L"contains", L"  XA in 'XA.pas'er;", L"end."};
  const TextLines result = ComposeRuntimePackage(source, 3, {L"xa"}, {true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib30;", L"{$R *.RES}", L"{$R 'xa.dcr'}", L"", L"contains",
                               L"  xa er;", L"end."}));
  EXPECT_EQ(ComposeRuntimePackage(result, 3, {L"xa"}, {true}, true), result);
}

TEST(PackageSourceEntries, ASeparatorAddedAfterAnEntryGoesAfterItsFormComment) {
  // Two entries with no separator between them (the reader takes them as
  // two): XStale goes with the ";", and the clause is ended anew after
  // XCmpDsg, whose form comment stays right after its file name.
  const TextLines source{L"package QRLDsg70;", L"contains", L"  XCmpDsg in 'XCmpDsg.pas' {FrmCollector}",
                         L"  XStale;", L"end."};
  const auto exists = [](const std::wstring& name) {
    return name == L"XCmpCol.pas" || name == L"XCmpDsg.pas" || name == L"XFrmSav.pas" || name == L"XFrmDsg.pas";
  };
  const TextLines result = ComposeDesignPackage(source, 7, exists);
  EXPECT_EQ(result, (TextLines{L"package QRLDsg70;", L"contains", L"  XCmpDsg in 'XCmpDsg.pas' {FrmCollector},",
                               L"  XFrmDsg in 'XFrmDsg.pas';", L"end."}));
  EXPECT_EQ(ComposeDesignPackage(result, 7, exists), result);
}

TEST(PackageSourceEntries, AnEntryOverTwoLinesRenamedWhereItStandsKeepsItsFormComment) {
  // XA's comma is inside the block, so it is renamed where it stands; its
  // form comment comes along from the second line.
  const TextLines source{L"package QRLLib70;", L"contains",   L"  XA in",  L"    'old\\XA.pas' {FrmA}",
                         L"  {$IFDEF D}",       L"  , XB",     L"  {$ENDIF}", L"  ;", L"end."};
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XA.dcr'}", L"", L"contains",
                               L"  XA in 'XA.pas' {FrmA}", L"  {$IFDEF D}", L"  , XB", L"  {$ENDIF}", L"  ;",
                               L"end."}));
  EXPECT_EQ(ComposeRuntimePackage(result, 7, {L"XA"}, {true}, true), result);
}

}  // namespace
}  // namespace qrl
