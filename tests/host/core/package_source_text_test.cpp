// Package sources as people and the IDE really write them, rewritten by the
// configuration stage in place: made-up fixtures of every kind, the
// properties every rewrite keeps, and tables of the changes a rewrite may
// and may not make.
#include "core/package_source_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/pascal_tokens.h"
#include "core/text_functions.h"
#include "fuzz/package_branches.h"

namespace qrl {
namespace {

// A comment may run over several lines, so the tokenizer and the branch oracle need the source as
// one text. The line break put back after each line also ends a // comment where it ended in the
// file.
std::wstring Joined(const TextLines& lines) {
  std::wstring text;
  for (const auto& line : lines) text += line + L"\n";
  return text;
}

// How many times each comment and directive stands in the text.
std::map<std::wstring, int> Remarks(const TextLines& lines) {
  // A token holds an offset and a length into this text, so the string read by the tokenizer must
  // be the one that substr cuts from.
  const std::wstring text = Joined(lines);
  PascalTokenizer tokenizer(text);
  std::map<std::wstring, int> remarks;
  PascalToken token;
  while (tokenizer.Next(token))
    if (token.kind == PascalTokenKind::Comment || token.kind == PascalTokenKind::Directive)
      ++remarks[text.substr(token.offset, token.length)];
  // The loop just stops; this check tells the end of the text from a place the tokenizer could not
  // read, after which the counts would be short.
  EXPECT_FALSE(tokenizer.Failed());
  return remarks;
}

// The form comments of the entries, with the upper-case name of each.
std::multiset<std::pair<std::wstring, std::wstring>> Forms(const PackageClause& clause) {
  // A set that keeps duplicates and ignores order: moving an entry must not matter, but losing or
  // doubling a form comment must. The name is put in upper case so that an entry respelled from
  // the list of units still matches.
  std::multiset<std::pair<std::wstring, std::wstring>> forms;
  for (const auto& e : clause.entries)
    for (const auto& form : e.forms) forms.insert({UpperText(e.name), form});
  return forms;
}

// Works on a copy, so the outline keeps its form comments. Expected entries in the tests are built
// without them, and where they end up is checked on its own through Forms.
std::vector<PackageEntry> WithoutForms(std::vector<PackageEntry> entries) {
  for (auto& e : entries) e.forms.clear();
  return entries;
}

std::vector<std::wstring> Names(const PackageClause& clause) {
  std::vector<std::wstring> names;
  for (const auto& e : clause.entries) names.push_back(e.name);
  return names;
}

// The lines from the first that equals `keyword` to the end.
TextLines From(const TextLines& lines, const wchar_t* keyword) {
  // The match takes letter case and indentation into account. If no line equals the keyword, find
  // returns the end and the result is empty, so the comparison in the test fails plainly.
  return TextLines(std::find(lines.begin(), lines.end(), keyword), lines.end());
}

// The lines as the setup reads them back from the file it wrote.
TextLines Reread(const TextLines& lines) { return ReadTextLines(EncodeTextLines(lines)); }

// One package source with the choices that can be made on it. The property tests run over the
// whole table, so a new fixture is checked for each property without a test of its own.
struct Fixture {
  const char* kind;
  const wchar_t* text;
  // The order counts: chosen units are written in this order, and the flags in `checked` follow
  // it. A unit with no entry in the text, such as XEdit in the licence fixture, is added as a new
  // one when it is chosen.
  std::vector<std::wstring> units;  // the library's units it names, any of which may be chosen
  // Decides the package name the header must have: 7 goes with QRLLib70, 14 with QRLLib140. A
  // fixture whose header does not fit its version would be renamed and fail the tests that expect
  // the source back.
  int version = 7;
};

// Tests and kCases pick fixtures by position, so add new ones at the end. A raw string starts
// right after its opening bracket, which makes the header the first line. Fixtures that need a tab
// or a byte-order mark use plain literals with escapes, where the character can be seen.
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
    // As the Delphi IDE writes them.
    {"the IDE's form comments after the file names",
     LR"(package QRLLib70;

{$R *.res}
{$ALIGN 8}
{$ASSERTIONS ON}
{$DESCRIPTION 'QRL Library'}
{$RUNONLY}
{$IMPLICITBUILD OFF}

requires
  rtl,
  vcl,
  dbrtl;

contains
  XGrid in 'XGrid.pas',
  XAbout in 'XAbout.pas' {FrmAbout},
  XData in 'XData.pas' {DmData: TDataModule},
  XFrame in 'XFrame.pas' {FrameX: TFrame},
  XEdit in 'XEdit.pas';

end.
)",
     {L"XAbout", L"XData", L"XEdit"}},
    {"Delphi 2010's block for implicit builds",
     LR"(package QRLLib140;

{$R *.res}
{$IFDEF IMPLICITBUILDING This IFDEF should not be used by users}
{$ALIGN 8}
{$ASSERTIONS ON}
{$BOOLEVAL OFF}
{$DEBUGINFO ON}
{$OPTIMIZATION ON}
{$DEFINE RELEASE}
{$ENDIF IMPLICITBUILDING}
{$DESCRIPTION 'QRL Library'}
{$RUNONLY}
{$IMPLICITBUILD ON}

requires
  rtl,
  vcl;

contains
  XGrid in 'XGrid.pas',
  XAbout in 'XAbout.pas' {FrmAbout};

end.
)",
     {L"XGrid", L"XAbout", L"XEdit"},
     14},
    {"entries commented out and switched-off directives at their own indentation",
     LR"(package QRLLib70;

{$R *.res}

requires
  rtl,
  vcl;

contains
  XGrid in 'XGrid.pas',
//  XOld in 'XOld.pas',
    {.$IFDEF DEBUG}
  XTrace in 'XTrace.pas',
    {.$ENDIF}
  XEdit in 'XEdit.pas' {FrmEdit},
  XCalc in 'XCalc.pas';

end.
)",
     {L"XGrid", L"XTrace", L"XCalc"}},
    {"a separator on a line of its own and a blank before each comma",
     LR"(package QRLLib70;

{$R *.res}

requires
  rtl ,
  vcl
  ;

contains
  XGrid in 'XGrid.pas' ,
  XEdit in 'XEdit.pas' {FrmEdit}
  ;

end.
)",
     {L"XGrid", L"XEdit", L"XCalc"}},
    {"no resource line, each clause on one line",
     L"package QRLLib70;\n"
     L"requires vcl;\n"
     L"contains XGrid in 'XGrid.pas', XEdit in 'XEdit.pas';\n"
     L"end.\n",
     {L"XGrid", L"XCalc"}},
    {"tabs, empty lines inside the clauses, keywords in any case",
     L"package QRLLib70;\n"
     L"\n"
     L"\n"
     L"{$R *.RES}\n"
     L"REQUIRES\n"
     L"\trtl,\n"
     L"\n"
     L"\tvcl;\n"
     L"Contains\n"
     L"\tXGrid In 'XGrid.pas',\n"
     L"\n"
     L"\tXEdit in 'XEdit.pas' {FrmEdit};\n"
     L"End.\n",
     {L"XGrid", L"XEdit", L"XCalc"}},
};


