/*
 * Checks how package source text is split, decoded and encoded, how one section of it is read
 * back, and how runtime and design packages are composed from it. Most tests hand over literal
 * lines and compare the complete result, so an extra blank, a lost empty line or a changed letter
 * case fails them. The composers take a source, a version and a choice of units, and edit the
 * lines they were given instead of writing a fresh file. The round-trip test joins the parts:
 * composed lines are encoded, decoded, read by section and composed again.
 */
#include "core/package_source.h"

#include <gtest/gtest.h>

#include <set>

namespace qrl {
namespace {

// CR LF counts as one break, a lone CR or LF as one each. A break at the end closes the last line
// and opens no further one, so "a\r\n" gives one line, while "\r\n" gives one empty line and ""
// gives none.
TEST(PackageLines, SplitAtEveryKindOfLineBreak) {
  struct Case {
    std::wstring text;
    TextLines lines;
  };
  // In the last case "a\n" gives a, the "\r\n" after it an empty line, "b\r\n" gives b, and the
  // final "\r\n" one more empty line.
  const Case cases[] = {
      {L"", {}},
      {L"\r\n", {L""}},
      {L"a", {L"a"}},
      {L"a\r\n", {L"a"}},
      {L"a\r\nb", {L"a", L"b"}},
      {L"a\nb\rc\r\nd", {L"a", L"b", L"c", L"d"}},
      {L"a\n\nb", {L"a", L"", L"b"}},
      {L"a\r\rb", {L"a", L"", L"b"}},
      {L"a\n\r\nb\r\n\r\n", {L"a", L"", L"b", L""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(PackageLines, ByteOrderMarkSelectsTheEncoding) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  // The mark is kept in a literal of its own where a hex digit follows, because a \x escape takes
  // in as many hex digits as it finds: "\xBFcaf" would be one escape. The UTF-16 cases give their
  // length of 6, since their zero bytes would otherwise end the string early.
  const Case cases[] = {
      {"caf\xE9", L"caf\u00e9"},                          // ANSI code page
      {"\xEF\xBB\xBF" "caf\xC3\xA9", L"caf\u00e9"},       // UTF-8
      {std::string("\xFF\xFE" "c\0\xE9\0", 6), L"c\u00e9"},  // UTF-16 LE
      {std::string("\xFE\xFF\0c\0\xE9", 6), L"c\u00e9"},     // UTF-16 BE
      {"\xEF\xBB" "x", L"\u00ef\u00bbx"},                 // not a whole mark
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeTextFile(c.bytes), c.text);
  }
  // The mark must be gone before the lines are split; left in, it would stand in front of
  // "package" and the header would not be found by its text.
  EXPECT_EQ(ReadTextLines("\xEF\xBB\xBFpackage X;\r\nend."),
            (TextLines{L"package X;", L"end."}));
}

// The last line gets its CR LF like the others, and an empty list gives an empty string, not a
// lone line break. The accented letter becomes the single byte E9.
TEST(PackageLines, WrittenInAnsiWithCrLfAfterEveryLine) {
  EXPECT_EQ(EncodeTextLines({L"caf\u00e9", L"", L"end."}), "caf\xE9\r\n\r\nend.\r\n");
  EXPECT_EQ(EncodeTextLines({}), "");
}

// An entry here is a whole line, so "rtl, vclx;" stays one entry. Just one separator is cut from
// its end: "{$DESCRIPTION 'x'},;" loses the ";" and keeps the comma. Lines that are empty, or
// become empty like "  ;", give no entry.
TEST(PackageSection, EntriesAreTrimmedAndLoseOneTrailingSeparator) {
  const TextLines lines{
      L"Package QRLLIB70;",  // found in any letter case
      L"  {$R *.RES}  ",
      L"",
      L"\t{$DESCRIPTION 'x'},;",
      L"REQUIRES",
      L"  vcl,",
      L"  rtl, vclx;",
      L"  ;",
      L"contains;",
      L"  XA in 'XA.pas',",
      L"  End.",
      L"  XB;",
  };
  EXPECT_EQ(ReadPackageSection(lines, L"package QRLLib70;"),
            (TextLines{L"{$R *.RES}", L"{$DESCRIPTION 'x'},"}));
  EXPECT_EQ(ReadPackageSection(lines, L"requires"), (TextLines{L"vcl", L"rtl, vclx"}));
  // "contains;" is no header line: the header is matched as a whole line.
  EXPECT_EQ(ReadPackageSection(lines, L"contains"), TextLines{});
  EXPECT_EQ(ReadPackageSection(lines, L"package QRLLib140;"), TextLines{});
}

// The indented "  requires" still ends the section above it, so its vcl does not land in the
// preamble. Asked for by name it is not found, because a section's opening line is compared with
// its indentation.
TEST(PackageSection, HeaderIsNotTrimmedButKeywordsAre) {
  const TextLines lines{L"package QRLLib70;", L"{$R *.RES}", L"  requires", L"  vcl;",
                        L"contains", L"  XA;", L"end."};
  EXPECT_EQ(ReadPackageSection(lines, L"package QRLLib70;"), TextLines{L"{$R *.RES}"});
  EXPECT_EQ(ReadPackageSection(lines, L"requires"), TextLines{});
  EXPECT_EQ(ReadPackageSection(lines, L"contains"), TextLines{L"XA"});
}

// The contained units are the third argument and the required packages the fourth, though the
// requires clause is written first. The empty line after the header and the one after the preamble
// are written even when the preamble is empty, hence two in a row for P.
TEST(PackageCompose, EmptyClausesAreLeftOutWithTheirKeyword) {
  EXPECT_EQ(ComposePackage({L"{$R *.RES}"}, L"QRLLib70", {}, {}),
            (TextLines{L"package QRLLib70;", L"", L"{$R *.RES}", L"", L"end."}));
  EXPECT_EQ(ComposePackage({}, L"P", {L"A", L"B"}, {L"vcl"}),
            (TextLines{L"package P;", L"", L"", L"requires", L"  vcl;", L"", L"contains",
                       L"  A,", L"  B;", L"", L"end."}));
}

// The runtime package source as the library's archive carries it.
const TextLines kArchiveRuntimeSource{
    L"package QRLLib140;",
    L"",
    L"{$R *.res}",
    L"{$ALIGN 8}",
    L"{$DESCRIPTION 'QRL Library'}",
    L"{$RUNONLY}",
    L"{$IMPLICITBUILD OFF}",
    L"",
    L"requires",
    L"  rtl,",
    L"  vcl,",
    L"  vclx;",
    L"",
    L"contains",
    L"",
    L"end.",
};

// Version 14 matches the name QRLLib140, so the header stays. The unit's resource line goes
// directly below {$R *.res}, and its entry directly below the empty contains clause, ahead of the
// empty line that was there.
TEST(RuntimePackage, FirstInstallationFromTheArchiveSource) {
  const TextLines result =
      ComposeRuntimePackage(kArchiveRuntimeSource, 14, {L"XDemoGrid"}, {true}, true);
  const TextLines expected{
      L"package QRLLib140;",
      L"",
      L"{$R *.res}",
      L"{$R 'XDemoGrid.dcr'}",
      L"{$ALIGN 8}",
      L"{$DESCRIPTION 'QRL Library'}",
      L"{$RUNONLY}",
      L"{$IMPLICITBUILD OFF}",
      L"",
      L"requires",
      L"  rtl,",
      L"  vcl,",
      L"  vclx;",
      L"",
      L"contains",
      L"  XDemoGrid in 'XDemoGrid.pas';",
      L"",
      L"end.",
  };
  // The sizes must agree before the loop indexes both lists; comparing line by line then names the
  // line that differs.
  ASSERT_EQ(result.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(result[i], expected[i]) << "line " << i;
}

// Each unit's resource line stands directly below {$R *.RES}, pushing down the one before it: XA,
// then XB, reads as XB, XA. The contains clause keeps the order of the units.
TEST(RuntimePackage, ResourceLinesInReverseOrderAndContainsInOrder) {
  const TextLines source{L"package QRLLib70;", L"{$R *.RES}", L"requires", L"vcl;", L"end."};
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA", L"XB"}, {true, true}, true);
  // The file had no contains clause: it is written before "end." as the
  // Part composes one, with an empty line before and after it.
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XB.dcr'}", L"{$R 'XA.dcr'}",
                               L"requires", L"vcl;", L"", L"contains", L"  XA in 'XA.pas',",
                               L"  XB in 'XB.pas';", L"", L"end."}));
}

TEST(RuntimePackage, ResourceDirectiveIsAddedWhereItIsMissing) {
  const TextLines source{L"package QRLLib70;", L"{$ALIGN ON}", L"{$r 'xb.DCR'}", L"end."};
  // XB's resource line is recognised as {$r 'xb.DCR'} in spite of its letter case, so just XA gets
  // a new one. XC is not chosen and gets neither line nor entry. The last argument, false, leaves
  // out the file names.
  const TextLines result =
      ComposeRuntimePackage(source, 7, {L"XA", L"XB", L"XC"}, {true, true, false}, false);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XA.dcr'}", L"{$ALIGN ON}",
                               L"{$r 'xb.DCR'}", L"", L"contains", L"  XA,", L"  XB;", L"", L"end."}));
  // Every source gets it where it lacks one, whatever was chosen, first in
  // the preamble (parted from a clause right below by an empty line)...
  const TextLines listed{L"package QRLLib70;", L"{$r 'xb.DCR'}", L"contains", L"  XB;", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(listed, 7, {L"XA", L"XB"}, {false, true}, false),
            (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$r 'xb.DCR'}", L"contains", L"  XB;", L"end."}));
  const TextLines bare{L"package QRLLib70;", L"", L"contains", L"  XOld;", L"", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(bare, 7, {L"XA"}, {false}, true),
            (TextLines{L"package QRLLib70;", L"", L"{$R *.RES}", L"", L"contains", L"  XOld;", L"", L"end."}));
  // ...and a source that has it in any letter case comes back as it was.
  const TextLines lower{L"package QRLLib70;", L"{$R *.res}", L"contains", L"  XOld;", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(lower, 7, {L"XA"}, {false}, true), lower);
}

