// The copy stage: extracts the archive into a work folder of its own and
// copies the chosen components' files, the package sources and the help file
// into the installation folder, with the file and a progress bar on show.
// Its modal result (OK or Cancel) tells the wizard whether to go on.
#pragma once

#include <string>

#include "components/qz_msg_dlg.h"
#include "engine/copy_stage.h"
#include "engine/stage_form.h"
#include "ui/controls/label.h"
#include "ui/controls/progress_bar.h"
#include "ui/timer.h"

namespace qrl {

class TFrmCopiar : public StageForm {
 public:
  explicit TFrmCopiar(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmCopiar"; }

  bool CopyFilesByMask(const std::wstring& SourceDir, const std::wstring& DestDir,
                       const std::wstring& Mask);
  bool CopyComponentFile(const std::wstring& SourceDir, const std::wstring& DestDir,
                         const std::wstring& FileName);

  // The stage without its window, for a setup that shows none: no progress,
  // no pauses; messages go where the setup's mode sends them. OK or Cancel,
  // as the form's modal result would be.
  ui::ModalResult RunQuietly();

  // Set by "&Cancelar"; the copy stops before the next file.
  bool CopyCancelled = false;

  ui::Label* LabAcao = nullptr;
  ui::Label* LabArquivo = nullptr;
  ui::ProgressBar* NGauge1 = nullptr;
  ui::Timer* Timer1 = nullptr;
  TQzMsgDlg* MsgDlg1 = nullptr;

 private:
  void FormCreate(ui::Component* sender) override;
  void FormShow(ui::Component* sender) override;
  void Timer1Timer(ui::Component* sender);
  void BtnCancelarClick(ui::Component* sender);
  // The job as the wizard left it, reporting to this form (or, quiet, to
  // nothing).
  CopyJob MakeJob(bool quiet = false);
  ui::ModalResult RunStage(bool quiet);
};

extern TFrmCopiar* FrmCopiar;

}  // namespace qrl
