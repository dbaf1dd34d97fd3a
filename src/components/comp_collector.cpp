#include "components/comp_collector.h"

#include "ui/form.h"

namespace qrl {

TQzCompCollector::~TQzCompCollector() {
  // A form already on its way out (the collector's own owner, say) is left alone.
  if (FFormEditor && !FFormEditor->Destroying()) FFormEditor->Close();
}

void TQzCompCollector::SetFormEditor(ui::Form* form) {
  if (form == FFormEditor) return;
  if (FFormEditor) FFormEditor->RemoveFreeNotification(this);
  FFormEditor = form;
  if (form) form->FreeNotification(this);
}

void TQzCompCollector::Notification(ui::Component* component, ui::Operation operation) {
  if (operation == ui::Operation::Remove && component == FFormEditor) FFormEditor = nullptr;
  ui::Component::Notification(component, operation);
}

}  // namespace qrl
