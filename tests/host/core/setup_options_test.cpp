/*
 * Checks the way from a raw command line to the choices of the setup. SplitCommandLine cuts the
 * line into arguments, ParseSetupOptions turns them into options plus an error text that is empty
 * on success, and CheckDirSwitch and ChooseComponents test the folder and the component names
 * against what is allowed. SameFolder compares two folder paths. The parser itself does not judge
 * whether a folder is acceptable.
 */
#include "core/setup_options.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

using Args = std::vector<std::wstring>;

// Quotes only switch grouping on and off and may open in the middle of an argument. Inside them a
// doubled quote stands for one, so "say ""hi""" gives say "hi", and an unclosed quote runs to the
// end of the line. Under the C runtime's rules the \" in /DIR="C:\QRL\" would be a literal quote
// and /SILENT would become part of the folder.
TEST(SplitCommandLine, QuotesGroupBlanksAndBackslashesStayThemselves) {
  struct Case {
    const wchar_t* line;
    Args args;
  };
  const Case cases[] = {
      {L"", {}},
      {L"   ", {}},
      {L"setup.exe", {L"setup.exe"}},
      {L"\"C:\\Program Files\\setup.exe\" /SILENT", {L"C:\\Program Files\\setup.exe", L"/SILENT"}},
      {L"setup /DIR=\"C:\\Program Files\\QRL\"", {L"setup", L"/DIR=C:\\Program Files\\QRL"}},
      // The trailing backslash before the closing quote is kept (a path, not an escape).
      {L"setup /DIR=\"C:\\QRL\\\" /SILENT", {L"setup", L"/DIR=C:\\QRL\\", L"/SILENT"}},
      {L"setup \"/LOG=C:\\a b\\x.log\"", {L"setup", L"/LOG=C:\\a b\\x.log"}},
      {L"setup\t/a  \t /b", {L"setup", L"/a", L"/b"}},
      {L"setup /X=\"say \"\"hi\"\"\"", {L"setup", L"/X=say \"hi\""}},
      {L"setup /DIR=\"C:\\open", {L"setup", L"/DIR=C:\\open"}},
      {L"setup \"\"", {L"setup", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line: " << testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.args);
  }
}

// The component list is split at commas, blanks around a name are dropped and so are empty
// entries: "TFoo, TBar ,," gives two names.
TEST(ParseSetupOptions, NamesInAnyCaseWithSlashOrDash) {
  const ParsedOptions parsed = ParseSetupOptions(
      {L"-verysilent", L"/SuppressMsgBoxes", L"/dir=C:\\QRL", L"-Components=TFoo, TBar ,,",
       L"/LOG=C:\\logs\\qrl.log"});
  ASSERT_EQ(parsed.error, L"");
  const SetupOptions& o = parsed.options;
  EXPECT_EQ(o.mode, SetupMode::VerySilent);
  EXPECT_TRUE(o.Unattended());
  EXPECT_TRUE(o.suppressMsgBoxes);
  EXPECT_EQ(o.dir, L"C:\\QRL");
  // `components` is optional, so a line without the switch differs from one that names components;
  // the value must be there before it is dereferenced.
  ASSERT_TRUE(o.components.has_value());
  EXPECT_EQ(*o.components, (Args{L"TFoo", L"TBar"}));
  EXPECT_TRUE(o.log);
  EXPECT_EQ(o.logFile, L"C:\\logs\\qrl.log");
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.uninstall);
}

// /SILENT and /VERYSILENT are different switches and may stand together, while repeating one of
// them is an error, as the next test shows.
TEST(ParseSetupOptions, ModesAndFlags) {
  struct Case {
    Args args;
    SetupMode mode;
    bool help, uninstall, log;
  };
  const Case cases[] = {
      {{}, SetupMode::Wizard, false, false, false},
      {{L"/SILENT"}, SetupMode::Silent, false, false, false},
      // The quieter of the two wins, in either order.
      {{L"/VERYSILENT", L"/SILENT"}, SetupMode::VerySilent, false, false, false},
      {{L"/SILENT", L"/VERYSILENT"}, SetupMode::VerySilent, false, false, false},
      {{L"/?"}, SetupMode::Wizard, true, false, false},
      {{L"-help"}, SetupMode::Wizard, true, false, false},
      {{L"/UNINSTALL", L"/SILENT"}, SetupMode::Silent, false, true, false},
      // /LOG alone asks for the default log file.
      {{L"/LOG"}, SetupMode::Wizard, false, false, true},
      {{L"/LOG="}, SetupMode::Wizard, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "args: " << testing::PrintToString(c.args));
    const ParsedOptions parsed = ParseSetupOptions(c.args);
    ASSERT_EQ(parsed.error, L"");
    EXPECT_EQ(parsed.options.mode, c.mode);
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.uninstall, c.uninstall);
    EXPECT_EQ(parsed.options.log, c.log);
    // Without a file name `log` alone carries the request, so a caller has to look at both fields.
    EXPECT_EQ(parsed.options.logFile, L"");
  }
}

