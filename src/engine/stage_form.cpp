#include "engine/stage_form.h"

#include <windows.h>

#include "components/component_classes.h"
#include "setup/drive_query.h"
#include "ui/gdi/font.h"
#include "ui/handles.h"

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

void StageForm::WndProc(ui::Message& msg) {
  if (!AnswerDriveQuery(*this, msg)) ui::Form::WndProc(msg);
}

TextMeasure ControlTextMeasure(ui::Control& control) {
  return [&control](std::wstring_view text) {
    ui::WindowDc dc(nullptr);
    ui::ScopedSelect font(dc.get(), control.GetFont().Handle());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
}

}  // namespace qrl
