// TQzCompCollector: a non-visual component some forms carry. It does nothing
// while the setup runs; when it goes and FormEditor names a form, that form
// is closed.
#pragma once

#include "ui/component.h"

namespace qrl {

namespace ui {
class Form;
}

class TQzCompCollector : public ui::Component {
 public:
  explicit TQzCompCollector(ui::Component* owner) : ui::Component(owner) {}
  ~TQzCompCollector() override;
  std::wstring_view ClassName() const override { return L"TQzCompCollector"; }

  ui::Form* FormEditor() const { return FFormEditor; }
  // Not owned: watched, and forgotten when it goes first.
  void SetFormEditor(ui::Form* form);

  void Notification(ui::Component* component, ui::Operation operation) override;

 private:
  ui::Form* FFormEditor = nullptr;
};

}  // namespace qrl