// Spacing and letter case do not make the header another name: "qrllib70 " counts as QRLLib70 and
// is not respelled.
TEST(RuntimePackage, HeaderKeepsItsSpacingAndCaseAndThePreambleStays) {
  const TextLines source{L"package  qrllib70 ;", L"{$ALIGN ON}", L"{$DEBUGINFO OFF}",
                         L"requires", L"  vcl;", L"contains", L"  XOld;", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {false}, true),
            (TextLines{L"package  qrllib70 ;", L"{$R *.RES}", L"{$ALIGN ON}", L"{$DEBUGINFO OFF}", L"requires",
                       L"  vcl;", L"contains", L"  XOld;", L"end."}));
  // The new entry follows XOld, so XOld's ";" has to become a comma and the new last entry carries
  // the ";".
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true),
            (TextLines{L"package  qrllib70 ;", L"{$R *.RES}", L"{$R 'XA.dcr'}", L"{$ALIGN ON}",
                       L"{$DEBUGINFO OFF}", L"requires", L"  vcl;", L"contains", L"  XOld,",
                       L"  XA in 'XA.pas';", L"end."}));
  // Another name is replaced, and only the name.
  const TextLines other{L"package  QRLLib60 ; // D6", L"", L"{$R *.res}", L"", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(other, 7, {L"XA"}, {false}, true),
            (TextLines{L"package  QRLLib70 ; // D6", L"", L"{$R *.res}", L"", L"end."}));
}