// Every subset of the fixture's units that the properties are checked with:
// none, each alone, and all.
std::vector<std::vector<bool>> Choices(size_t units) {
  // For three units this gives five choices: 000, 111, 100, 010 and 001. Pairs such as 011 are not
  // among them; kCases and the single tests below try some of those.
  std::vector<std::vector<bool>> choices{std::vector<bool>(units, false), std::vector<bool>(units, true)};
  // Adds a choice with no unit set, then sets unit i in it. With a single unit this would repeat
  // the choice of all units, which does no harm.
  for (size_t i = 0; i < units; ++i) {
    choices.emplace_back(units, false);
    choices.back()[i] = true;
  }
  return choices;
}

// `checked` must run parallel to f.units, one flag for each. The last argument, true, has the
// entries written with their file names for the versions that take them.
TextLines Rewrite(const Fixture& f, const std::vector<bool>& checked) {
  return ComposeRuntimePackage(SplitLines(f.text), f.version, f.units, checked, true);
}

bool HasResourceDirective(const TextLines& lines) {
  // The line is taken by value because the blanks are erased from it: "{$R *.res}" and "{$R
  // *.RES}" both become one form before they are compared without regard to letter case. The whole
  // line is compared, so a directive that shares its line with other text is not found.
  return std::any_of(lines.begin(), lines.end(), [](std::wstring line) {
    std::erase_if(line, [](wchar_t c) { return c == L' ' || c == L'\t'; });
    return TextEquals(line, L"{$R*.RES}");
  });
}

// A runtime source that has no "{$R *.RES}" gets one on every run, with an
// empty line that parts it from a clause right below; taken out again, the
// rest must be the source as it was.
TextLines WithoutTheAddedResourceDirective(TextLines result, const TextLines& source) {
  // With a directive of its own the source gets none added, and the result has to match it with
  // nothing taken out.
  if (HasResourceDirective(source)) return result;
  // An exact search will do, since the added line is written in this one spelling.
  const auto at = std::find(result.begin(), result.end(), L"{$R *.RES}");
  if (at == result.end()) return result;
  const auto next = result.erase(at);
  // Once the directive is out, a result still longer than the source holds the parting empty line
  // too. Without the size test an empty line of the source itself could be taken. The fixture with
  // each clause on one line has 4 lines and comes back with 6: 5 after the first erase, 4 after
  // this one. Lines added for chosen units would upset the count, so use this for results with
  // nothing chosen.
  if (result.size() > source.size() && next != result.end() && next->empty()) result.erase(next);
  return result;
}

// Checks the fixtures themselves. The tests below compare a result with what its source held,
// which tells something about the rewrite just when the source reads as a package and is complete
// in each conditional branch.
TEST(PackageSourceFixtures, EveryFixtureReadsAsAPackageThatHoldsInEveryBranch) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.kind);
    const TextLines source = SplitLines(f.text);
    const auto outline = ReadPackageOutline(source);
    // Stops the test here, since the outline is used without a further check below.
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(outline->name, RuntimePackageName(f.version));
    EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(source)));
  }
}

