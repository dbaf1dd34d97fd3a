// The configuration stage: rewrites the package sources and the compiler
// configurations, compiles the library and registers it in the IDE, one
// marked step after the other, then reports and closes. The wizard closes
// after it without the quit question.
#pragma once

#include <string>

#include "components/qz_msg_dlg.h"
#include "components/reg_manager.h"
#include "core/output_dirs.h"
#include "engine/configuration_stage.h"
#include "engine/stage_form.h"
#include "ui/controls/label.h"
#include "ui/timer.h"

namespace qrl {

class TFrmConfig : public StageForm {
 public:
  explicit TFrmConfig(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmConfig"; }

  // The stage without its window, for a setup that shows none: no marks, no
  // pauses, no guide form (its text goes to the log).
  void RunQuietly();

  void RunConfiguration();
  void WriteRuntimePackage();
  void WriteDesignPackage();
  void FillCompilerConfigs();
  void CompileLibrary();
  // XE2 with its 64-bit compiler: the runtime package for Win64 as well. A
  // failure there leaves the Win32 installation going.
  void CompileLibraryWin64();
  void RegisterInIde();

  // Cleared by any failing step; the later steps and the success message
  // need it.
  bool ConfigOk = false;
  // Where the IDE wants compiled packages and their symbol files; empty for
  // Delphi 3 and 4.
  std::wstring DplOutputDir;
  std::wstring DcpOutputDir;
  // The package folder the registration added to the user's PATH; empty
  // when PATH was left as it was.
  std::wstring PathFolderAdded;
  // Whether the runtime package was compiled for Win64, and, when that
  // compilation failed, the 64-bit compiler's log.
  bool Win64Compiled = false;
  std::wstring Win64FailedLog;

  ui::Label* Label1 = nullptr;
  ui::Label* Label2 = nullptr;
  ui::Label* Label3 = nullptr;
  ui::Label* LabStep1 = nullptr;
  ui::Label* LabStep2 = nullptr;
  ui::Label* LabStep3 = nullptr;
  ui::Timer* Timer1 = nullptr;
  TQzMsgDlg* MsgDlg1 = nullptr;
  TQzRegManager* RegMan = nullptr;
  TQzRegManager* RegManEnv = nullptr;
  TQzRegManager* RegManCodGear = nullptr;
  TQzRegManager* RegManCG_12 = nullptr;
  TQzRegManager* RegMan_Embarcadero = nullptr;

 private:
  void FormCreate(ui::Component* sender) override;
  void FormShow(ui::Component* sender) override;
  void Timer1Timer(ui::Component* sender);
  void RunStage();
  // The step's mark set, its line back to regular and the next line bold.
  void StepDone(ui::Label* mark, ui::Label* line, ui::Label* next);
  InstallChoice Choice() const;
  StageRegistry Registry() const;
  OutputDirs Dirs() const { return {DplOutputDir, DcpOutputDir}; }
  bool quiet_ = false;
};

extern TFrmConfig* FrmConfig;

}  // namespace qrl