// A new entry takes the indentation of the entries already in its clause, four blanks here, and
// not a fixed two.
TEST(RuntimePackage, IndentedKeywordIsAClauseLikeAnyOther) {
  const TextLines source{L"package QRLLib70;", L"{$R *.RES}", L"  requires", L"    vcl;",
                         L"contains", L"  XOld;", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {}, {}, true), source);
  const TextLines indented{L"package QRLLib70;", L"{$R *.RES}", L"  contains", L"    XOld;", L"  end."};
  EXPECT_EQ(ComposeRuntimePackage(indented, 7, {L"XA"}, {true}, true),
            (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XA.dcr'}", L"  contains",
                       L"    XOld,", L"    XA in 'XA.pas';", L"  end."}));
}

// The unchecked XA keeps its place. "xb IN" is found in any letter case, taken out and written
// anew with the list's spelling and file name. XAIN must not be taken for XA followed by "in"; it
// stays, and its ";" turns into a comma.
TEST(RuntimePackage, UncheckedEntriesStayAndCheckedOnesMoveToTheEnd) {
  const TextLines source{L"package QRLLib70;",  L"{$R *.RES}",        L"contains",
                         L"  XA in 'XA.pas',", L"  XOther,",          L"  xb IN 'old\\xb.pas',",
                         L"  XC,",              L"  XAIN in 'XAIN.pas';", L"end."};
  const TextLines result =
      ComposeRuntimePackage(source, 7, {L"XA", L"XB", L"XC"}, {false, true, true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XC.dcr'}",
                               L"{$R 'XB.dcr'}", L"contains", L"  XA in 'XA.pas',",
                               L"  XOther,", L"  XAIN in 'XAIN.pas',", L"  XB in 'XB.pas',",
                               L"  XC in 'XC.pas';", L"end."}));
}

// Version 3 gets bare names although the last argument is true; version 14 gets them when it is
// false.
TEST(RuntimePackage, BareUnitNamesForVersion3OrWithoutSources) {
  const TextLines v3{L"package QRLLib30;", L"contains", L"  XA;", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(v3, 3, {L"XA", L"XB"}, {true, true}, true),
            (TextLines{L"package QRLLib30;", L"{$R *.RES}", L"{$R 'XB.dcr'}", L"{$R 'XA.dcr'}", L"",
                       L"contains", L"  XA,", L"  XB;", L"end."}));
  const TextLines v14{L"package QRLLib140;", L"end."};
  const TextLines noSources = ComposeRuntimePackage(v14, 14, {L"XA"}, {true}, false);
  // A clause composed before "end." finishes with the entry, an empty line and "end.", so the
  // entry is third from the end.
  EXPECT_EQ(noSources[noSources.size() - 3], L"  XA;");
}

