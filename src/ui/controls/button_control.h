// ButtonControl: the base of controls of the BUTTON window class (push
// buttons, check boxes, bit buttons). It turns BN_CLICKED into Click and
// answers accelerators of its caption.
#pragma once

#include "ui/win_control.h"

namespace qrl::ui {

class ButtonControl : public WinControl {
 public:
  explicit ButtonControl(Component* owner);
  std::wstring_view ClassName() const override { return L"TButtonControl"; }
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
};

}  // namespace qrl::ui
