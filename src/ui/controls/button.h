// Button: a push button. Default buttons answer Enter, Cancel buttons Esc; a
// button with a ModalResult sets its form's ModalResult when clicked.
#pragma once

#include "ui/controls/button_control.h"

namespace qrl::ui {

class Button : public ButtonControl {
 public:
  explicit Button(Component* owner);
  std::wstring_view ClassName() const override { return L"TButton"; }

  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  ui::ModalResult GetModalResult() const { return modal_result_; }
  void SetModalResult(ui::ModalResult v) { modal_result_ = v; }

  void Click() override;
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  ui::ModalResult modal_result_ = mrNone;
};

}  // namespace qrl::ui
