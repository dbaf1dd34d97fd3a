// The copy stage: extracts the archive into a work folder of its own and
// copies the chosen components' files, the package sources and the help file
// into the installation folder, with the file and a progress bar on show.
// Its modal result (OK or Cancel) tells the wizard whether to go on.
#pragma once

#include <string>

#include "engine/copy_stage.h"
#include "engine/progress_stage_form.h"

namespace qrl {

class TFrmCopiar : public ProgressStageForm {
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

 private:
  void FormShow(ui::Component* sender) override;
  void Timer1Timer(ui::Component* sender) override;
  void BtnCancelarClick(ui::Component* sender);
  // The job as the wizard left it, reporting to this form (or, quiet, to
  // nothing).
  CopyJob MakeJob(bool quiet = false);
  ui::ModalResult RunStage(bool quiet);
};

extern TFrmCopiar* FrmCopiar;

}  // namespace qrl