TEST(PackageSourceFixtures, NothingChosenGivesTheSourceBackLineForLine) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.kind);
    // A byte-order mark inside the text (one read as UTF-8 would not keep
    // it) is the only thing that goes: an ANSI file cannot hold it.
    TextLines expected = SplitLines(f.text);
    // SplitLines gets the fixture's wide text directly and does no decoding, so a mark in it would
    // still stand in the first line.
    for (auto& line : expected) std::erase(line, L'\uFEFF');
    // Flags that are all false must not remove the units already listed: unchecked means left
    // alone, not taken out.
    const TextLines result = Rewrite(f, std::vector<bool>(f.units.size(), false));
    EXPECT_EQ(HasResourceDirective(result), true);
    // Compared in memory here and after encoding and decoding below, so a character that the ANSI
    // file cannot hold shows up as a difference.
    EXPECT_EQ(WithoutTheAddedResourceDirective(result, expected), expected);
    // Written, the lines end in CR LF whatever they ended in before.
    EXPECT_EQ(WithoutTheAddedResourceDirective(Reread(result), expected), expected);
  }
}

// States the rule for the contains clause as a whole: entries not chosen keep their order, the
// chosen ones follow in the order of the list, and the requires clause is unchanged.
TEST(PackageSourceFixtures, ChosenUnitsEndTheClauseAndTheRestStays) {
  for (const auto& f : kFixtures) {
    const TextLines source = SplitLines(f.text);
    const auto before = ReadPackageOutline(source);
    for (const auto& checked : Choices(f.units.size())) {
      SCOPED_TRACE(std::string(f.kind) + " / choice " + testing::PrintToString(checked));
      const TextLines result = Rewrite(f, checked);
      const auto after = ReadPackageOutline(result);
      ASSERT_TRUE(after.has_value()) << testing::PrintToString(result);

      // The expected entries are worked out from the source's outline, apart from the composer.
      // For the fixture with the {$IF CompilerVersion >= 22} block and XRibbon and XWin32 chosen
      // they are XGrid, SynEdit, SynUnicode, XRibbon, XWin32.
      std::vector<PackageEntry> expected;
      for (const auto& e : WithoutForms(before->containedUnits.entries)) {
        const auto unit = std::find(f.units.begin(), f.units.end(), e.name);
        // The test for the end comes first, so `checked` is indexed just for a name that is in the
        // list.
        if (unit == f.units.end() || !checked[unit - f.units.begin()]) expected.push_back(e);
      }
      // The two empty braces are the conditions and the form comments. A chosen unit must stand
      // outside the conditional blocks even if it stood in one before, so that it is in the
      // package whichever branch is compiled.
      for (size_t i = 0; i < f.units.size(); ++i)
        if (checked[i]) expected.push_back({f.units[i], f.units[i] + L".pas", {}, {}});
      EXPECT_EQ(WithoutForms(after->containedUnits.entries), expected);
      // Compared in full, with conditions and form comments, as nothing in this clause may change.
      EXPECT_EQ(after->requiredPackages.entries, before->requiredPackages.entries);
      // The outline lists entries but does not prove that the separators fit; the oracle reads the
      // text anew for each combination of branches.
      EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result))) << testing::PrintToString(result);
    }
  }
}

TEST(PackageSourceFixtures, RewritingTwiceIsRewritingOnceAndNoChangeIsTheIdentity) {
  for (const auto& f : kFixtures) {
    for (const auto& checked : Choices(f.units.size())) {
      SCOPED_TRACE(std::string(f.kind) + " / choice " + testing::PrintToString(checked));
      const TextLines once = Rewrite(f, checked);
      // Comparing bytes and composing from the bytes read back follows a real second run, which
      // starts from the written file.
      const std::string bytes = EncodeTextLines(once);
      EXPECT_EQ(EncodeTextLines(ComposeRuntimePackage(ReadTextLines(bytes), f.version, f.units, checked, true)),
                bytes);
      // Every line ends in CR LF, the last one too.
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
      // The rewritten file needs nothing more: rewritten with nothing chosen
      // it comes back as it is.
      EXPECT_EQ(ComposeRuntimePackage(once, f.version, f.units, std::vector<bool>(f.units.size(), false), true),
                once);
    }
  }
}

// A rewrite moves entries around comments and directives, where it is easy to lose one or write it
// twice. Counting the exact text of each shows both, wherever in the file they stand.
TEST(PackageSourceFixtures, CommentsAndDirectivesKeepTheirCountsButForTheResourceLinesAdded) {
  for (const auto& f : kFixtures) {
    const TextLines source = SplitLines(f.text);
    for (const auto& checked : Choices(f.units.size())) {
      SCOPED_TRACE(std::string(f.kind) + " / choice " + testing::PrintToString(checked));
      std::map<std::wstring, int> remarks = Remarks(Rewrite(f, checked));
      // A key whose count reaches 0 has to be erased, because a map holding a 0 is not equal to a
      // map without the key. The test for the key comes first, so that the index operator does not
      // create it.
      const auto drop = [&](const std::wstring& resource) {
        if (remarks.count(resource) && --remarks[resource] == 0) remarks.erase(resource);
      };
      // The fixtures have no .dcr lines of their own, so one for each chosen unit is taken off.
      // Had the rewrite added one twice, a count of 1 would be left and the maps would differ.
      for (size_t i = 0; i < f.units.size(); ++i)
        if (checked[i]) drop(L"{$R '" + f.units[i] + L".dcr'}");
      // "{$R *.RES}" comes where the file has none, and only there.
      const auto was = Remarks(source);
      if (!HasResourceDirective(source)) {
        // On a map, count tells whether the key is there, not how often the directive occurs. A
        // second copy would survive the drop below and fail the comparison of the maps.
        EXPECT_EQ(remarks.count(L"{$R *.RES}"), 1u);
        drop(L"{$R *.RES}");
      }
      EXPECT_EQ(remarks, was);
    }
  }
}

