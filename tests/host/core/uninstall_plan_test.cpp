/*
 * Checks the decisions of the uninstaller, made as plain functions over recorded and current
 * state, so nothing on the machine is touched. For registry values and files, what the setup
 * recorded is compared with what is there now, and the answer is an action. The other tests cover
 * the order of folder removal, the command lines and exit codes. Command lines are not only
 * compared as text but also split and parsed again, since the program that starts and the one that
 * reads them must agree.
 */
#include "core/uninstall_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "core/encoding.h"

namespace qrl {
namespace {

RegData Sz(const std::wstring& text) { return StringData(text); }

// A value undone as a whole, either put back or left alone. No before means that the value did not
// exist when the setup wrote it.
RecordedValue Whole(std::optional<RegData> before, const std::wstring& after) {
  RecordedValue v;
  v.key = L"K";
  v.name = L"PathQRL";
  v.before = std::move(before);
  v.after = Sz(after);
  return v;
}

// A value holding entries parted by semicolons, which can be taken out one by one. It goes through
// an InstallRecord because AddValue derives the entries; a value filled by hand would lack them.
RecordedValue List(std::optional<std::wstring> before, const std::wstring& after) {
  InstallRecord r;
  RecordedValue v;
  v.key = L"K\\Palette";
  v.name = L"QRL Std";
  v.kind = ValueKind::List;
  if (before) v.before = Sz(*before);
  v.after = Sz(after);
  r.AddValue(v);  // works the entries out
  return r.values[0];
}

// If the current value equals the written one in type and content, the old data is restored, or
// the value deleted if there was none. Otherwise a whole value is kept, and a list loses only the
// setup's entries: "TMine;TXA;TUser;" without TXA becomes "TMine;TUser;". When nothing is left, a
// list the setup made is deleted and one that existed before is written empty.
TEST(UninstallPlan, Values) {
  // Four bytes, lowest first, for the number 7. The length is given because the literal contains
  // zero bytes, at which the string would otherwise end.
  const RegData number{kRegDword, std::string("\x07\0\0\0", 4)};
  const struct {
    const char* what;
    RecordedValue value;
    std::optional<RegData> current;
    ValueUndoAction action;
    std::optional<RegData> data;
    bool changedSince;
  } cases[] = {
      {"as written, existed", Whole(Sz(L"C:\\Old"), L"C:\\New"), Sz(L"C:\\New"), ValueUndoAction::Restore,
       Sz(L"C:\\Old"), false},
      {"as written, old data of another type", Whole(number, L"C:\\New"), Sz(L"C:\\New"), ValueUndoAction::Restore,
       number, false},
      {"as written, made by the setup", Whole(std::nullopt, L"QRL Library - Components"),
       Sz(L"QRL Library - Components"), ValueUndoAction::Delete, std::nullopt, false},
      {"changed since", Whole(std::nullopt, L"C:\\New"), Sz(L"C:\\Mine"), ValueUndoAction::KeepChanged, std::nullopt,
       true},
      {"same text, other type", Whole(std::nullopt, L"C:\\New"), StringData(L"C:\\New", kRegExpandSz),
       ValueUndoAction::KeepChanged, std::nullopt, true},
      {"deleted since", Whole(Sz(L"C:\\Old"), L"C:\\New"), std::nullopt, ValueUndoAction::Gone, std::nullopt, false},
      // The setup trimmed " TMine " and ended it with ";": the exact old text comes back.
      {"list as written", List(L" TMine ", L"TMine;TXA;"), Sz(L"TMine;TXA;"), ValueUndoAction::Restore,
       Sz(L" TMine "), false},
      {"list with a component added since", List(L"TMine", L"TMine;TXA;"), Sz(L"TMine;TXA;TUser;"),
       ValueUndoAction::Rewrite, Sz(L"TMine;TUser;"), true},
      // " TMine " is the user's, even though the setup wrote it trimmed.
      {"list the setup trimmed, added to since", List(L" TMine ", L"TMine;TXA;"), Sz(L"TMine;TXA;TUser;"),
       ValueUndoAction::Rewrite, Sz(L"TMine;TUser;"), true},
      {"list made by the setup, added to since", List(std::nullopt, L"TXA;TXB;"), Sz(L"TXA;TUser;TXB;"),
       ValueUndoAction::Rewrite, Sz(L"TUser;"), true},
      {"list made by the setup, only its entries left", List(std::nullopt, L"TXA;TXB;"), Sz(L"TXB;TXA;"),
       ValueUndoAction::Delete, std::nullopt, true},
      {"list that existed, only its entries left", List(L"", L";C:\\QRL"), Sz(L"C:\\QRL;"), ValueUndoAction::Rewrite,
       Sz(L""), true},
      {"list changed, keeps its type", List(L"$(BDS)\\lib", L"$(BDS)\\lib;C:\\QRL"),
       StringData(L"$(BDS)\\lib;C:\\QRL;D:\\X", kRegExpandSz), ValueUndoAction::Rewrite,
       StringData(L"$(BDS)\\lib;D:\\X", kRegExpandSz), true},
      {"list without the setup's entries", List(L"TMine", L"TMine;TXA;"), Sz(L"TOther;"),
       ValueUndoAction::KeepChanged, std::nullopt, true},
      {"list that is no text now", List(L"TMine", L"TMine;TXA;"), number, ValueUndoAction::KeepChanged,
       std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ValueUndo undo = PlanValueUndo(c.value, c.current);
    EXPECT_EQ(undo.action, c.action);
    EXPECT_EQ(undo.changedSince, c.changedSince);
    // Data is compared only for rows that expect some, that is for Restore and Rewrite; for the
    // other actions it is left unchecked.
    if (c.data) {
      EXPECT_EQ(undo.data, *c.data);
    }
  }
}

TEST(UninstallPlan, Files) {
  const RecordedFile mine{L"C:\\Q\\XA.pas", 5, "abc", false};
  // Differs from the one above only in the last field: the file was there before the setup, so it
  // is kept even when size and digest match.
  const RecordedFile theirs{L"C:\\Q\\XA.pas", 5, "abc", true};
  int asked = 0;
  // Makes the function that PlanFileUndo calls for the digest. Counting the calls shows that a
  // file is not read when its size or its record already settles the answer. The inner function
  // refers to the local counter and must not outlive this test.
  const auto digest = [&asked](std::string value) {
    return [&asked, value] {
      ++asked;
      return value;
    };
  };
  const struct {
    const char* what;
    RecordedFile file;
    std::optional<std::uint64_t> size;
    std::string digest;
    FileUndoAction action;
    int asks;
  } cases[] = {
      {"unchanged", mine, 5, "abc", FileUndoAction::Delete, 1},
      {"same size, other content", mine, 5, "abd", FileUndoAction::KeepModified, 1},
      {"other size: not read", mine, 6, "abc", FileUndoAction::KeepModified, 0},
      {"missing", mine, std::nullopt, "abc", FileUndoAction::Gone, 0},
      {"there before the setup", theirs, 5, "abc", FileUndoAction::KeepExisted, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is shared by all rows, so it starts again from zero for each.
    asked = 0;
    EXPECT_EQ(PlanFileUndo(c.file, c.size, digest(c.digest)), c.action);
    EXPECT_EQ(asked, c.asks);
  }
}

// A folder can be removed only once it is empty, so the deeper path goes first. At equal depth the
// later entry of the list goes first: Dcp, then Bpl, then V\Q, which are all two levels below the
// drive.
TEST(UninstallPlan, DeepestMadeLastGoesFirst) {
  EXPECT_EQ(RemovalOrder({L"C:\\V", L"C:\\V\\Q", L"C:\\V\\Q\\D14", L"C:\\R\\Bpl", L"C:\\R\\Dcp", L"C:\\V\\Q\\D14\\x"}),
            (std::vector<std::wstring>{L"C:\\V\\Q\\D14\\x", L"C:\\V\\Q\\D14", L"C:\\R\\Dcp", L"C:\\R\\Bpl",
                                       L"C:\\V\\Q", L"C:\\V"}));
  EXPECT_TRUE(RemovalOrder({}).empty());
}

TEST(UninstallPlan, InstalledProgramsEntry) {
  EXPECT_EQ(UninstallEntryKey(14), L"QRLLibrary_D14");
  EXPECT_EQ(UninstallDisplayName(L"XE2"), L"QRL Library para Delphi XE2");
  EXPECT_EQ(UninstallCommand(L"C:\\Q R\\Desinstalar.exe"), L"\"C:\\Q R\\Desinstalar.exe\" /UNINSTALL");
  EXPECT_EQ(QuietUninstallCommand(L"C:\\Q\\Desinstalar.exe"),
            L"\"C:\\Q\\Desinstalar.exe\" /UNINSTALL /VERYSILENT /SUPPRESSMSGBOXES");
  // Bytes become kilobytes rounded up, so 2049 gives 3, and the result is capped at 32 bits.
  // Adding 1023 before dividing would wrap for the largest size: it would leave 1022, and so 0.
  EXPECT_EQ(EstimatedSizeKb(0), 0u);
  EXPECT_EQ(EstimatedSizeKb(1), 1u);
  EXPECT_EQ(EstimatedSizeKb(2048), 2u);
  EXPECT_EQ(EstimatedSizeKb(2049), 3u);
  EXPECT_EQ(EstimatedSizeKb(~0ull), 0xFFFFFFFFu);
  // The entry's commands are read back by the uninstaller's own parser.
  std::vector<std::wstring> args = SplitCommandLine(QuietUninstallCommand(L"C:\\Q R\\Desinstalar.exe"));
  // Four arguments show that the quotes kept the path with its space in one piece.
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], L"C:\\Q R\\Desinstalar.exe");
  // The first argument is the program itself, which the option parser does not expect.
  args.erase(args.begin());
  const ParsedOptions parsed = ParseSetupOptions(args);
  EXPECT_TRUE(parsed.error.empty());
  EXPECT_TRUE(parsed.options.uninstall);
  EXPECT_EQ(parsed.options.mode, SetupMode::VerySilent);
  EXPECT_TRUE(parsed.options.suppressMsgBoxes);
}

TEST(UninstallPlan, SecondPhaseSwitch) {
  // Chosen to strain the written form: the largest 64-bit number, and a path with a comma and a
  // space. Only the first three commas part the fields; the rest belongs to the path.
  const SecondPhaseArgs args{0x1A4, 7, 18446744073709551615ull, L"C:\\Q, R\\Desinstalar.exe"};
  SetupOptions options;
  options.mode = SetupMode::Silent;
  options.suppressMsgBoxes = true;
  const std::wstring line =
      SecondPhaseCommandLine(L"C:\\Users\\Zé\\Temp\\qrl3\\Desinstalar.exe", options, L"C:\\Logs\\un inst.log", args);
  std::vector<std::wstring> split = SplitCommandLine(line);
  ASSERT_FALSE(split.empty());
  EXPECT_EQ(split[0], L"C:\\Users\\Zé\\Temp\\qrl3\\Desinstalar.exe");
  split.erase(split.begin());
  const ParsedOptions parsed = ParseSetupOptions(split);
  // The parser carries the switch as text; ParseSecondPhase takes it apart later, so both steps
  // are checked here.
  ASSERT_TRUE(parsed.error.empty()) << TextToUtf8(parsed.error);
  EXPECT_TRUE(parsed.options.uninstall);
  EXPECT_EQ(parsed.options.mode, SetupMode::Silent);
  EXPECT_TRUE(parsed.options.suppressMsgBoxes);
  EXPECT_EQ(parsed.options.logFile, L"C:\\Logs\\un inst.log");
  EXPECT_TRUE(UninstallOptionsError(parsed.options).empty());
  const auto back = ParseSecondPhase(parsed.options.secondPhase);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->original, args.original);
  EXPECT_EQ(back->done, args.done);
  EXPECT_EQ(back->outcome, args.outcome);
  EXPECT_EQ(back->originalPath, args.originalPath);

