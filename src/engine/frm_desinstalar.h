// The uninstaller's progress form: the thing being undone and a progress
// bar, painted like the installation stages. It runs the removal from a timer
// once shown; the work cannot be interrupted.
#pragma once

#include "core/install_record.h"
#include "engine/progress_stage_form.h"
#include "engine/undo_installation.h"

namespace qrl {

class TFrmDesinstalar : public ProgressStageForm {
 public:
  explicit TFrmDesinstalar(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmDesinstalar"; }

  // Undoes the installation: shown, from the timer with the progress on
  // show; quiet, at once without a window.
  UndoReport Remove(const InstallRecord& record, bool quiet);

 private:
  void Timer1Timer(ui::Component* sender) override;
  // Closed only by the work's end: half-undone changes would be worse than either end.
  void FormCloseQuery(ui::Component* sender, bool& canClose);
  UndoCallbacks Callbacks();

  const InstallRecord* record_ = nullptr;
  UndoReport report_;
  bool working_ = false;
};

extern TFrmDesinstalar* FrmDesinstalar;

}  // namespace qrl
