#include "engine/stage_form.h"

#include <windows.h>

#include "components/component_classes.h"
#include "setup/drive_query.h"
#include "ui/gdi/font.h"
#include "ui/handles.h"

namespace qrl {

StageForm::StageForm(ui::Component* owner) : ui::Form(owner) { RegisterComponentClasses(); }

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