  // Without a log and in the wizard's mode only the switches that apply.
  EXPECT_EQ(SecondPhaseCommandLine(L"T.exe", SetupOptions{}, L"", {1, 2, 3, L"C:\\Q\\D.exe"}),
            L"\"T.exe\" /UNINSTALL \"/SECONDPHASE=1,2,3,C:\\Q\\D.exe\"");

  // Refused are a missing or empty field, a letter in a number, a third number of 0, a number
  // beyond 64 bits, and a path that is not absolute or contains "..".
  for (const wchar_t* bad : {L"", L"1,2,3", L"1,2,C:\\Q\\D.exe", L"1,2,0,C:\\Q\\D.exe", L"1,x,3,C:\\Q\\D.exe",
                             L",2,3,C:\\Q\\D.exe", L"1,2,3,D.exe", L"1,2,3,C:\\Q\\..\\D.exe",
                             L"1,2,99999999999999999999,C:\\Q\\D.exe"}) {
    SCOPED_TRACE(TextToUtf8(bad));
    EXPECT_FALSE(ParseSecondPhase(bad));
  }
}

// Refusal takes two steps: ParseSetupOptions accepts each of these lines, and
// UninstallOptionsError then names the switch that does not belong. Even the incomplete
// /SECONDPHASE=1,2 passes the first step.
TEST(UninstallPlan, SwitchesThatDoNotApply) {
  const struct {
    std::vector<std::wstring> args;
    const wchar_t* says;  // empty: accepted
  } cases[] = {
      {{L"/UNINSTALL"}, L""},
      {{L"/UNINSTALL", L"/VERYSILENT", L"/LOG"}, L""},
      {{L"/UNINSTALL", L"/DIR=C:\\Q"}, L"/DIR"},
      {{L"/UNINSTALL", L"/COMPONENTS=TXA"}, L"/COMPONENTS"},
      {{L"/UNINSTALL", L"/SECONDPHASE=1,2"}, L"/SECONDPHASE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.args.back()));
    const ParsedOptions parsed = ParseSetupOptions(c.args);
    ASSERT_TRUE(parsed.error.empty());
    const std::wstring error = UninstallOptionsError(parsed.options);
    if (*c.says == 0)
      EXPECT_TRUE(error.empty());
    else
      EXPECT_NE(error.find(c.says), std::wstring::npos) << TextToUtf8(error);
  }
  // The second phase belongs to the uninstaller only.
  const ParsedOptions install = ParseSetupOptions({L"/VERYSILENT", L"/SECONDPHASE=1,2,3,C:\\Q\\D.exe"});
  // Without /UNINSTALL the parser itself refuses the switch, even though its value is well formed.
  EXPECT_NE(install.error.find(L"/SECONDPHASE"), std::wstring::npos);
}

// The command first waits on standard input at "set /p", then tries up to 30 times to remove the
// folder. While the folder still exists, two pings to the local machine make a pause of about a
// second between tries. /s makes cmd strip only the outer quotes, so those around the path to PING
// stay. The folder name is relative, so the command depends on the directory it is started in.
TEST(UninstallPlan, SelfRemovalCommand) {
  EXPECT_EQ(SelfRemovalCommand(L"C:\\Windows\\system32", L"qrl12"),
            L"\"C:\\Windows\\system32\\cmd.exe\" /d /q /v:off /s /c \"set /p qrlwait= & for /l %n in (1,1,30) do "
            L"if exist qrl12\\ rd /s /q qrl12 2>nul & if exist qrl12\\ \"C:\\Windows\\system32\\PING.EXE\" -n 2 "
            L"127.0.0.1 >nul\"");
  // A folder that already ends with a backslash gets no second one; the first 32 characters reach
  // just past "/d".
  EXPECT_EQ(SelfRemovalCommand(L"C:\\Windows\\system32\\", L"qrl0").substr(0, 32), L"\"C:\\Windows\\system32\\cmd.exe\" /d");
  // Nothing that could be read as another command reaches it.
  for (const wchar_t* name : {L"qrl", L"qrl1 & del x", L"qrl1\\..", L"QRL1", L"xqrl1", L"qrl1a", L"qrl12345678901234"}) {
    SCOPED_TRACE(TextToUtf8(name));
    // The name has to be "qrl" in small letters followed by digits alone, and not too many of
    // them. Anything else gives an empty command, which callers must take as nothing to run.
    EXPECT_EQ(SelfRemovalCommand(L"C:\\Windows\\system32", name), L"");
  }
  // In the folder, a percent sign would be expanded by cmd and a quote would end the quoted path,
  // so both give an empty command, as does an empty folder.
  EXPECT_EQ(SelfRemovalCommand(L"C:\\%x%", L"qrl1"), L"");
  EXPECT_EQ(SelfRemovalCommand(L"C:\\\"", L"qrl1"), L"");
  EXPECT_EQ(SelfRemovalCommand(L"", L"qrl1"), L"");
}

// Only a value of the machine refused for want of rights is one this user
// could never undo; it does not keep the entry, yet the code says it stayed.
TEST(UninstallPlan, WhatOnlyAnAdministratorMayUndoAndTheExitCode) {
  const struct {
    RegistryRoot root;
    unsigned long error;
    bool needsAdministrator;
  } refusals[] = {
      {RegistryRoot::LocalMachine, 5, true},    // access denied
      {RegistryRoot::CurrentUser, 5, false},    // the user's own: a real failure
      {RegistryRoot::LocalMachine, 1018, false},  // a key marked for deletion
      {RegistryRoot::LocalMachine, 0, false},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.error);
    // Both conditions must hold: the machine's root and error 5. The same error under the user's
    // own root counts as an ordinary failure.
    EXPECT_EQ(NeedsAdministrator(r.root, r.error), r.needsAdministrator);
  }
  // The first argument, a real failure, outweighs the second: with both set the result is
  // InstallError, and MachineValuesLeft appears only when nothing else went wrong.
  EXPECT_EQ(UninstallExitCode(false, false), ExitCode::Installed);
  EXPECT_EQ(UninstallExitCode(false, true), ExitCode::MachineValuesLeft);
  EXPECT_EQ(UninstallExitCode(true, false), ExitCode::InstallError);
  EXPECT_EQ(UninstallExitCode(true, true), ExitCode::InstallError);
  // The number is fixed here because whoever starts the uninstaller sees the number, not the name.
  EXPECT_EQ(ToInt(ExitCode::MachineValuesLeft), 10);
}

}  // namespace
}  // namespace qrl