// A form comment names the form that belongs to the unit, so it has to follow its entry when that
// moves, and keep its place between the file name and the separator.
TEST(PackageSourceFixtures, FormCommentsStayRightAfterTheirEntrysFileName) {
  for (const auto& f : kFixtures) {
    const auto before = ReadPackageOutline(SplitLines(f.text));
    for (const auto& checked : Choices(f.units.size())) {
      SCOPED_TRACE(std::string(f.kind) + " / choice " + testing::PrintToString(checked));
      const TextLines result = Rewrite(f, checked);
      const auto after = ReadPackageOutline(result);
      ASSERT_TRUE(after.has_value());
      // The pairs hold the entry's name, so a comment that slipped to a neighbouring entry is a
      // difference even though the number of comments is the same.
      EXPECT_EQ(Forms(after->containedUnits), Forms(before->containedUnits));
      // In the text: the file name, a blank and the comment.
      for (const auto& e : after->containedUnits.entries)
        for (const auto& form : e.forms) {
          // For XAbout this looks for 'XAbout.pas' {FrmAbout}, with exactly one blank between. The
          // search is made line by line, so a comment broken off onto the next line is not
          // accepted.
          const std::wstring written = L"'" + e.file + L"' " + form;
          EXPECT_TRUE(std::any_of(result.begin(), result.end(), [&](const std::wstring& line) {
            return line.find(written) != std::wstring::npos;
          })) << testing::PrintToString(written);
        }
    }
  }
}

// Each change the rewrite used to make on files that needed none, and what
// it does now: a file as the IDE writes it, a choice, and the whole result.
struct Case {
  const char* what;
  size_t fixture;  // in kFixtures
  // One flag for each unit of the fixture, in its order: for fixture 8, whose units are XAbout,
  // XData and XEdit, {true, false, false} chooses XAbout.
  std::vector<bool> checked;
  // The complete file, so that lines which should not have changed are checked along with those
  // that should.
  TextLines expected;
};

