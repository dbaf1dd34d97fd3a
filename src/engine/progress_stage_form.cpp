/*
 * Binds the timer's handler by name, resets the bar and file label on creation, and enables the
 * timer only on show.
 */
#include "engine/progress_stage_form.h"

namespace qrl {

ProgressStageForm::ProgressStageForm(ui::Component* owner) : StageForm(owner) {
  RegisterHandler(L"Timer1Timer", &ProgressStageForm::Timer1Timer);
}

void ProgressStageForm::FormCreate(ui::Component*) {
  SetClientSize(580, 400);
  NGauge1->SetPosition(0);
  LabArquivo->SetCaption(L"");
}

void ProgressStageForm::FormShow(ui::Component*) { Timer1->SetEnabled(true); }

}  // namespace qrl
