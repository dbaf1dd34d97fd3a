// The setup's command line: which mode it runs in and what an unattended
// installation takes from its switches. Switches are written as Windows
// installers write them: "/" or "-", any letter case, a value after "=",
// quoted when it holds blanks ( /DIR="C:\Program Files\QRL" ).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

enum class SetupMode { Wizard, Silent, VerySilent };

struct SetupOptions {
  SetupMode mode = SetupMode::Wizard;
  bool suppressMsgBoxes = false;
  bool help = false;
  bool uninstall = false;
  std::optional<std::wstring> dir;                      // as given; checked by CheckDirSwitch
  std::optional<std::vector<std::wstring>> components;  // names, blanks trimmed, none empty
  // /LOG alone asks for the default log file; /LOG="file" names one.
  bool log = false;
  std::wstring logFile;
  // Set only on the uninstaller's copy in the temporary folder, by the
  // uninstaller that started it (see core/uninstall_plan.h).
  std::wstring secondPhase;

  bool Unattended() const { return mode != SetupMode::Wizard; }
};

struct ParsedOptions {
  SetupOptions options;
  // Empty when the command line is sound; otherwise what is wrong with it,
  // in Portuguese, naming the switch as it was written.
  std::wstring error;
};

// Splits a command line into its arguments. A quote starts or ends a quoted
// run, two quotes inside one stand for a quote; backslashes are always
// themselves, so /DIR="C:\QRL\" keeps its last backslash. The program's own
// name, when included, is the first argument.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// Reads the arguments after the program's name.
ParsedOptions ParseSetupOptions(const std::vector<std::wstring>& arguments);

// The destination a /DIR value names: a full path "X:\..." that the folder
// dialog would accept, without trailing backslashes (but for a drive's
// root). Empty when the value is refused.
std::wstring CheckDirSwitch(std::wstring_view value);

// Which descriptor entries /COMPONENTS chooses: entry i is chosen when its
// name equals one of `requested` (any letter case; every entry of a repeated
// name). `unknown` lists the requested names no entry has.
struct ComponentChoice {
  std::vector<bool> chosen;
  std::vector<std::wstring> unknown;
};
ComponentChoice ChooseComponents(const std::vector<std::wstring>& requested,
                                 const std::vector<std::wstring>& componentNames);

// Whether two folder paths name the same folder: compared without regard to
// letter case and a trailing backslash.
bool SameFolder(std::wstring_view a, std::wstring_view b);

}  // namespace qrl