// In each row the switch at fault is the last argument, because the check below looks for
// args.back() in the message. /SILENT with /VERYSILENT is allowed, so it is the third switch,
// "-silent", that fails as a repeat. /? and /HELP count as one switch given twice.
TEST(ParseSetupOptions, BadSwitchesAreRefusedNamingThemselves) {
  const Args bad[] = {
      {L"/NORESTART"},             // unknown
      {L"SILENT"},                 // no "/" or "-"
      {L"/"},                      // no name
      {L"/SILENT=yes"},            // a flag with a value
      {L"/DIR"},                   // needs a value
      {L"/DIR="},                  // an empty value
      {L"/COMPONENTS="},           // naming nothing
      {L"/COMPONENTS= , ,"},       // naming nothing
      {L"/SILENT", L"/Dirx=C:\\"}, // a later unknown one
      // Given twice: the second would silently win.
      {L"/DIR=C:\\A", L"/dir=C:\\B"},
      {L"/COMPONENTS=TA", L"-Components=TB"},
      {L"/LOG", L"/LOG=C:\\x.log"},
      {L"/SILENT", L"/VERYSILENT", L"-silent"},
      {L"/?", L"/HELP"},
  };
  for (const Args& args : bad) {
    SCOPED_TRACE(testing::Message() << "args: " << testing::PrintToString(args));
    const ParsedOptions parsed = ParseSetupOptions(args);
    EXPECT_NE(parsed.error, L"");
    EXPECT_NE(parsed.error.find(args.back()), std::wstring::npos) << "the message names the switch";
  }
}

// Parsing goes on after a fault: the switches behind /NORESTART still take effect, so a caller can
// tell from a refused line whether to show message boxes and where to log. The error keeps the
// first fault although /DIR= is a second one, and a refused value leaves its option unset.
TEST(ParseSetupOptions, ARefusedLineStillTellsItsModeAndLog) {
  const ParsedOptions parsed =
      ParseSetupOptions({L"/VERYSILENT", L"/NORESTART", L"/DIR=", L"/LOG=C:\\x.log", L"/SUPPRESSMSGBOXES"});
  EXPECT_NE(parsed.error.find(L"/NORESTART"), std::wstring::npos) << "the first fault is reported";
  EXPECT_EQ(parsed.options.mode, SetupMode::VerySilent);
  EXPECT_TRUE(parsed.options.suppressMsgBoxes);
  EXPECT_EQ(parsed.options.logFile, L"C:\\x.log");
  EXPECT_FALSE(parsed.options.dir.has_value());
}

TEST(CheckDirSwitch, AcceptsWhatTheFolderDialogAccepts) {
  struct Case {
    const wchar_t* value;
    const wchar_t* dir;  // empty: refused
  };
  // Trailing backslashes are removed except the one a drive root needs, so "C:\\" becomes "C:\"
  // and not "C:". A doubled backslash is forgiven only at the end; in the middle of a path it is
  // refused, like a part that ends in a dot. The row with two trailing backslashes arises because
  // SplitCommandLine keeps both characters of an escaped backslash.
  const Case cases[] = {
      {L"C:\\QRL", L"C:\\QRL"},
      {L"C:\\QRL\\", L"C:\\QRL"},
      {L"d:\\Program Files\\QRL Library", L"d:\\Program Files\\QRL Library"},
      {L"C:\\", L"C:\\"},
      {L"C:\\\\", L"C:\\"},
      // As a program quoting the C runtime's way passes "C:\QRL\".
      {L"C:\\QRL\\\\", L"C:\\QRL"},
      {L"C:\\Área de trabalho\\QRL", L"C:\\Área de trabalho\\QRL"},
      {L"QRL", L""},                 // relative
      {L"\\QRL", L""},               // no drive
      {L"C:QRL", L""},
      {L"\\\\server\\share\\QRL", L""},
      {L"C:\\a|b", L""},
      {L"C:\\a\\..\\b", L""},
      {L"C:\\a.\\b", L""},
      {L"C:\\a\\\\b", L""},
      {L"C:\\a\"b", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value: " << testing::PrintToString(std::wstring(c.value)));
    EXPECT_EQ(CheckDirSwitch(c.value), c.dir);
  }
}

// `chosen` runs parallel to `names`, one flag per entry, so asking for TQzPanel sets both 0 and 2.
TEST(ChooseComponents, ByNameInAnyCaseEveryEntryOfARepeatedName) {
  const Args names = {L"TQzPanel", L"TQzMsgDlg", L"TQzPanel", L"TQzDriveBox"};
  ComponentChoice choice = ChooseComponents({L"tqzpanel", L"TQZDRIVEBOX"}, names);
  EXPECT_EQ(choice.chosen, (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(choice.unknown.empty());

  choice = ChooseComponents({L"TQzMsgDlg", L"TQzNada", L"Outro"}, names);
  EXPECT_EQ(choice.chosen, (std::vector<bool>{false, true, false, false}));
  // Unknown names come back in the order and spelling given, and do not stop the known ones from
  // being chosen.
  EXPECT_EQ(choice.unknown, (Args{L"TQzNada", L"Outro"}));
}

// Case is ignored for accented letters too, and a folder is not the same as its subfolder.
TEST(SameFolder, IgnoresCaseAndTrailingBackslash) {
  EXPECT_TRUE(SameFolder(L"C:\\Vantora\\QRLComps\\D14", L"c:\\vantora\\qrlcomps\\d14\\"));
  EXPECT_TRUE(SameFolder(L"C:\\Área", L"c:\\área"));
  EXPECT_FALSE(SameFolder(L"C:\\QRL\\D14", L"C:\\QRL\\D15"));
  EXPECT_FALSE(SameFolder(L"C:\\QRL", L"C:\\QRL\\D14"));
}

}  // namespace
}  // namespace qrl