// In the second case XData and XEdit are chosen: XGrid, XAbout and XFrame close up in their old
// order, XData and XEdit follow, and the .dcr lines stand the other way round, XEdit first. With
// fixture 11 the entries take over the clause's blank before a comma, while the last one has no
// separator on its line because the ";" stands below.
const Case kCases[] = {
    {"the IDE's blank lines stay, and a moved entry takes its form comment with it",
     8,
     {true, false, false},
     {L"package QRLLib70;",
      L"",
      L"{$R *.res}",
      L"{$R 'XAbout.dcr'}",
      L"{$ALIGN 8}",
      L"{$ASSERTIONS ON}",
      L"{$DESCRIPTION 'QRL Library'}",
      L"{$RUNONLY}",
      L"{$IMPLICITBUILD OFF}",
      L"",
      L"requires",
      L"  rtl,",
      L"  vcl,",
      L"  dbrtl;",
      L"",
      L"contains",
      L"  XGrid in 'XGrid.pas',",
      L"  XData in 'XData.pas' {DmData: TDataModule},",
      L"  XFrame in 'XFrame.pas' {FrameX: TFrame},",
      L"  XEdit in 'XEdit.pas',",
      L"  XAbout in 'XAbout.pas' {FrmAbout};",
      L"",
      L"end."}},
    {"the last entry moved: the ';' moves up to the entry before it, the form comment stays before it",
     8,
     {false, true, true},
     {L"package QRLLib70;",
      L"",
      L"{$R *.res}",
      L"{$R 'XEdit.dcr'}",
      L"{$R 'XData.dcr'}",
      L"{$ALIGN 8}",
      L"{$ASSERTIONS ON}",
      L"{$DESCRIPTION 'QRL Library'}",
      L"{$RUNONLY}",
      L"{$IMPLICITBUILD OFF}",
      L"",
      L"requires",
      L"  rtl,",
      L"  vcl,",
      L"  dbrtl;",
      L"",
      L"contains",
      L"  XGrid in 'XGrid.pas',",
      L"  XAbout in 'XAbout.pas' {FrmAbout},",
      L"  XFrame in 'XFrame.pas' {FrameX: TFrame},",
      L"  XData in 'XData.pas' {DmData: TDataModule},",
      L"  XEdit in 'XEdit.pas';",
      L"",
      L"end."}},
    {"entries already at the end in order stay untouched, form comment and all",
     9,
     {true, true, false},
     {L"package QRLLib140;",
      L"",
      L"{$R *.res}",
      L"{$R 'XAbout.dcr'}",
      L"{$R 'XGrid.dcr'}",
      L"{$IFDEF IMPLICITBUILDING This IFDEF should not be used by users}",
      L"{$ALIGN 8}",
      L"{$ASSERTIONS ON}",
      L"{$BOOLEVAL OFF}",
      L"{$DEBUGINFO ON}",
      L"{$OPTIMIZATION ON}",
      L"{$DEFINE RELEASE}",
      L"{$ENDIF IMPLICITBUILDING}",
      L"{$DESCRIPTION 'QRL Library'}",
      L"{$RUNONLY}",
      L"{$IMPLICITBUILD ON}",
      L"",
      L"requires",
      L"  rtl,",
      L"  vcl;",
      L"",
      L"contains",
      L"  XGrid in 'XGrid.pas',",
      L"  XAbout in 'XAbout.pas' {FrmAbout};",
      L"",
      L"end."}},
    {"entries commented out and switched-off directives keep their indentation",
     10,
     {false, true, false},
     {L"package QRLLib70;",
      L"",
      L"{$R *.res}",
      L"{$R 'XTrace.dcr'}",
      L"",
      L"requires",
      L"  rtl,",
      L"  vcl;",
      L"",
      L"contains",
      L"  XGrid in 'XGrid.pas',",
      L"//  XOld in 'XOld.pas',",
      L"    {.$IFDEF DEBUG}",
      L"    {.$ENDIF}",
      L"  XEdit in 'XEdit.pas' {FrmEdit},",
      L"  XCalc in 'XCalc.pas',",
      L"  XTrace in 'XTrace.pas';",
      L"",
      L"end."}},
    {"the ';' on its own line and the blank before each comma stay, in the new entries too",
     11,
     {true, false, true},
     {L"package QRLLib70;",
      L"",
      L"{$R *.res}",
      L"{$R 'XCalc.dcr'}",
      L"{$R 'XGrid.dcr'}",
      L"",
      L"requires",
      L"  rtl ,",
      L"  vcl",
      L"  ;",
      L"",
      L"contains",
      L"  XEdit in 'XEdit.pas' {FrmEdit} ,",
      L"  XGrid in 'XGrid.pas' ,",
      L"  XCalc in 'XCalc.pas'",
      L"  ;",
      L"",
      L"end."}},
    {"a file without a resource line gets one, and below it the component's",
     12,
     {false, true},
     {L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XCalc.dcr'}", L"", L"requires vcl;",
      L"contains XGrid in 'XGrid.pas', XEdit in 'XEdit.pas', XCalc in 'XCalc.pas';", L"end."}},
    {"entries on one line: one taken out, then added at the end of that line",
     12,
     {true, false},
     {L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XGrid.dcr'}", L"", L"requires vcl;",
      L"contains XEdit in 'XEdit.pas', XGrid in 'XGrid.pas';", L"end."}},
    {"tabs, empty lines and letter case stay",
     13,
     {true, false, true},
     {L"package QRLLib70;", L"", L"", L"{$R *.RES}", L"{$R 'XCalc.dcr'}", L"{$R 'XGrid.dcr'}", L"REQUIRES",
      L"\trtl,", L"", L"\tvcl;", L"Contains", L"", L"\tXEdit in 'XEdit.pas' {FrmEdit},",
      L"\tXGrid in 'XGrid.pas',", L"\tXCalc in 'XCalc.pas';", L"End."}},
};

// Runs each case twice, once with its choice against the written result and once with nothing
// chosen against the source.
TEST(PackageSourceCases, EachFormAsTheIdeWritesIt) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The index is not checked, so a case must name a fixture that exists.
    const Fixture& f = kFixtures[c.fixture];
    const TextLines result = Rewrite(f, c.checked);
    EXPECT_EQ(result, c.expected);
    // The same file with no component chosen is left as it is (but for the
    // resource directive it lacks).
    const TextLines source = SplitLines(f.text);
    EXPECT_EQ(WithoutTheAddedResourceDirective(Rewrite(f, std::vector<bool>(f.units.size(), false)), source), source);
  }
}

// XGrid moves behind FavDlg, whose ";" becomes a comma. The {%File} and {%RC} lines belong to
// neither clause; they must stay between the same clauses, with their empty lines.
TEST(PackageSourceFixtures, IdeLinesAndEmptyLinesStayBetweenTheClauses) {
  const TextLines result = Rewrite(kFixtures[0], {true, false});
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
                        L"",
                        L"{%File 'Jedi.inc'}",
                        L"{%RC 'FavDlg.rc'}",
                        L"",
                        L"contains",
                        L"  XEdit in 'XEdit.pas',",
                        L"  FavDlg in 'FavDlg.pas',",
                        L"  XGrid in 'XGrid.pas';",
                        L"",
                        L"{%File 'Readme.txt'}",
                        L"",
                        L"end.",
                    }));
}

