// Package sources as people and the IDE really write them, rewritten by the
// configuration stage: made-up fixtures of every kind, and the properties
// every rewrite must keep.
#include "core/package_source_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/package_source.h"
#include "core/pascal_tokens.h"
#include "fuzz/package_branches.h"

namespace qrl {
namespace {

std::wstring Joined(const TextLines& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\n";
  return text;
}

// The comments and directives of a text, in order.
std::vector<std::wstring> Remarks(const TextLines& lines) {
  const std::wstring text = Joined(lines);
  PascalTokenizer tokenizer(text);
  std::vector<std::wstring> remarks;
  PascalToken token;
  while (tokenizer.Next(token))
    if (token.kind == PascalTokenKind::Comment || token.kind == PascalTokenKind::Directive)
      remarks.push_back(text.substr(token.offset, token.length));
  EXPECT_FALSE(tokenizer.Failed());
  return remarks;
}

std::vector<std::wstring> Names(const PackageClause& clause) {
  std::vector<std::wstring> names;
  for (const auto& e : clause.entries) names.push_back(e.name);
  return names;
}

// The lines from the first that equals `keyword` to the end.
TextLines From(const TextLines& lines, const wchar_t* keyword) {
  return TextLines(std::find(lines.begin(), lines.end(), keyword), lines.end());
}

struct Fixture {
  const char* kind;
  const wchar_t* text;
  std::vector<std::wstring> units;  // the library's units it names, any of which may be chosen
};

const Fixture kFixtures[] = {
    {"IDE lines between the clauses",
     LR"(package QRLLib70;

{$R *.res}
{$ALIGN 8}
{$DESCRIPTION 'QRL Library'}
{$IMPLICITBUILD OFF}

requires
  rtl,
  vcl,
  Jcl;

{%File 'Jedi.inc'}
{%RC 'FavDlg.rc'}

contains
  XGrid in 'XGrid.pas',
  XEdit in 'XEdit.pas',
  FavDlg in 'FavDlg.pas';

{%File 'Readme.txt'}

end.
)",
     {L"XGrid", L"XEdit"}},
    {"conditional blocks and a directive after an entry",
     LR"(package QRLLib70;

{$R *.res}
{$IFDEF DEBUG}
{$D+}
{$ELSE}
{$D-}
{$ENDIF}

requires
  rtl,
  vcl,
{$IFDEF VER150}
  designide,
{$ELSE}
  dsnide,
{$ENDIF}
  Jcl;

contains
  XGrid in 'XGrid.pas',
  {$IF CompilerVersion >= 22}
  XRibbon in 'XRibbon.pas',
  {$IFEND}
  SynEdit in 'SynEdit.pas',
  SynUnicode in 'SynUnicode.pas' {$IFNDEF CPUX64},
  XWin32 in 'XWin32.pas'{$ENDIF};

end.
)",
     {L"XGrid", L"XRibbon", L"XWin32"}},
    {"separators before the entries in conditional blocks",
     LR"(package QRLLib70;

requires
  vcl
  {$IFDEF JCL}
  , Jcl
  {$ENDIF}
  ;

contains
  XGrid in 'XGrid.pas'
  {$IFDEF JCL}
  , XJcl in 'XJcl.pas'
  {$ENDIF}
  {$IFDEF DEBUG}
  , XTrace in 'XTrace.pas'
  {$ENDIF}
  ;

end.
)",
     {L"XJcl", L"XTrace"}},
    {"the clause ends in each branch of a block",
     LR"(package QRLLib70;

requires
  rtl,
{$IF CompilerVersion >= 22}
  designide;
{$ELSE}
  designide, dsnide;
{$IFEND}

contains
  XGrid in 'XGrid.pas',
{$IFDEF UNICODE}
  XUni in 'XUni.pas';
{$ELSE}
  XAnsi in 'XAnsi.pas';
{$ENDIF}

end.
)",
     {L"XGrid", L"XUni", L"XAnsi"}},
    {"// comments inside the clauses and after entries",
     LR"(package QRLLib70;

{$R *.res}

requires
  rtl,
  // the VCL for the forms
  vcl;

contains
  // grids
  XGrid in 'XGrid.pas', // needs XEdit
  XEdit in 'XEdit.pas', // the editor
  XFoo in 'XFoo.pas'; // last one

end.
)",
     {L"XGrid", L"XEdit", L"XFoo"}},
    {"brace comments over several lines",
     LR"(package QRLLib70;

{$R *.res}

requires
  rtl,
  vcl;

contains
  XGrid in 'XGrid.pas',
  {ZOld in 'ZOld.pas',
  ZOlder in 'ZOlder.pas',}
  XEdit in 'XEdit.pas', (* kept for
  the old forms *)
  XLast in 'XLast.pas';

end.
)",
     {L"XGrid", L"XEdit", L"XLast"}},
    {"separators alone, several names on a line, blanks before commas",
     LR"(package QRLLib70;

{$R *.res}

requires
  rtl, vcl, vclx,
  Jcl
  ;

contains
  JclBase ,
  XGrid in 'XGrid.pas' , XEdit in 'XEdit.pas',
  XCalc in 'XCalc.pas'
  ;

end.
)",
     {L"XGrid", L"XEdit", L"XCalc"}},
    {"a licence comment and an include before the header",
     L"\uFEFF{ QRL Library runtime package.\n"
     L"  Distributed under the library's licence. }\n"
     L"{$I qrl.inc}\n"
     L"{ runtime } package QRLLib70; // rewritten by the setup\n"
     L"\n"
     L"{$R *.res}\n"
     L"\n"
     L"requires\n"
     L"  vcl;\n"
     L"\n"
     L"contains\n"
     L"  XGrid in 'XGrid.pas';\n"
     L"\n"
     L"end.\n"
     L"{ nothing after end. is read }\n",
     {L"XGrid", L"XEdit"}},
};

