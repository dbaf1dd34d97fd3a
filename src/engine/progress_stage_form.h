// What the two progress forms share, the copy stage's and the uninstaller's:
// the action and file labels, the progress bar, the timer that starts the
// work once the form shows, and the message box, with the handlers their
// form files name for them.
#pragma once

#include "components/qz_msg_dlg.h"
#include "engine/stage_form.h"
#include "ui/controls/label.h"
#include "ui/controls/progress_bar.h"
#include "ui/timer.h"

namespace qrl {

class ProgressStageForm : public StageForm {
 public:
  explicit ProgressStageForm(ui::Component* owner);

  QRL_FORM_FIELD(ui::Label, LabAcao);
  QRL_FORM_FIELD(ui::Label, LabArquivo);
  QRL_FORM_FIELD(ui::ProgressBar, NGauge1);
  QRL_FORM_FIELD(ui::Timer, Timer1);
  QRL_FORM_FIELD(TQzMsgDlg, MsgDlg1);

 protected:
  // The width a file's path is shortened to: the label is wider, but the
  // path is kept short enough to read at a glance.
  static constexpr int kPathWidth = 364;

  // The bar at its start and no file shown.
  void FormCreate(ui::Component* sender) override;
  // Arms the timer; the work runs at its first tick.
  void FormShow(ui::Component* sender) override;
  virtual void Timer1Timer(ui::Component* sender) = 0;
};

}  // namespace qrl
