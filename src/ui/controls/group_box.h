// GroupBox: a captioned frame around other controls (a BUTTON group box). It
// takes its parent's colour and fills its own background, which the system
// class leaves to the parent.
#pragma once

#include "ui/win_control.h"

namespace qrl::ui {

class GroupBox : public WinControl {
 public:
  explicit GroupBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TGroupBox"; }
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
};

}  // namespace qrl::ui