// Every subset of the fixture's units that the properties are checked with:
// none, each alone, and all.
std::vector<std::vector<bool>> Choices(size_t units) {
  std::vector<std::vector<bool>> choices{std::vector<bool>(units, false), std::vector<bool>(units, true)};
  for (size_t i = 0; i < units; ++i) {
    choices.emplace_back(units, false);
    choices.back()[i] = true;
  }
  return choices;
}

TEST(PackageSourceFixtures, EveryFixtureReadsAsAPackageThatHoldsInEveryBranch) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.kind);
    const TextLines source = SplitLines(f.text);
    const auto outline = ReadPackageOutline(source);
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(outline->name, L"QRLLib70");
    EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(source)));
  }
}

TEST(PackageSourceFixtures, NothingChosenKeepsEveryEntryInOrderUnderItsConditions) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.kind);
    const TextLines source = SplitLines(f.text);
    const TextLines result =
        ComposeRuntimePackage(source, 7, f.units, std::vector<bool>(f.units.size(), false), true);
    const auto before = ReadPackageOutline(source);
    const auto after = ReadPackageOutline(result);
    ASSERT_TRUE(after.has_value()) << testing::PrintToString(result);
    EXPECT_EQ(after->requiredPackages.entries, before->requiredPackages.entries);
    EXPECT_EQ(after->containedUnits.entries, before->containedUnits.entries);
    // Every comment and directive is still there, in its order; only the
    // resource line can be new.
    std::vector<std::wstring> remarks = Remarks(result);
    const auto added = std::find(remarks.begin(), remarks.end(), L"{$R *.RES}");
    if (added != remarks.end()) remarks.erase(added);
    EXPECT_EQ(remarks, Remarks(source));
  }
}

