#include "setup/unattended_install.h"

#include <windows.h>

#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "components/qz_msg_dlg.h"
#include "core/ide_versions.h"
#include "core/log_format.h"
#include "core/message_markup.h"
#include "core/setup_options.h"
#include "core/text_functions.h"
#include "core/wizard_rules.h"
#include "session/earlier_install.h"
#include "setup/frm_main.h"
#include "session/setup_state.h"
#include "ui/application.h"
#include "ui/console_output.h"
#include "ui/file_io.h"
#include "ui/log_file.h"
#include "ui/string_table.h"

namespace qrl {

namespace {

std::wstring Text(const wchar_t* key, const std::vector<std::wstring>& args = {}) {
  return FillPlaceholders(ui::ResString(key), args);
}

std::wstring KindOf(TMsgDlgType type) {
  switch (type) {
    case mtError: return L"erro";
    case mtWarning: return L"aviso";
    case mtConfirmation: return L"pergunta";
    default: return L"informação";
  }
}

// Whether a box is shown: only by a person's run, or errors in /SILENT.
bool ShowsBox(const SetupOptions& options, TMsgDlgType type) {
  if (!options.Unattended()) return true;
  if (options.mode == SetupMode::VerySilent || options.suppressMsgBoxes) return false;
  return type == mtError;
}

void AnswerBoxes() {
  SetMsgDlgAnswerer([](TMsgDlgType type, const std::wstring& text, int defaultResult) -> std::optional<int> {
    const SetupOptions& options = GetSetupState().Options;
    const bool shown = ShowsBox(options, type);
    ui::Log(L"Mensagem (" + KindOf(type) + (shown ? L"" : L", resposta padrão") + L"): " +
            PlainMessageText(text));
    if (shown) return std::nullopt;
    return defaultResult;
  });
  // The framework's own error box (an unpacking that failed) follows suit.
  ui::GetApplication().ShowErrorBox = [](const std::wstring& text, const std::wstring& title) {
    ui::LogError(text);
    if (ShowsBox(GetSetupState().Options, mtError))
      ::MessageBoxW(::GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
  };
}

// A fault of the command line, or the help: to the console when there is
// one, to the log, and in a box unless the run wants none. The message's
// values (switches, paths, names) are the user's own and are never read as
// line breaks or style tags.
void Report(const wchar_t* key, const std::vector<std::wstring>& values, TMsgDlgType type,
            const std::wstring& title = {}) {
  const std::wstring message = ui::ResString(key);
  const std::wstring plain = FillPlaceholders(PlainMessageText(message), values);
  ui::WriteToConsole(plain + L"\r\n");
  ui::Log(plain);
  if (!ShowsBox(GetSetupState().Options, type)) return;
  std::vector<std::wstring> shown;
  for (const std::wstring& value : values) shown.push_back(AsBoxText(value));
  TQzMsgDlg box(nullptr);  // this scope owns it
  box.SetText(FillPlaceholders(message, shown));
  box.SetMessageType(type);
  box.SetButtons(MsgButtons({mbOK}));
  box.SetTitle(title);  // empty: the title of the box's kind
  // Already logged: the box is shown without being answered for.
  SetMsgDlgAnswerer(nullptr);
  box.Execute();
  AnswerBoxes();
}

std::wstring JoinNames(const std::vector<std::wstring>& names) {
  std::wstring out;
  for (const std::wstring& name : names) out += (out.empty() ? L"" : L", ") + name;
  return out;
}

std::wstring ModeName(SetupMode mode) {
  switch (mode) {
    case SetupMode::Silent: return L"/SILENT";
    case SetupMode::VerySilent: return L"/VERYSILENT";
    default: return L"assistente";
  }
}

}  // namespace

std::optional<ExitCode> StartFromCommandLine() {
  std::vector<std::wstring> args = SplitCommandLine(::GetCommandLineW());
  if (!args.empty()) args.erase(args.begin());  // the program itself
  const ParsedOptions parsed = ParseSetupOptions(args);
  SetupState& state = GetSetupState();
  state.Options = parsed.options;
  const SetupOptions& options = state.Options;
  if (options.Unattended() || options.log) ui::SetupLog().Enable();
  AnswerBoxes();
  ui::Log(std::wstring(options.uninstall ? L"QRL Library - desinstalação" : L"QRL Library - instalação") +
          L"; linha de comando: " + std::wstring(::GetCommandLineW()));

  if (options.log && !options.logFile.empty()) {
    // Taken from the folder the program was started in, once: the
    // uninstaller goes on from the temporary folder, where a relative name
    // would start a second log.
    const std::wstring full = ui::FullPathOf(options.logFile);
    if (!full.empty()) state.Options.logFile = full;
    unsigned long error = 0;
    // The uninstaller's second run goes on with its first run's log.
    if (!ui::SetupLog().Open(options.logFile, &error, !options.secondPhase.empty())) {
      Report(L"LogNotCreated", {options.logFile, WideDecimal(error)}, mtError);
      return ExitCode::BadSwitch;
    }
  }
  if (!parsed.error.empty()) {
    Report(L"BadSwitch", {parsed.error}, mtError);
    return ExitCode::BadSwitch;
  }
  if (options.dir && CheckDirSwitch(*options.dir).empty()) {
    Report(L"DirRefused", {*options.dir}, mtError);
    return ExitCode::BadSwitch;
  }
  if (options.help) {
    Report(L"HelpText", {}, mtInformation, ui::ResString(L"HelpTitle"));
    return ExitCode::Installed;
  }
  ui::Log(L"Modo: " + ModeName(options.mode) + (options.suppressMsgBoxes ? L", sem mensagens." : L"."));
  return std::nullopt;
}

void OpenDefaultLog() {
  ui::LogFile& log = ui::SetupLog();
  if (!log.Enabled() || log.IsOpen()) return;
  const std::wstring temp = TempDir();
  if (temp.empty()) return;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  const std::wstring name = L"qrlsetup-" + WideDecimal(now.wYear, 4) + WideDecimal(now.wMonth, 2) +
                           WideDecimal(now.wDay, 2) + L"-" + WideDecimal(now.wHour, 2) +
                           WideDecimal(now.wMinute, 2) + WideDecimal(now.wSecond, 2) + L"-" +
                           WideDecimal(::GetCurrentProcessId()) + L".log";
  // Without a log file the lines stay in memory: the installation goes on.
  log.Open(JoinPath(temp, name));
}

namespace {

// /COMPONENTS, when given, checked in the wizard's list; false (reported)
// when it names a component this setup does not have.
bool ChooseSwitchComponents() {
  const SetupState& state = GetSetupState();
  if (!state.Options.components) return true;
  const std::vector<std::wstring> names = state.ComponentNames.value_or(std::vector<std::wstring>{});
  const ComponentChoice choice = ChooseComponents(*state.Options.components, names);
  if (!choice.unknown.empty()) {
    Report(L"ComponentsUnknown", {JoinNames(choice.unknown), JoinNames(names)}, mtError);
    return false;
  }
  FrmMain->ChooseComponents(choice.chosen);
  return true;
}

}  // namespace

std::optional<ExitCode> PresetWizard() {
  SetupState& state = GetSetupState();
  const SetupOptions& options = state.Options;
  // A setup that cannot start says so when the wizard shows.
  if (!FrmMain || state.Outcome == ExitCode::CannotStart || !state.ComponentNames) return std::nullopt;
  if (options.dir) {
    const std::wstring dir = ui::StoredFolderForm(CheckDirSwitch(*options.dir));
    if (!state.InstallDirFixed) {
      FrmMain->PresetInstallDir(dir);
      ui::Log(L"Destino dado por /DIR: " + dir);
    } else if (!ui::SameFolderOnDisk(dir, state.InstallDir)) {
      ui::Log(L"/DIR=" + *options.dir + L" não vale: a QRL Library já está instalada em \"" + state.InstallDir + L"\".");
    }
  }
  if (!ChooseSwitchComponents()) {
    state.SkipQuitConfirm = true;
    return ExitCode::BadSwitch;
  }
  return std::nullopt;
}

ExitCode RunUnattendedInstall() {
  SetupState& state = GetSetupState();
  const SetupOptions& options = state.Options;
  // Nobody is asked whether to leave: the run ends when its stages do.
  state.SkipQuitConfirm = true;
  if (!FrmMain) return ExitCode::CannotStart;
  struct RemoveWork {
    ~RemoveWork() { FrmMain->RemoveWorkDir(); }
  } removeWork;
  if (state.Outcome == ExitCode::CannotStart || !FrmMain->RunStartChecks()) return state.Outcome;

  if (options.dir) {
    const std::wstring dir = ui::StoredFolderForm(CheckDirSwitch(*options.dir));
    if (state.InstallDirFixed && !ui::SameFolderOnDisk(dir, state.InstallDir)) {
      Report(L"DirFixed", {state.InstallDir}, mtError);
      return ExitCode::DestinationFixed;
    }
    if (!state.InstallDirFixed) state.InstallDir = dir;
  }
  if (const auto other = OtherVersionInstalledIn(state.InstallDir, state.IdeVersion)) {
    Report(L"DestinationOtherVersion", {state.InstallDir, IdeDisplayName(*other)}, mtError);
    return ExitCode::DestinationTaken;
  }
  if (!ChooseSwitchComponents()) return ExitCode::BadSwitch;
  const std::vector<std::wstring> names = state.ComponentNames.value_or(std::vector<std::wstring>{});
  std::vector<std::wstring> chosen;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (IsComponentChecked(static_cast<int>(i))) chosen.push_back(names[i]);
  ui::Log(L"Destino: " + state.InstallDir);
  ui::Log(L"Componentes: " + JoinNames(chosen));

  state.Outcome = ExitCode::InstallError;
  FrmMain->InstallWithoutWizard();
  return state.Outcome;
}

int FinishRun(ExitCode outcome) {
  const int code = ToInt(outcome);
  const std::wstring key = L"Exit" + WideDecimal(code);
  ui::Log(Text(L"Outcome", {ui::ResString(key), WideDecimal(code)}));
  return code;
}

}  // namespace qrl
