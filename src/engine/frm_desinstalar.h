// The uninstaller's progress form: the thing being undone and a progress
// bar, painted like the installation stages. It runs the removal from a timer
// once shown; the work cannot be interrupted.
#pragma once

#include "components/qz_msg_dlg.h"
#include "core/install_record.h"
#include "engine/stage_form.h"
#include "engine/undo_installation.h"
#include "ui/controls/label.h"
#include "ui/controls/progress_bar.h"
#include "ui/timer.h"

namespace qrl {

class TFrmDesinstalar : public StageForm {
 public:
  explicit TFrmDesinstalar(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmDesinstalar"; }

  // Undoes the installation: shown, from the timer with the progress on
  // show; quiet, at once without a window.
  UndoReport Remove(const InstallRecord& record, bool quiet);

  ui::Label* LabAcao = nullptr;
  ui::Label* LabArquivo = nullptr;
  ui::ProgressBar* NGauge1 = nullptr;
  ui::Timer* Timer1 = nullptr;
  TQzMsgDlg* MsgDlg1 = nullptr;

 private:
  void FormCreate(ui::Component* sender) override;
  void FormShow(ui::Component* sender) override;
  void Timer1Timer(ui::Component* sender);
  // Closed only by the work's end: half-undone changes would be worse than either end.
  void FormCloseQuery(ui::Component* sender, bool& canClose);
  UndoCallbacks Callbacks();

  const InstallRecord* record_ = nullptr;
  UndoReport report_;
  bool working_ = false;
};

extern TFrmDesinstalar* FrmDesinstalar;

}  // namespace qrl