TEST(PackageSourceFixtures, ChosenUnitsMoveToTheEndAndTheRestStays) {
  for (const auto& f : kFixtures) {
    const TextLines source = SplitLines(f.text);
    const auto before = ReadPackageOutline(source);
    for (const auto& checked : Choices(f.units.size())) {
      SCOPED_TRACE(std::string(f.kind) + " / choice " + testing::PrintToString(checked));
      const TextLines result = ComposeRuntimePackage(source, 7, f.units, checked, true);
      const auto after = ReadPackageOutline(result);
      ASSERT_TRUE(after.has_value()) << testing::PrintToString(result);

      std::vector<PackageEntry> expected;
      for (const auto& e : before->containedUnits.entries) {
        const auto unit = std::find(f.units.begin(), f.units.end(), e.name);
        if (unit == f.units.end() || !checked[unit - f.units.begin()]) expected.push_back(e);
      }
      for (size_t i = 0; i < f.units.size(); ++i)
        if (checked[i]) expected.push_back({f.units[i], f.units[i] + L".pas", {}});
      EXPECT_EQ(after->containedUnits.entries, expected);
      EXPECT_EQ(after->requiredPackages.entries, before->requiredPackages.entries);

      // Comments and directives stay; the resource lines are the only new ones.
      std::vector<std::wstring> remarks = Remarks(result);
      std::erase_if(remarks, [&](const std::wstring& r) {
        if (r == L"{$R *.RES}") return true;
        for (size_t i = 0; i < f.units.size(); ++i)
          if (checked[i] && r == L"{$R '" + f.units[i] + L".dcr'}") return true;
        return false;
      });
      EXPECT_EQ(remarks, Remarks(source));

      EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result))) << testing::PrintToString(result);
      EXPECT_EQ(ComposeRuntimePackage(result, 7, f.units, checked, true), result);
    }
  }
}

TEST(PackageSourceFixtures, RewritingTwiceGivesTheBytesOfOnce) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.kind);
    const std::vector<bool> all(f.units.size(), true);
    const std::string once = EncodeTextLines(ComposeRuntimePackage(SplitLines(f.text), 7, f.units, all, true));
    const std::string twice = EncodeTextLines(ComposeRuntimePackage(ReadTextLines(once), 7, f.units, all, true));
    EXPECT_EQ(twice, once);
    // Every line ends in CR LF, the last one too: the separators of the
    // rewritten entries are at the ends of their lines, never inside a comment.
    EXPECT_EQ(once.substr(once.size() - 2), "\r\n");
  }
}

TEST(PackageSourceFixtures, IdeLinesStayBetweenTheClauses) {
  const TextLines result = ComposeRuntimePackage(SplitLines(kFixtures[0].text), 7,
                                                 {L"XGrid", L"XEdit"}, {true, false}, true);
  EXPECT_EQ(result, (TextLines{
                        L"package QRLLib70;",
                        L"",
                        L"{$R *.res}",
                        L"{$R 'XGrid.dcr'}",
                        L"{$ALIGN 8}",
                        L"{$DESCRIPTION 'QRL Library'}",
                        L"{$IMPLICITBUILD OFF}",
                        L"",
                        L"requires",
                        L"  rtl,",
                        L"  vcl,",
                        L"  Jcl;",
                        L"{%File 'Jedi.inc'}",
                        L"{%RC 'FavDlg.rc'}",
                        L"",
                        L"contains",
                        L"  XEdit in 'XEdit.pas',",
                        L"  FavDlg in 'FavDlg.pas',",
                        L"  XGrid in 'XGrid.pas';",
                        L"{%File 'Readme.txt'}",
                        L"",
                        L"end.",
                    }));
}

TEST(PackageSourceFixtures, EntriesLeaveConditionalBlocksWithTheirOwnSeparator) {
  const TextLines result = ComposeRuntimePackage(SplitLines(kFixtures[1].text), 7,
                                                 {L"XGrid", L"XRibbon", L"XWin32"},
                                                 {false, true, true}, true);
  EXPECT_EQ(From(result, L"contains"), (TextLines{
                          L"contains",
                          L"  XGrid in 'XGrid.pas',",
                          L"  {$IF CompilerVersion >= 22}",
                          L"  {$IFEND}",
                          L"  SynEdit in 'SynEdit.pas',",
                          L"  SynUnicode in 'SynUnicode.pas' {$IFNDEF CPUX64}",
                          L"  {$ENDIF},",
                          L"  XRibbon in 'XRibbon.pas',",
                          L"  XWin32 in 'XWin32.pas';",
                          L"",
                          L"end.",
                      }));
}