// The comma between SynUnicode and XWin32 stood inside the {$IFNDEF CPUX64} block and leaves with
// XWin32. Left there, it would give two commas in a row wherever that block is compiled, since the
// ";" after {$ENDIF} has become a comma. The blocks themselves stay, even when they are empty.
TEST(PackageSourceFixtures, EntriesLeaveConditionalBlocksWithTheirOwnSeparator) {
  const TextLines result = Rewrite(kFixtures[1], {false, true, true});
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

// In this clause the comma precedes the entry, so ", XJcl" leaves the block whole and comes back
// in the same style before the ";" line. Written with a comma behind it instead, the entry would
// lack one in front and have a stray one before the ";".
TEST(PackageSourceFixtures, SeparatorsBeforeTheEntriesStayBeforeThem) {
  const TextLines result = Rewrite(kFixtures[2], {true, false});
  EXPECT_EQ(From(result, L"contains"), (TextLines{
                                           L"contains",
                                           L"  XGrid in 'XGrid.pas'",
                                           L"  {$IFDEF JCL}",
                                           L"  {$ENDIF}",
                                           L"  {$IFDEF DEBUG}",
                                           L"  , XTrace in 'XTrace.pas'",
                                           L"  {$ENDIF}",
                                           L"  , XJcl in 'XJcl.pas'",
                                           L"  ;",
                                           L"",
                                           L"end.",
                                       }));
}

// XUni and XAnsi each ended the clause in their branch. XUni now ends it for both, so XAnsi's ";"
// must become a comma. With UNICODE the compiler reads XGrid, XUni; and without it XGrid, XAnsi,
// XUni; so the list is whole either way.
TEST(PackageSourceFixtures, AnEntryThatEndsTheClauseInItsBranchLeavesWithItsSemicolon) {
  const TextLines result = Rewrite(kFixtures[3], {false, true, false});
  EXPECT_EQ(From(result, L"contains"), (TextLines{
                                           L"contains",
                                           L"  XGrid in 'XGrid.pas',",
                                           L"{$IFDEF UNICODE}",
                                           L"{$ELSE}",
                                           L"  XAnsi in 'XAnsi.pas',",
                                           L"{$ENDIF}",
                                           L"  XUni in 'XUni.pas';",
                                           L"",
                                           L"end.",
                                       }));
}

TEST(PackageSourceFixtures, CommentsAfterAnEntryOnItsLineGoWithIt) {
  // A separator has to go before a // comment, as the rest of that line is not read: XFoo's ";"
  // becomes a comma ahead of "// last one", and XGrid's comes ahead of "// needs XEdit". The
  // comment "// grids" has a line of its own and belongs to no entry, so it stays.
  const TextLines comments = Rewrite(kFixtures[4], {true, false, false});
  EXPECT_EQ(From(comments, L"contains"), (TextLines{
                                             L"contains",
                                             L"  // grids",
                                             L"  XEdit in 'XEdit.pas', // the editor",
                                             L"  XFoo in 'XFoo.pas', // last one",
                                             L"  XGrid in 'XGrid.pas'; // needs XEdit",
                                             L"",
                                             L"end.",
                                         }));
  // The units named inside the braces are comment text and not entries; the block stays where it
  // was, commas and all, when XGrid before it leaves.
  const TextLines braces = Rewrite(kFixtures[5], {true, false, false});
  EXPECT_EQ(From(braces, L"contains"), (TextLines{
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
  // A comment that spans lines goes with its entry whole.
  const TextLines spanning = Rewrite(kFixtures[5], {false, true, false});
  // XEdit's comma turns into a ";" in front of the comment, and both lines of the comment move.
  // Taking just the first would leave its second line behind as text the compiler reads.
  EXPECT_EQ(From(spanning, L"contains"), (TextLines{
                                             L"contains",
                                             L"  XGrid in 'XGrid.pas',",
                                             L"  {ZOld in 'ZOld.pas',",
                                             L"  ZOlder in 'ZOlder.pas',}",
                                             L"  XLast in 'XLast.pas',",
                                             L"  XEdit in 'XEdit.pas'; (* kept for",
                                             L"  the old forms *)",
                                             L"",
                                             L"end.",
                                         }));
}

// XGrid shared a line with XEdit, which keeps the line for itself. "JclBase ," keeps its blank,
// XCalc gets the comma it now needs, and the ";" stays alone on its line below the new last entry.
// The requires clause, with several names on one line, is not reformatted.
TEST(PackageSourceFixtures, SeparatorStylesOfAClauseAreKept) {
  const TextLines result = Rewrite(kFixtures[6], {true, false, false});
  EXPECT_EQ(From(result, L"requires"), (TextLines{
                                           L"requires",
                                           L"  rtl, vcl, vclx,",
                                           L"  Jcl",
                                           L"  ;",
                                           L"",
                                           L"contains",
                                           L"  JclBase ,",
                                           L"  XEdit in 'XEdit.pas',",
                                           L"  XCalc in 'XCalc.pas',",
                                           L"  XGrid in 'XGrid.pas'",
                                           L"  ;",
                                           L"",
                                           L"end.",
                                       }));
}

// The header is found after comments, an include and another comment on its own line. The new
// resource line goes below {$R *.res} and not to the top of the file, and the text after "end." is
// carried along though it is no part of the package.
TEST(PackageSourceFixtures, WhatStandsBeforeTheHeaderAndAfterEndIsKept) {
  const TextLines result = Rewrite(kFixtures[7], {false, true});
  EXPECT_EQ(result, (TextLines{
                        L"{ QRL Library runtime package.",
                        L"  Distributed under the library's licence. }",
                        L"{$I qrl.inc}",
                        L"{ runtime } package QRLLib70; // rewritten by the setup",
                        L"",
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
  // XA just gets its new file name. XB leaves the block with the comma in front of it, and that
  // comma then parts it from XA whether DEBUG is defined or not: both ways the clause reads XA,
  // XB;.
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA", L"XB"}, {true, true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XB.dcr'}", L"{$R 'XA.dcr'}",
                               L"contains", L"  XA in 'XA.pas'", L"  {$IFDEF DEBUG}", L"  {$ENDIF}",
                               L"  , XB in 'XB.pas'", L"  ;", L"end."}));
  EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result)));
  // XA and XB now stand at the end in the order of the list, so a second run finds nothing to
  // move.
  EXPECT_EQ(ComposeRuntimePackage(result, 7, {L"XA", L"XB"}, {true, true}, true), result);
}

TEST(PackageSourceFixtures, DesignPackageKeepsItsRequiresClauseAndListsItsUnits) {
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
  XCmpDsg in 'XCmpDsg.pas' {FrmCollectorEditor},
  {$IFDEF OLD}
  XOldDsg in 'XOldDsg.pas',
  {$ENDIF}
  XStale in 'XStale.pas' {FrmStale};

end.
)");
  // The runtime unit and the design unit of one pair are found, so XCmpDsg is the one unit to be
  // listed. XOldDsg and XStale have to go, the first of them from inside a conditional block.
  const auto exists = [](const std::wstring& name) {
    return name == L"XCmpCol.pas" || name == L"XCmpDsg.pas";
  };
  const TextLines result = ComposeDesignPackage(source, 7, exists);
  // XStale's comma is in the block: the clause is written anew, its
  // directives kept, the kept unit's form comment after its file name.
  EXPECT_EQ(From(result, L"requires"), (TextLines{
                                           L"requires",
                                           L"  designide,",
                                           L"  // the runtime package first",
                                           L"  QRLLib70",
                                           L"  {$IFDEF JCL}",
                                           L"  , JclDsg",
                                           L"  {$ENDIF}",
                                           L"  ;",
                                           L"",
                                           L"{%File 'Design.inc'}",
                                           L"",
                                           L"contains",
                                           L"  XCmpDsg in 'XCmpDsg.pas' {FrmCollectorEditor};",
                                           L"  {$IFDEF OLD}",
                                           L"  {$ENDIF}",
                                           L"",
                                           L"end.",
                                       }));
  // JclDsg is required under a condition and carries it in its entry, so this comparison also
  // shows that the block around it still covers the same name.
  EXPECT_EQ(ReadPackageOutline(result)->requiredPackages.entries,
            ReadPackageOutline(source)->requiredPackages.entries);
  // The empty {$IFDEF OLD} block left behind must not trouble the next run.
  EXPECT_EQ(ComposeDesignPackage(result, 7, exists), result);

  // Entries with separators of their own go one by one, with their comments.
  const TextLines plain = SplitLines(
      L"package QRLDsg70;\n\nrequires\n  designide;\n\ncontains\n  XOldDsg in 'XOldDsg.pas' {FrmOld},\n"
      L"  XCmpDsg in 'XCmpDsg.pas' {FrmCollectorEditor}, // the collector\n  XStale;\n\nend.\n");
  // XOldDsg goes with {FrmOld}, and XStale takes the last ";" with it. XCmpDsg is then the last
  // entry, so its comma becomes a ";" before the // comment, where it is still read.
  EXPECT_EQ(From(ComposeDesignPackage(plain, 7, exists), L"contains"),
            (TextLines{L"contains", L"  XCmpDsg in 'XCmpDsg.pas' {FrmCollectorEditor}; // the collector", L"",
                       L"end."}));
  // With nothing to list, the comments tied to the entries go along with the keyword, and one
  // empty line remains before "end.".
  EXPECT_EQ(ComposeDesignPackage(plain, 7, [](const std::wstring&) { return false; }),
            (TextLines{L"package QRLDsg70;", L"", L"requires", L"  designide;", L"", L"end."}));
}

