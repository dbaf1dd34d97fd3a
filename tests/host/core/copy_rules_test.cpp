/*
 * Checks which library files are copied and in what passes. The first two tests put names to
 * IsFileWanted, once with a list of flags and once with a callback, so both the answer and the
 * questions asked on the way to it are held fast. The last test takes the steps CopySteps returns
 * for one version and puts each to CopyStepApplies, with sets of file names playing the archive
 * and the install folder.
 */
#include "core/copy_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace qrl {
namespace {

TEST(CopyRules, WhichFilesAreWanted) {
  // XDup and xdup differ only in letter case and carry opposite flags, so XDup.pas comes out
  // unwanted only if the search stops at entry 2; taking entry 3 would make it wanted.
  const std::vector<std::wstring> units{L"XGrid", L"XEdit", L"XDup", L"xdup"};
  const std::vector<bool> checked{true, false, false, true};
  struct Case {
    const wchar_t* file;
    bool wanted;
  };
  const Case cases[] = {
      {L"XGrid.pas", true},   {L"xgrid.DCU", true},   {L"XGrid.dcr", true},
      {L"XEdit.pas", false},  {L"XEdit.dcu", false},  {L"XEdit.res", false},
      {L"XOther.pas", false},                                // not a component unit
      {L"XCmpDsg.pas", true}, {L"XFrmdsg.dcu", true},        // design units always
      {L"Dsg.pas", true},     {L"XEditDsgn.pas", false},
      {L"QRLLib70.dpk", true}, {L"qrllib70.CFG", true}, {L"QRLDsg70.res", true},
      {L"QRLLib140.dpk", false},                             // another version's package
      {L"XDup.pas", false},   // the first entry of a name decides
      {L"XGrid", true},       // no extension: the whole name
      {L"XGrid.old.pas", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
    EXPECT_EQ(IsFileWanted(c.file, 7, units, checked), c.wanted);
  }
  // Flags missing for a unit count as unchecked.
  EXPECT_FALSE(IsFileWanted(L"XEdit.pas", 7, units, {true}));
}

TEST(CopyRules, AsksOnlyForTheEntryWhoseNameDecides) {
  const std::vector<std::wstring> units{L"XGrid", L"XEdit", L"XDup", L"xdup"};
  std::vector<std::size_t> asked;
  const auto isChecked = [&asked](std::size_t i) {
    asked.push_back(i);
    // Entry 3 answers true, so moving on to the duplicate would change the result as well as the
    // recorded indexes.
    return i == 0 || i == 3;
  };
  EXPECT_TRUE(IsFileWanted(L"xgrid.dcu", 7, units, isChecked));
  // The braces build a list holding the single index 0, not an empty list.
  EXPECT_EQ(asked, std::vector<std::size_t>{0});
  asked.clear();
  EXPECT_FALSE(IsFileWanted(L"XDup.pas", 7, units, isChecked));  // entry 2 decides, not 3
  EXPECT_EQ(asked, std::vector<std::size_t>{2});
  asked.clear();
  EXPECT_FALSE(IsFileWanted(L"XOther.pas", 7, units, isChecked));
  EXPECT_TRUE(IsFileWanted(L"XCmpDsg.pas", 7, units, isChecked));
  EXPECT_TRUE(asked.empty()) << "names of no component ask nothing";
}

TEST(CopyRules, PassesInOrderWithTheirConditions) {
  const auto steps = CopySteps(14);
  // An ASSERT, because the lines below index four steps and would read past the end of a shorter
  // list.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].mask, L"X*.*");
  EXPECT_EQ(steps[1].mask, L"QRLLib140.*");
  EXPECT_EQ(steps[2].mask, L"QRLDsg140.*");
  EXPECT_EQ(steps[3].mask, L"QRLLib.hlp");

  struct World {
    std::set<std::wstring> archive, install;
    // One expected answer for each step, in the order CopySteps returns them.
    std::vector<bool> runs;
  };
  const World worlds[] = {
      {{L"QRLLib140.dpk", L"QRLDsg140.dpk", L"QRLLib.hlp"}, {}, {true, true, true, true}},
      // an earlier installation's package sources stay
      {{L"QRLLib140.dpk", L"QRLDsg140.dpk", L"QRLLib.hlp"},
       {L"QRLLib140.dpk", L"QRLDsg140.dpk"},
       {true, false, false, true}},
      // no design package or help file in the archive
      {{L"QRLLib140.dpk"}, {}, {true, true, false, false}},
  };
  for (const auto& w : worlds) {
    const auto inArchive = [&](const std::wstring& f) { return w.archive.count(f) > 0; };
    const auto inInstall = [&](const std::wstring& f) { return w.install.count(f) > 0; };
    std::vector<bool> runs;
    for (const auto& s : steps) runs.push_back(CopyStepApplies(s, inArchive, inInstall));
    EXPECT_EQ(runs, w.runs);
  }
}

}  // namespace
}  // namespace qrl