TEST(PackageSourceFixtures, CommentsKeepTheirPlaceAndSeparatorsStayOutsideThem) {
  const TextLines comments = ComposeRuntimePackage(
      SplitLines(kFixtures[4].text), 7, {L"XGrid", L"XEdit", L"XFoo"}, {false, false, true}, true);
  EXPECT_EQ(From(comments, L"contains"),
            (TextLines{
                L"contains",
                L"  // grids",
                L"  XGrid in 'XGrid.pas', // needs XEdit",
                L"  XEdit in 'XEdit.pas', // the editor",
                L"  // last one",
                L"  XFoo in 'XFoo.pas';",
                L"",
                L"end.",
            }));
  const TextLines braces = ComposeRuntimePackage(
      SplitLines(kFixtures[5].text), 7, {L"XGrid", L"XEdit", L"XLast"}, {true, false, false}, true);
  EXPECT_EQ(From(braces, L"contains"),
            (TextLines{
                L"contains",
                L"  {ZOld in 'ZOld.pas',",
                L"  ZOlder in 'ZOlder.pas',}",
                L"  XEdit in 'XEdit.pas', (* kept for",
                L"  the old forms *)",
                L"  XLast in 'XLast.pas',",
                L"  XGrid in 'XGrid.pas';",
                L"",
                L"end.",
            }));
}

TEST(PackageSourceFixtures, SeparatorsJoinTheirEntries) {
  const TextLines result = ComposeRuntimePackage(
      SplitLines(kFixtures[6].text), 7, {L"XGrid", L"XEdit", L"XCalc"}, {true, false, false}, true);
  EXPECT_EQ(From(result, L"requires"),
            (TextLines{
                L"requires",
                L"  rtl, vcl, vclx,",
                L"  Jcl;",
                L"",
                L"contains",
                L"  JclBase,",
                L"  XEdit in 'XEdit.pas',",
                L"  XCalc in 'XCalc.pas',",
                L"  XGrid in 'XGrid.pas';",
                L"",
                L"end.",
            }));
}

TEST(PackageSourceFixtures, WhatStandsBeforeTheHeaderIsKept) {
  const TextLines result =
      ComposeRuntimePackage(SplitLines(kFixtures[7].text), 7, {L"XGrid", L"XEdit"}, {false, true}, true);
  EXPECT_EQ(result, (TextLines{
                        L"{ QRL Library runtime package.",
                        L"  Distributed under the library's licence. }",
                        L"{$I qrl.inc}",
                        L"{ runtime }",
                        L"package QRLLib70;",
                        L"",
                        L"// rewritten by the setup",
                        L"{$R *.res}",
                        L"{$R 'XEdit.dcr'}",
                        L"",
                        L"requires",
                        L"  vcl;",
                        L"",
                        L"contains",
                        L"  XGrid in 'XGrid.pas',",
                        L"  XEdit in 'XEdit.pas';",
                        L"",
                        L"end.",
                        L"{ nothing after end. is read }",
                    }));
}

TEST(PackageSourceFixtures, AnEntryWithNoSeparatorOfItsOwnIsRewrittenWhereItStands) {
  // XA is first and its comma is inside the block: taking it out would leave
  // ", XB" first when DEBUG is defined.
  const TextLines source = SplitLines(
      L"package QRLLib70;\n{$R *.RES}\ncontains\n  XA in 'old\\XA.pas'\n  {$IFDEF DEBUG}\n"
      L"  , XB in 'XB.pas'\n  {$ENDIF}\n  ;\nend.\n");
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA", L"XB"}, {true, true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"", L"{$R *.RES}", L"{$R 'XB.dcr'}",
                               L"{$R 'XA.dcr'}", L"", L"contains", L"  XA in 'XA.pas'",
                               L"  {$IFDEF DEBUG}", L"  {$ENDIF}", L"  ,", L"  XB in 'XB.pas';", L"",
                               L"end."}));
  EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result)));
  EXPECT_EQ(ComposeRuntimePackage(result, 7, {L"XA", L"XB"}, {true, true}, true), result);
}