// A source that cannot be followed from the header to "end." is not rewritten in part: both
// composers give an empty list. A package has at least a header and an "end.", so a caller can
// tell this from a real result.
TEST(PackageSourceText, WhatIsNotAPackageGivesNoLines) {
  // Each text breaks the structure in its own way: a comment or string left open, a clause that
  // does not end or comes twice, a clause word that is not known, or a conditional block that does
  // not open and close between the header and "end.". The last case has no lines at all.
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
    // A unit is chosen, so the empty result comes from the source and not from having nothing to
    // do.
    EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true), TextLines{});
    // The callback finds whatever it is asked for, so there would be units to list if the source
    // could be read.
    EXPECT_EQ(ComposeDesignPackage(source, 7, [](const std::wstring&) { return true; }), TextLines{});
  }
}

// The name is replaced inside the header line, and the rest stays as it is even where a
// conditional block starts among the directives and closes after the requires clause. With no
// units given there is nothing else to change.
TEST(PackageSourceText, UnderAnotherHeaderOnlyTheNameChanges) {
  const TextLines source = SplitLines(
      L"package QRLLib60;\n{$R *.res}\n{$IFDEF VER150}\n{$ALIGN 8}\nrequires\n  vcl;\n{$ENDIF}\nend.\n");
  const TextLines result = ComposeRuntimePackage(source, 7, {}, {}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.res}", L"{$IFDEF VER150}", L"{$ALIGN 8}",
                               L"requires", L"  vcl;", L"{$ENDIF}", L"end."}));
  EXPECT_TRUE(oracle::HoldsInEveryBranch(Joined(result)));
  // A dotted name with blanks around the dot is one name and is replaced whole; the blank and the
  // comment after it stay. An empty line parts the added directive from "end." as it does from a
  // clause.
  const TextLines dotted = SplitLines(L"package Vcl . QRLLib { old } ;\nend.\n");
  EXPECT_EQ(ComposeRuntimePackage(dotted, 7, {}, {}, true),
            (TextLines{L"package QRLLib70 { old } ;", L"{$R *.RES}", L"", L"end."}));
}

