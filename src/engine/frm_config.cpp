#include "engine/frm_config.h"

#include <windows.h>

#include "components/delay.h"
#include "core/compile_command.h"
#include "core/text_functions.h"
#include "engine/frm_inst_manual.h"
#include "setup/setup_state.h"
#include "ui/application.h"
#include "ui/gdi/font.h"
#include "ui/string_table.h"

namespace qrl {

TFrmConfig* FrmConfig = nullptr;

namespace {

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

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
  LoadForm(L"TFrmConfig");
}

void TFrmConfig::FormCreate(ui::Component*) {
  LabStep1->SetCaption(L"");
  LabStep2->SetCaption(L"");
  LabStep3->SetCaption(L"");
  SetClientSize(580, 400);
}

void TFrmConfig::FormShow(ui::Component*) { Timer1->SetEnabled(true); }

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
  return choice;
}

StageRegistry TFrmConfig::Registry() const {
  return {*RegMan, *RegManEnv, *RegManCodGear, *RegManCG_12, *RegMan_Embarcadero};
}

void TFrmConfig::Timer1Timer(ui::Component*) {
  Timer1->SetEnabled(false);
  ConfigOk = true;
  try {
    RunConfiguration();
  } catch (...) {
    // Whatever went wrong, the user gets one message and nothing more runs.
    ConfigOk = false;
    MsgDlg1->MsgError(ui::ResString(L"UnknownError"));
  }
  Hide();
  GetSetupState().SkipQuitConfirm = true;
  if (ConfigOk) MsgDlg1->MsgInformation(ui::ResString(L"InstallSuccess"));
  Close();
}

void TFrmConfig::StepDone(ui::Label* mark, ui::Label* line, ui::Label* next) {
  mark->SetCaption(ui::ResString(L"StepDone"));
  SetBold(line, false);
  if (next) SetBold(next, true);
  ui::GetApplication().ProcessMessages();
}

void TFrmConfig::RunConfiguration() {
  const int v = GetSetupState().IdeVersion;
  WriteRuntimePackage();
  if (IsFile(JoinPath(GetSetupState().InstallDir, PackageSourceFile(v, PackageKind::Design))))
    WriteDesignPackage();
  const OutputDirs dirs = ReadOutputDirs(Choice(), Registry());
  DplOutputDir = dirs.dplOutputDir;
  DcpOutputDir = dirs.dcpOutputDir;
  if (OutputDirRoutineFor(v) != OutputDirRoutine::None) FillCompilerConfigs();
  StepDone(LabStep1, Label1, Label2);

  if (ConfigOk) {
    CompileLibrary();
    StepDone(LabStep2, Label2, Label3);
    Delay(1000);
  }
  if (ConfigOk) {
    RegisterInIde();
    StepDone(LabStep3, Label3, nullptr);
    Delay(1000);
  }
}

void TFrmConfig::WriteRuntimePackage() {
  if (qrl::WriteRuntimePackage(Choice())) return;
  MsgDlg1->MsgError(ui::ResString(L"PackageSourceError"));
  ConfigOk = false;
}

void TFrmConfig::WriteDesignPackage() {
  if (qrl::WriteDesignPackage(Choice())) return;
  MsgDlg1->MsgError(ui::ResString(L"PackageSourceError"));
  ConfigOk = false;
}

void TFrmConfig::FillCompilerConfigs() { qrl::FillCompilerConfigs(Choice(), Dirs()); }

void TFrmConfig::CompileLibrary() {
  if (qrl::CompileLibrary(Choice(), Dirs(), [](int ms) { Delay(static_cast<unsigned long>(ms)); }))
    return;
  Hide();
  MsgDlg1->MsgWarning(ui::ResString(L"ManualInstallWarning"));
  if (FrmInstManual) FrmInstManual->ShowModal();
  ConfigOk = false;
}

void TFrmConfig::RegisterInIde() { qrl::RegisterInIde(Choice(), Dirs(), Registry()); }

}  // namespace qrl