TEST(PackageSourceFixtures, DesignPackageKeepsItsRequiresClauseAndRebuildsContains) {
  const TextLines source = SplitLines(LR"(package QRLDsg70;

{$R *.res}
{$DESIGNONLY}

requires
  designide,
  // the runtime package first
  QRLLib70
  {$IFDEF JCL}
  , JclDsg
  {$ENDIF}
  ;

{%File 'Design.inc'}

contains
  XCmpDsg in 'XCmpDsg.pas',
  {$IFDEF OLD}
  XOldDsg in 'XOldDsg.pas',
  {$ENDIF}
  XStale;

end.
)");
  const auto exists = [](const std::wstring& name) {
    return name == L"XCmpCol.pas" || name == L"XCmpDsg.pas";
  };
  const TextLines result = ComposeDesignPackage(source, 7, exists);
  EXPECT_EQ(result, (TextLines{
                        L"package QRLDsg70;",
                        L"",
                        L"{$R *.res}",
                        L"{$DESIGNONLY}",
                        L"",
                        L"requires",
                        L"  designide,",
                        L"  // the runtime package first",
                        L"  QRLLib70",
                        L"  {$IFDEF JCL}",
                        L"  , JclDsg",
                        L"  {$ENDIF}",
                        L"  ;",
                        L"{%File 'Design.inc'}",
                        L"",
                        L"contains",
                        L"  XCmpDsg in 'XCmpDsg.pas';",
                        L"",
                        L"end.",
                    }));
  EXPECT_EQ(ReadPackageOutline(result)->requiredPackages.entries,
            ReadPackageOutline(source)->requiredPackages.entries);
  EXPECT_EQ(ComposeDesignPackage(result, 7, exists), result);
}

TEST(PackageSourceText, WhatIsNotAPackageGivesNoLines) {
  const wchar_t* const cases[] = {
      L"package QRLLib70;\n{ never closed\nrequires\n  vcl;\nend.\n",
      L"package QRLLib70;\nrequires\n  vcl;\ncontains\n  XA in 'XA.pas';\n",  // no end.
      L"package QRLLib70;\ncontains\n  XA in 'XA.pas;\nend.\n",               // string left open
      L"package QRLLib70;\ncontains\n  XA in 'XA.pas',\nend.\n",              // never ends
      L"package QRLLib70;\ncontains\n  XA;\ncontains\n  XB;\nend.\n",         // given twice
      L"package QRLLib70;\ncontains\n  XA in XA.pas;\nend.\n",
      L"package QRLLib70;\ncontains\n  XA;\n  XB\nend.\n",  // an entry after the end
      L"package QRLLib70;\ncontains\n  XA;\n  XB;\nend.\n",
      L"package QRLLib70;\nrequires\n  rtl;;\nend.\n",
      L"package QRLLib70;\nuses\n  XA;\nend.\n",
      L"library QRLLib70;\nend.\n",
      L"package QRLLib70\ncontains\n  XA;\nend.\n",
      L"package QRLLib70;\ncontains\n  {$IFDEF X}\n  XA;\nend.\n",  // block never closed
      L"package QRLLib70;\ncontains\n  XA;\n{$ENDIF}\nend.\n",       // closes no block
      L"package QRLLib70 {$IFDEF X};{$ENDIF}\nend.\n",               // a block in the header
      L"package QRLLib70;\nend {$IFDEF X}.{$ENDIF}\n",
      L"{$IFDEF X}\npackage QRLLib70;\nend.\n{$ENDIF}\n",            // open at "end."
      L"package QRLLib70;\ncontains\n  XA,\n{$ELSE}\n  XB;\nend.\n",
      L"",
  };
  for (const wchar_t* text : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    const TextLines source = SplitLines(text);
    EXPECT_FALSE(ReadPackageOutline(source).has_value());
    EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true), TextLines{});
    EXPECT_EQ(ComposeDesignPackage(source, 7, [](const std::wstring&) { return true; }), TextLines{});
  }
}

TEST(PackageSourceText, UnderAnotherHeaderThePreambleKeepsOnlyItsConditionalDirectives) {
  const TextLines source = SplitLines(
      L"package QRLLib60;\n{$R *.res}\n{$IFDEF VER150}\n{$ALIGN 8}\nrequires\n  vcl;\n{$ENDIF}\nend.\n");
  const TextLines result = ComposeRuntimePackage(source, 7, {}, {}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"", L"{$R *.RES}", L"{$IFDEF VER150}", L"",
                               L"requires", L"  vcl;", L"{$ENDIF}", L"", L"end."}));
  EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result)));
}