TEST(PackageSourceText, AnEmptyClauseStaysUntilSomethingGoesIntoIt) {
  // The archive's own runtime source has "contains" with no entry.
  const TextLines source = SplitLines(
      L"package QRLLib70;\n{$R *.RES}\n  requires\n    vcl;\n// the IDE's\ncontains\n  // none yet\nend.\n");
  // An empty clause is no reason for a change: it is neither removed nor filled while its one unit
  // is unchecked.
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {false}, true), source);
  // The first entry goes directly below its keyword, ahead of the comment that was there, and ends
  // the clause itself with a ";". It is indented by two blanks, although the requires clause in
  // the same file uses four.
  const TextLines result = ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true);
  EXPECT_EQ(result, (TextLines{L"package QRLLib70;", L"{$R *.RES}", L"{$R 'XA.dcr'}", L"  requires",
                               L"    vcl;", L"// the IDE's", L"contains", L"  XA in 'XA.pas';", L"  // none yet",
                               L"end."}));
  EXPECT_EQ(ComposeRuntimePackage(result, 7, {L"XA"}, {true}, true), result);
}

// The comment after {$R *.res} ends on the next line. A resource line put directly below the
// directive would fall inside it and be lost, and its closing brace would end the comment too
// early, leaving "library }" as text to be compiled.
TEST(PackageSourceText, ResourceLinesGoBelowACommentThatGoesOnOverLines) {
  const TextLines source =
      SplitLines(L"package QRLLib70;\n{$R *.res} { resources of the\n  library }\n{$ALIGN 8}\nend.\n");
  EXPECT_EQ(ComposeRuntimePackage(source, 7, {L"XA"}, {true}, true),
            (TextLines{L"package QRLLib70;", L"{$R *.res} { resources of the", L"  library }",
                       L"{$R 'XA.dcr'}", L"{$ALIGN 8}", L"", L"contains", L"  XA in 'XA.pas';", L"",
                       L"end."}));
}

TEST(PackageSourceText, OutlineNamesEntriesFilesConditionsAndForms) {
  // Puts the harder forms into one source: dotted names, a doubled quote in a file name, nested
  // conditions, a bare name with a comment, and an "end." with no line break after it.
  const auto outline = ReadPackageOutline(SplitLines(
      L"package Vcl.QRLLib;\nrequires Vcl.Forms, rtl;\ncontains\n  XA in 'old\\it''s.pas' {FrmA},\n"
      L"{$IFDEF A}\n  XB {not a form: no file},\n{$ELSEIF B}\n  {$IFNDEF C} XC, {$ENDIF}\n{$ENDIF}\n"
      L"  XD in 'XD.pas' {DmD: TDataModule} (* two *) // not one\n  ;\nend."));
  ASSERT_TRUE(outline.has_value());
  EXPECT_EQ(outline->name, L"Vcl.QRLLib");
  // Dots belong to a package's name, so Vcl.Forms is one entry and not two.
  EXPECT_EQ(Names(outline->requiredPackages), (std::vector<std::wstring>{L"Vcl.Forms", L"rtl"}));
  // The fields are name, file, conditions and form comments. The doubled quote in 'old\it''s.pas'
  // is read as one. Conditions have one string for each level of nesting, with a later branch
  // added to its level: XC stands under "{$IFDEF A} {$ELSEIF B}" and then under "{$IFNDEF C}". XD
  // comes after {$ENDIF} and has none. It keeps both bracketed comments, but not the // one.
  EXPECT_EQ(outline->containedUnits.entries,
            (std::vector<PackageEntry>{
                {L"XA", L"old\\it's.pas", {}, {L"{FrmA}"}},
                {L"XB", L"", {L"{$IFDEF A}"}, {L"{not a form: no file}"}},
                {L"XC", L"", {L"{$IFDEF A} {$ELSEIF B}", L"{$IFNDEF C}"}, {}},
                {L"XD", L"XD.pas", {}, {L"{DmD: TDataModule}", L"(* two *)"}},
            }));
}

// The other tests trust the oracle's verdict on a rewritten file, so it is tried here on short
// texts whose answer can be worked out by hand.
TEST(PackageSourceBranches, OracleFollowsEveryBranch) {
  struct Case {
    const wchar_t* text;
    // True just when the text is a well-formed package for each way its conditions can turn out;
    // one bad branch is enough for false.
    bool holds;
  };
  // "A {$IFDEF X}, B{$ENDIF};" reads "A, B;" with X and "A;" without, so it holds. With {$ELSEIF
  // Y} and no {$ELSE} there is a third way, neither X nor Y, which leaves "A, end." and fails.
  // What follows "end." is not looked at, not even an open brace.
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
