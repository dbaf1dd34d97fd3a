/*
 * Turns a command line into checked options without acting on them. SplitCommandLine yields the
 * arguments, and ParseSetupOptions, which expects them without the program's name, matches each
 * against the switch table and fills the options or records an error. The folder and component
 * values are only stored there; CheckDirSwitch and ChooseComponents judge them later, the latter
 * against the descriptor's names.
 */
#include "core/setup_options.h"

#include <algorithm>

#include "core/ordinal_case.h"
#include "core/text_functions.h"
#include "core/wizard_rules.h"

namespace qrl {

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> args;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= line.size()) break;
    std::wstring arg;
    // Quotes may open and close in mid-argument: /DIR="C:\A B" becomes the one argument /DIR=C:\A
    // B. An unclosed quote runs to the end of the line.
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const wchar_t c = line[i];
      if (c == L'"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
          arg += L'"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (!quoted && (c == L' ' || c == L'\t')) {
        break;
      } else {
        arg += c;
      }
    }
    // Pushed even when empty, so a bare pair of quotes counts as an argument.
    args.push_back(std::move(arg));
  }
  return args;
}

namespace {

// One value per meaning, not per spelling: "?" and "HELP" share Help, so giving both counts as a
// repetition.
enum class Switch { Silent, VerySilent, SuppressMsgBoxes, Dir, Components, Log, Help, Uninstall, SecondPhase };

struct SwitchInfo {
  const wchar_t* name;
  Switch which;
  bool takesValue;     // a value after "=" is allowed
  bool needsValue;     // and required
};

// LOG is the one switch whose value is optional; "/LOG=" with nothing after it reads the same as
// "/LOG".
constexpr SwitchInfo kSwitches[] = {
    {L"SILENT", Switch::Silent, false, false},
    {L"VERYSILENT", Switch::VerySilent, false, false},
    {L"SUPPRESSMSGBOXES", Switch::SuppressMsgBoxes, false, false},
    {L"DIR", Switch::Dir, true, true},
    {L"COMPONENTS", Switch::Components, true, true},
    {L"LOG", Switch::Log, true, false},
    {L"?", Switch::Help, false, false},
    {L"HELP", Switch::Help, false, false},
    {L"UNINSTALL", Switch::Uninstall, false, false},
    {L"SECONDPHASE", Switch::SecondPhase, true, true},
};

const SwitchInfo* FindSwitch(std::wstring_view name) {
  for (const SwitchInfo& info : kSwitches)
    if (TextEqualsLatin(name, info.name)) return &info;
  return nullptr;
}

std::vector<std::wstring> SplitNames(std::wstring_view value) {
  std::vector<std::wstring> names;
  size_t start = 0;
  // After the last name, start becomes size + 1, which ends the loop. Blank pieces are dropped, so
  // "A, ,B" gives A and B.
  while (start <= value.size()) {
    size_t end = value.find(L',', start);
    if (end == std::wstring_view::npos) end = value.size();
    std::wstring name = TrimText(value.substr(start, end - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

}  // namespace

ParsedOptions ParseSetupOptions(const std::vector<std::wstring>& arguments) {
  ParsedOptions parsed;
  SetupOptions& options = parsed.options;
  // The first fault is the one reported; the rest are still read, so that
  // the mode and the log of a refused command line are known.
  auto refuse = [&parsed](std::wstring text) {
    if (parsed.error.empty()) parsed.error = std::move(text);
  };
  std::vector<Switch> seen;
  for (const std::wstring& arg : arguments) {
    // A lone "/" is refused here as well, so the name below starts inside the argument.
    if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) {
      refuse(L"Parâmetro desconhecido: \"" + arg + L"\".");
      continue;
    }
    const size_t equals = arg.find(L'=');
    // The name lies between the prefix and "=": in "/DIR=C:\X" equals is 4, so three characters
    // from position 1 give "DIR".
    const std::wstring_view name =
        std::wstring_view(arg).substr(1, equals == std::wstring::npos ? std::wstring::npos : equals - 1);
    const SwitchInfo* info = FindSwitch(name);
    if (!info) {
      refuse(L"Parâmetro desconhecido: \"" + arg + L"\".");
      continue;
    }
    // A second one would silently take the place of the first.
    if (std::find(seen.begin(), seen.end(), info->which) != seen.end()) {
      refuse(L"O parâmetro \"" + arg + L"\" foi repetido.");
      continue;
    }
    // Noted before the value is checked, so a switch refused for its value still makes a later one
    // a repetition.
    seen.push_back(info->which);
    const bool hasValue = equals != std::wstring::npos;
    const std::wstring value = hasValue ? arg.substr(equals + 1) : std::wstring();
    if (hasValue && !info->takesValue) {
      refuse(L"O parâmetro \"" + arg + L"\" não aceita um valor.");
      continue;
    }
    if (info->needsValue && value.empty()) {
      refuse(L"O parâmetro \"" + arg + L"\" precisa de um valor depois de \"=\".");
      continue;
    }
    switch (info->which) {
      case Switch::Silent:
        // VERYSILENT wins in either order.
        if (options.mode != SetupMode::VerySilent) options.mode = SetupMode::Silent;
        break;
      case Switch::VerySilent: options.mode = SetupMode::VerySilent; break;
      case Switch::SuppressMsgBoxes: options.suppressMsgBoxes = true; break;
      case Switch::Help: options.help = true; break;
      case Switch::Uninstall: options.uninstall = true; break;
      case Switch::Dir: options.dir = value; break;
      case Switch::SecondPhase: options.secondPhase = value; break;
      case Switch::Components: {
        std::vector<std::wstring> names = SplitNames(value);
        if (names.empty()) {
          refuse(L"O parâmetro \"" + arg + L"\" não indica nenhum componente.");
          // Continues with the next argument and leaves components unset, so an empty list is
          // never taken for a choice.
          continue;
        }
        options.components = std::move(names);
        break;
      }
      case Switch::Log:
        options.log = true;
        options.logFile = value;
        break;
    }
  }
  // Tested after the loop because /UNINSTALL may come after /SECONDPHASE.
  if (!options.secondPhase.empty() && !options.uninstall)
    refuse(L"O parâmetro /SECONDPHASE só se aplica à desinstalação.");
  return parsed;
}

std::wstring CheckDirSwitch(std::wstring_view value) {
  // Programs that quote arguments the C runtime's way double the backslashes
  // before a closing quote ("C:\QRL\\"): trailing backslashes all go.
  std::wstring dir(value);
  while (dir.size() > 3 && dir.back() == L'\\') dir.pop_back();
  if (!IsAcceptableInstallDir(dir)) return {};
  if (dir.size() == 3) return dir;  // a drive's root keeps its backslash
  if (dir.back() == L'\\') return {};
  return dir;
}

ComponentChoice ChooseComponents(const std::vector<std::wstring>& requested,
                                 const std::vector<std::wstring>& componentNames) {
  ComponentChoice choice;
  // One flag per descriptor entry, in the same order, so callers can use the index for both lists.
  choice.chosen.assign(componentNames.size(), false);
  for (const std::wstring& name : requested) {
    bool found = false;
    for (size_t i = 0; i < componentNames.size(); ++i) {
      // The scan goes on after a match so that entries sharing a name are all chosen.
      if (TextEquals(name, componentNames[i])) {
        choice.chosen[i] = true;
        found = true;
      }
    }
    if (!found) choice.unknown.push_back(name);
  }
  return choice;
}

bool SameFolder(std::wstring_view a, std::wstring_view b) {
  auto trim = [](std::wstring_view path) {
    while (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    return path;
  };
  // All trailing backslashes are ignored, so "C:\" equals "C:". The text alone is compared;
  // relative parts or links are not resolved.
  return EqualsOrdinalNoCase(trim(a), trim(b));
}

}  // namespace qrl