// This holds because the source already has {$R *.RES}; without it that one line would be added
// even with nothing chosen.
TEST(RuntimePackage, NothingChosenGivesTheSourceBack) {
  const TextLines source{L"package QRLLib70;", L"{$R *.RES}", L"end."};
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {false}, true), source);
}

// Passing through bytes proves that the written file, and not just the lines in memory, reads as
// the same package and needs no second change.
TEST(RuntimePackage, RoundTripReadsBackTheSameSections) {
  const TextLines first = ComposeRuntimePackage(kArchiveRuntimeSource, 14,
                                                {L"XA", L"XB"}, {true, true}, true);
  const TextLines reread = ReadTextLines(EncodeTextLines(first));
  EXPECT_EQ(reread, first);
  EXPECT_EQ(ReadPackageSection(reread, L"package QRLLib140;"),
            (TextLines{L"{$R *.res}", L"{$R 'XB.dcr'}", L"{$R 'XA.dcr'}", L"{$ALIGN 8}",
                       L"{$DESCRIPTION 'QRL Library'}", L"{$RUNONLY}",
                       L"{$IMPLICITBUILD OFF}"}));
  EXPECT_EQ(ReadPackageSection(reread, L"requires"), (TextLines{L"rtl", L"vcl", L"vclx"}));
  EXPECT_EQ(ReadPackageSection(reread, L"contains"),
            (TextLines{L"XA in 'XA.pas'", L"XB in 'XB.pas'"}));
  // A second run with the same choice changes nothing.
  EXPECT_EQ(ComposeRuntimePackage(reread, 14, {L"XA", L"XB"}, {true, true}, true), first);
}

TEST(DesignPackage, ListsDesignUnitsWhoseRuntimeUnitIsPresent) {
  const std::set<std::wstring> files{
      L"XCmpCol.pas", L"XCmpDsg.pas",   // source: with path
      L"XFrmSav.dcu", L"XFrmDsg.dcu",   // compiled only: bare name
      L"XUserDsg.pas",                  // runtime unit missing: left out
      L"XCalcDta.pas",                  // design unit missing: nothing
      L"XAppUpd.dcu", L"XAppUDsg.pas",
  };
  // The set is compared letter by letter, so the composer has to ask for the names exactly as they
  // are spelled above.
  const auto exists = [&](const std::wstring& name) { return files.count(name) > 0; };
  const TextLines source{L"package QRLDsg70;", L"{$R *.RES}", L"{$DESIGNONLY}", L"requires",
                         L"  designide,", L"  QRLLib70;", L"contains", L"  XStale;", L"end."};
  // Unlike the runtime package, the clause is brought in line with the files found: XStale is
  // dropped though nobody unchecked it. XFrmDsg is there as .dcu alone and so is named without a
  // file.
  EXPECT_EQ(ComposeDesignPackage(source, 7, exists),
            (TextLines{L"package QRLDsg70;", L"{$R *.RES}", L"{$DESIGNONLY}", L"requires",
                       L"  designide,", L"  QRLLib70;", L"contains", L"  XCmpDsg in 'XCmpDsg.pas',",
                       L"  XFrmDsg,", L"  XAppUDsg in 'XAppUDsg.pas';", L"end."}));
  // Version 3 names them bare; no resource lines are ever added here. A
  // source without the clause gets one before "end.".
  const TextLines v3{L"package QRLDsg30;", L"end."};
  EXPECT_EQ(ComposeDesignPackage(v3, 3, exists),
            (TextLines{L"package QRLDsg30;", L"", L"contains", L"  XCmpDsg,", L"  XFrmDsg,",
                       L"  XAppUDsg;", L"", L"end."}));
  // Nothing to list and no clause to remove: the source comes back as it was, with no empty
  // contains clause added.
  EXPECT_EQ(ComposeDesignPackage(v3, 3, [](const std::wstring&) { return false; }), v3);
  // With nothing to list, a clause that had entries goes entirely.
  const TextLines listed{L"package QRLDsg70;", L"", L"requires", L"  designide;", L"", L"contains",
                         L"  XCmpDsg in 'XCmpDsg.pas';", L"", L"end."};
  // The keyword goes with its entries, and so does one of the two empty lines around the clause,
  // which leaves a single one before "end.".
  EXPECT_EQ(ComposeDesignPackage(listed, 7, [](const std::wstring&) { return false; }),
            (TextLines{L"package QRLDsg70;", L"", L"requires", L"  designide;", L"", L"end."}));
}

}  // namespace
}  // namespace qrl
