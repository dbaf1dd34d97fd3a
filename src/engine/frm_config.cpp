/*
 * Rewrites the package sources, compiles the library and registers it in the IDE. The shown form
 * starts from a timer tick and RunQuietly starts at once; both go through RunStage, which resets
 * the results, runs RunConfiguration behind catch handlers, saves the recorder and then reports.
 * The steps communicate through ConfigOk, the output folder fields and the shared setup state: a
 * step that fails clears ConfigOk and sets Outcome, and the later steps check the flag before they
 * start. The output folders must be read before compiling and registering, because Dirs() hands
 * out the fields as they stand.
 */
#include "engine/frm_config.h"

#include <windows.h>

#include <functional>

#include "components/delay.h"
#include "core/compile_command.h"
#include "core/encoding.h"
#include "core/manual_guide.h"
#include "core/message_markup.h"
#include "core/text_functions.h"
#include "core/wizard_rules.h"
#include "engine/frm_inst_manual.h"
#include "engine/install_recorder.h"
#include "session/setup_state.h"
#include "ui/application.h"
#include "ui/file_io.h"
#include "ui/gdi/font.h"
#include "ui/log_file.h"
#include "ui/string_table.h"

namespace qrl {

TFrmConfig* FrmConfig = nullptr;

namespace {

// Changes the bold bit alone, so a label that is also italic or underlined keeps those styles.
void SetBold(ui::Label* label, bool bold) {
  ui::Font& font = label->GetFont();
  font.SetStyle(bold ? static_cast<ui::FontStyles>(font.GetStyle() | ui::fsBold)
                     : static_cast<ui::FontStyles>(font.GetStyle() & ~ui::fsBold));
}

}  // namespace

TFrmConfig::TFrmConfig(ui::Component* owner) : StageForm(owner) {
  RegisterHandler(L"Timer1Timer", &TFrmConfig::Timer1Timer);
  BindField(L"Label1", &Label1);
  BindField(L"Label2", &Label2);
  BindField(L"Label3", &Label3);
  BindField(L"LabStep1", &LabStep1);
  BindField(L"LabStep2", &LabStep2);
  BindField(L"LabStep3", &LabStep3);
  BindField(L"Timer1", &Timer1);
  BindField(L"MsgDlg1", &MsgDlg1);
  BindField(L"RegMan", &RegMan);
  BindField(L"RegManEnv", &RegManEnv);
  BindField(L"RegManCodGear", &RegManCodGear);
  BindField(L"RegManCG_12", &RegManCG_12);
  BindField(L"RegMan_Embarcadero", &RegMan_Embarcadero);
  // Comes after the handler and the fields are registered by name: FormCreate uses the labels
  // without a null check, so the pointers must be filled by the time it runs.
  LoadForm(L"TFrmConfig");
}

void TFrmConfig::FormCreate(ui::Component*) {
  LabStep1->SetCaption(L"");
  LabStep2->SetCaption(L"");
  LabStep3->SetCaption(L"");
  SetClientSize(580, 400);
}

// The work waits for the timer's tick instead of running inside the show event.
void TFrmConfig::FormShow(ui::Component*) { Timer1->SetEnabled(true); }

// Built afresh from the setup state at every call, so a step works with the state as it is then. A
// list that was never set becomes an empty one.
InstallChoice TFrmConfig::Choice() const {
  const SetupState& state = GetSetupState();
  InstallChoice choice;
  choice.version = state.IdeVersion;
  choice.installDir = state.InstallDir;
  choice.ideRootDir = state.IdeRootDir;
  choice.hasSources = state.HasSources;
  choice.unitFiles = state.UnitFiles.value_or(std::vector<std::wstring>{});
  choice.componentNames = state.ComponentNames.value_or(std::vector<std::wstring>{});
  choice.paletteNames = state.PaletteNames.value_or(std::vector<std::wstring>{});
  choice.isChecked = [](int entry) { return IsComponentChecked(entry); };
  choice.recorder = &Recorder();
  return choice;
}

// The values go in by position, so their order must follow the members of StageRegistry. All five
// pointers are dereferenced here and must be bound.
StageRegistry TFrmConfig::Registry() const {
  return {*RegMan, *RegManEnv, *RegManCodGear, *RegManCG_12, *RegMan_Embarcadero};
}

void TFrmConfig::Timer1Timer(ui::Component*) {
  // Switched off before the work starts: StepDone processes messages while the stage runs, and a
  // further tick would start it a second time.
  Timer1->SetEnabled(false);
  quiet_ = false;
  RunStage();
  Close();
}

void TFrmConfig::RunQuietly() {
  quiet_ = true;
  RunStage();
}

void TFrmConfig::RunStage() {
  // This reference is shared with the steps, which fetch the same state themselves and write their
  // exit code into it.
  SetupState& state = GetSetupState();
  ConfigOk = true;
  PathFolderAdded.clear();
  Win64Compiled = false;
  Win64FailedLog.clear();
  // Set by the step that fails, else success at the end.
  state.Outcome = ExitCode::InstallError;
  try {
    RunConfiguration();
  } catch (const std::exception& error) {
    // Whatever went wrong, the user gets one message and nothing more runs;
    // the cause is kept for whoever reads the log or the debugger's output.
    ConfigOk = false;
    state.Outcome = ExitCode::InstallError;
    ui::LogError(L"Erro na configuração: " + Utf8ToText(error.what()));
    MsgDlg1->MsgError(ui::ResString(L"UnknownError"));
  } catch (...) {
    ConfigOk = false;
    state.Outcome = ExitCode::InstallError;
    ui::LogError(L"Erro desconhecido na configuração.");
    MsgDlg1->MsgError(ui::ResString(L"UnknownError"));
  }
  // Saved after a failed run too, since the steps before the failure may already have changed
  // something that must be undoable.
  const bool saved = Recorder().Save();
  if (!quiet_) Hide();
  // Set on every path, success or failure, before the messages below.
  state.SkipQuitConfirm = true;
  if (!saved) {
    // What this stage changed could not be undone: no success is claimed,
    // whatever else went well.
    ui::LogError(L"O registro da instalação não foi gravado depois da configuração.");
    // A step that failed with its own code keeps it: after a failed compilation Outcome stays
    // CompileFailed. The message below follows the same idea and appears only when no step has
    // reported a failure yet.
    if (ConfigOk || state.Outcome == ExitCode::Installed) state.Outcome = ExitCode::InstallError;
    if (ConfigOk)
      MsgDlg1->MsgError(FillPlaceholders(ui::ResString(L"RecordSaveError"), {AsBoxText(state.InstallDir)}));
    ConfigOk = false;
  }
  if (ConfigOk) {
    // Installed for Win32; a failed Win64 compilation is a compilation that
    // failed, for whoever reads the exit code.
    const bool win64Failed = !Win64FailedLog.empty();
    state.Outcome = win64Failed ? ExitCode::CompileFailed : ExitCode::Installed;
    std::wstring text = win64Failed
                            ? FillPlaceholders(ui::ResString(L"Win64CompileFailed"), {AsBoxText(Win64FailedLog)})
                            : ui::ResString(L"InstallSuccess");
    if (!PathFolderAdded.empty())
      text += L"|" + FillPlaceholders(ui::ResString(L"PathFolderAdded"), {PathFolderAdded});
    if (win64Failed)
      MsgDlg1->MsgWarning(text);
    else
      MsgDlg1->MsgInformation(text);
  }
}

// While the stage holds the thread no paint message is handled, so the queue is emptied here to
// make the new mark visible. Other handlers can therefore run between two steps.
void TFrmConfig::StepDone(ui::Label* mark, ui::Label* line, ui::Label* next) {
  if (quiet_) return;
  mark->SetCaption(ui::ResString(L"StepDone"));
  SetBold(line, false);
  if (next) SetBold(next, true);
  ui::GetApplication().ProcessMessages();
}

// ConfigOk is first tested before the compilation, so a package source that could not be written
// means that nothing is compiled or registered.
void TFrmConfig::RunConfiguration() {
  const int v = GetSetupState().IdeVersion;
  WriteRuntimePackage();
  // The design package is optional: without its source in the installation folder the step is
  // passed over and does not count as a failure.
  if (ui::FileExists(JoinPath(GetSetupState().InstallDir, PackageSourceFile(v, PackageKind::Design))))
    WriteDesignPackage();
  const OutputDirs dirs = ReadOutputDirs(Choice(), Registry());
  DplOutputDir = dirs.dplOutputDir;
  DcpOutputDir = dirs.dcpOutputDir;
  if (OutputDirRoutineFor(v) != OutputDirRoutine::None) FillCompilerConfigs();
  StepDone(LabStep1, Label1, Label2);

  if (ConfigOk) {
    CompileLibrary();
    // Runs only after a good Win32 compilation and never clears ConfigOk, so registration follows
    // whatever its result.
    if (ConfigOk) CompileLibraryWin64();
    StepDone(LabStep2, Label2, Label3);
    if (!quiet_) Delay(1000);  // so that a person sees the mark
  }
  if (ConfigOk) {
    RegisterInIde();
    StepDone(LabStep3, Label3, nullptr);
    if (!quiet_) Delay(1000);
  }
}

void TFrmConfig::WriteRuntimePackage() {
  // The qrl:: prefix is required, here and in the methods below: inside the class the plain name
  // means the method itself and hides the free function.
  if (qrl::WriteRuntimePackage(Choice())) return;
  MsgDlg1->MsgError(ui::ResString(L"PackageSourceError"));
  ConfigOk = false;
  GetSetupState().Outcome = ExitCode::InstallError;
}

void TFrmConfig::WriteDesignPackage() {
  if (qrl::WriteDesignPackage(Choice())) return;
  MsgDlg1->MsgError(ui::ResString(L"PackageSourceError"));
  ConfigOk = false;
  GetSetupState().Outcome = ExitCode::InstallError;
}

void TFrmConfig::FillCompilerConfigs() { qrl::FillCompilerConfigs(Choice(), Dirs()); }

void TFrmConfig::CompileLibrary() {
  // The pauses only let a person watch the steps; nothing waits on them.
  std::function<void(int)> pause;
  // Left empty in a quiet run, which stands for no pauses.
  if (!quiet_) pause = [](int ms) { Delay(static_cast<unsigned long>(ms)); };
  if (qrl::CompileLibrary(Choice(), Dirs(), pause)) return;
  ConfigOk = false;
  SetupState& state = GetSetupState();
  state.Outcome = ExitCode::CompileFailed;
  if (state.Options.Unattended()) {
    // Nobody is there to read the guide on screen: it goes to the log.
    std::wstring guide;
    // The line break goes in front of each line, so the guide starts on a line of its own below
    // the sentence that introduces it.
    for (const std::wstring& line :
         FillGuide(GuideLines(GuideTextFor(state.IdeVersion)), state.IdeVersion, state.InstallDir))
      guide += L"\r\n" + line;
    ui::LogError(L"A compilação falhou; os arquivos estão no destino. Instalação manual:" + guide);
    return;
  }
  Hide();
  MsgDlg1->MsgWarning(ui::ResString(L"ManualInstallWarning"));
  // Returns once the guide is closed; RunStage then still saves the recorder, and shows no success
  // message because ConfigOk is false.
  if (FrmInstManual) FrmInstManual->ShowModal();
}

void TFrmConfig::CompileLibraryWin64() {
  const std::optional<OutputDirs> dirs64 = ReadWin64OutputDirs(Choice(), Registry());
  // No Win64 folders means there is nothing to compile: Win64Compiled stays false and the log
  // stays empty, so RunStage does not take it for a failure.
  if (!dirs64) return;
  Win64Compiled = qrl::CompileLibraryWin64(Choice(), *dirs64);
  if (!Win64Compiled) Win64FailedLog = Win64CompilerLog(Choice());
}

void TFrmConfig::RegisterInIde() {
  SetupState& state = GetSetupState();
  // The order matters: Win64 is registered only after the Win32 registration succeeded, and only
  // if its package was compiled in this run.
  if (!qrl::RegisterInIde(Choice(), Dirs(), Registry()) || (Win64Compiled && !RegisterWin64(Choice(), Registry()))) {
    ConfigOk = false;
    state.Outcome = ExitCode::InstallError;
    ui::LogError(L"O registro no Delphi não foi completado.");
    MsgDlg1->MsgError(ui::ResString(L"RegistrationError"));
    return;
  }
  const PathAddition path = AddPackageFolderToPath(Choice(), Dirs(), Registry());
  if (path.added) PathFolderAdded = path.folder;
  // The IDE entries are already written at this point and are not taken back here; the stage still
  // ends as failed.
  if (path.failed) {
    ConfigOk = false;
    state.Outcome = ExitCode::InstallError;
    MsgDlg1->MsgError(FillPlaceholders(ui::ResString(L"PathFolderNotAdded"), {AsBoxText(path.folder)}));
  }
}

}  // namespace qrl
