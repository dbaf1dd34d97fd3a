#include "engine/stage_form.h"

#include "components/component_classes.h"

namespace qrl {

StageForm::StageForm(ui::Component* owner) : ui::Form(owner) {
  RegisterComponentClasses();
  RegisterHandler(L"FormCreate", &StageForm::FormCreate);
  RegisterHandler(L"FormShow", &StageForm::FormShow);
  BindField(L"PanCopiar", &PanCopiar);
  BindField(L"PanBtn", &PanBtn);
  BindField(L"LabInfo", &LabInfo);
  BindField(L"LabAviso", &LabAviso);
  BindField(L"ImgLogo", &ImgLogo);
  BindField(L"Label4", &Label4);
  BindField(L"BtnVoltar", &BtnVoltar);
  BindField(L"BtnAvancar", &BtnAvancar);
  BindField(L"BtnCancelar", &BtnCancelar);
}

}  // namespace qrl