TEST(PackageSourceText, WhatFollowsAClauseLeftOutStaysWithoutMovingOnARereading) {
  // An indented keyword is no clause's start (that clause goes), and an
  // empty clause is left out: what stood after them stays, and reads the
  // same when the result is rewritten again.
  const TextLines source = SplitLines(
      L"package QRLLib70;\n{$R *.RES}\n  requires\n    vcl;\n// the IDE's\ncontains\n  // none yet\nend.\n");
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA"}, {false}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"", L"{$R *.RES}", L"// the IDE's",
                               L"// none yet", L"", L"end."}));
  EXPECT_EQ(ComposeRuntimePackage(result, 7, {L"XA"}, {false}, true), result);
}

TEST(PackageSourceText, ResourceLinesGoBelowACommentThatGoesOnOverLines) {
  const TextLines source =
      SplitLines(L"package QRLLib70;\n{$R *.res} { resources of the\n  library }\n{$ALIGN 8}\nend.\n");
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true),
            (TextLines{L"package QRLLib70;", L"", L"{$R *.res} { resources of the", L"  library }",
                       L"{$R 'XA.dcr'}", L"{$ALIGN 8}", L"", L"contains", L"  XA in 'XA.pas';", L"",
                       L"end."}));
}

TEST(PackageSourceText, OutlineNamesEntriesFilesAndConditions) {
  const auto outline = ReadPackageOutline(SplitLines(
      L"package Vcl.QRLLib;\nrequires Vcl.Forms, rtl;\ncontains\n  XA in 'old\\it''s.pas',\n"
      L"{$IFDEF A}\n  XB,\n{$ELSEIF B}\n  {$IFNDEF C} XC, {$ENDIF}\n{$ENDIF}\n  XD;\nend."));
  ASSERT_TRUE(outline.has_value());
  EXPECT_EQ(outline->name, L"Vcl.QRLLib");
  EXPECT_TRUE(outline->requiredPackages.atLineStart);
  EXPECT_EQ(Names(outline->requiredPackages), (std::vector<std::wstring>{L"Vcl.Forms", L"rtl"}));
  EXPECT_EQ(outline->containedUnits.entries,
            (std::vector<PackageEntry>{
                {L"XA", L"old\\it's.pas", {}},
                {L"XB", L"", {L"{$IFDEF A}"}},
                {L"XC", L"", {L"{$IFDEF A} {$ELSEIF B}", L"{$IFNDEF C}"}},
                {L"XD", L"", {}},
            }));

  const auto indented = ReadPackageOutline(SplitLines(L"package P;\n  requires vcl;\ncontains XA;\nend."));
  ASSERT_TRUE(indented.has_value());
  EXPECT_FALSE(indented->requiredPackages.atLineStart);
  EXPECT_TRUE(indented->containedUnits.atLineStart);
}

TEST(PackageSourceBranches, OracleFollowsEveryBranch) {
  struct Case {
    const wchar_t* text;
    bool holds;
  };
  const Case cases[] = {
      {L"package P; requires rtl, vcl; contains A in 'A.pas', B; end.", true},
      {L"package P; contains A; end. garbage {", true},
      {L"package P; contains A {$IFDEF X}, B{$ENDIF}; end.", true},
      {L"package P; contains A, {$IFDEF X} B, {$ENDIF} C; end.", true},
      {L"package P; contains A, {$IFDEF X} B; {$ELSE} C; {$ENDIF} end.", true},
      {L"package P; contains A, {$IFDEF X} B {$ENDIF}; end.", false},   // "A, ;" without X
      {L"package P; contains A, {$IFDEF X} B; {$ENDIF} end.", false},   // never ends without X
      {L"package P; contains A, {$IFDEF X} B; {$ELSEIF Y} C; {$ENDIF} end.", false},
      {L"package P; contains {$IFDEF X} A; {$ELSE} B; {$ENDIF} end.", true},
      {L"package P; contains A; requires rtl; end.", false},  // requires comes first
      {L"package P; contains end.", false},
      {L"package P; requires rtl;; end.", false},
      {L"package P; contains A; end", false},
      {L"package P; contains A; {$IFDEF X} end.", false},
      {L"package P; {$ENDIF} end.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(oracle::HoldsInEveryBranch(c.text), c.holds);
  }
}

}  // namespace
}  // namespace qrl
