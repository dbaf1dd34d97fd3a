// Inputs found by fuzzing, kept as plain cases: a blank or control character
// between a package-source entry and its separator.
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
    EXPECT_EQ(Count(first, L"{$R *.RES}"), 1u);
    EXPECT_EQ(Count(first, L"{$R 'XA.dcr'}"), 1u);
    EXPECT_EQ(ReadPackageSection(first, L"contains"), (TextLines{L"XA in 'XA.pas'"}));
    // A second installation over the first changes nothing.
    EXPECT_EQ(ComposeRuntimePackage(first, 7, units, {true}, true), first);
  }
}

}  // namespace
}  // namespace qrl
