/*
 * Binds the shared form events by name; the pointers to virtual members reach the derived form's
 * handlers.
 */
#include "engine/stage_form.h"

#include "components/component_classes.h"

namespace qrl {

StageForm::StageForm(ui::Component* owner) : ui::Form(owner) {
  RegisterComponentClasses();
  RegisterHandler(L"FormCreate", &StageForm::FormCreate);
  RegisterHandler(L"FormShow", &StageForm::FormShow);
}

}  // namespace qrl
